#pragma once

namespace platform {

// Whether the machine has a device to play sound on. Where it has none (CI, a headless box) sounds are
// skipped, and the first caller to find that out logs it once for the whole process.
bool hasAudioOutput();

} // namespace platform
