/*
 * Answers whether sound can play, and logs a missing device at most once per process.
 */
#include "platform/media/AudioOutput.h"

#include "platform/media/AudioBackend.h"

#include <QDebug>

namespace platform {

bool hasAudioOutput()
{
    const AudioBackend *backend = AudioBackend::instance();
    // A module that failed to load counts as no output, and this function logs nothing for it.
    if (!backend)
        return false;
    if (backend->hasOutput())
        return true;
    // The static outlives every call, so only the first device-less answer prints the notice.
    static bool logged = false;
    if (!logged) {
        logged = true;
        qInfo() << "audio: this machine has no audio output; music and sounds stay silent";
    }
    return false;
}

} // namespace platform
