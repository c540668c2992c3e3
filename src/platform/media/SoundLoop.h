#pragma once

class QUrl;

namespace platform {

// A sound played over and over from its start, until stopped or deleted. Made by AudioBackend.
class SoundLoop
{
public:
    virtual ~SoundLoop() = default;
    // Starts looping `source` (a file or qrc: URL), in place of what played before.
    virtual void play(const QUrl &source) = 0;
    virtual void stop() = 0;
};

} // namespace platform
