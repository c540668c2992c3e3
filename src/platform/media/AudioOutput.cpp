#include "platform/media/AudioOutput.h"

#include <QAudioDevice>
#include <QDebug>
#include <QMediaDevices>

namespace platform {

bool hasAudioOutput()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        qInfo() << "audio: this machine has no audio output; music and sounds stay silent";
    }
    return false;
}

} // namespace platform
