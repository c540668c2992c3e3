#pragma once

#include <QtPlugin>
#include <memory>

class QUrl;

namespace platform {

class SoundLoop;

// Sound on this machine. Its implementation lives in the media module (PluginModule "media"), loaded at the
// first sound, so that starting the app does not load what the first screens never play.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // Whether the machine has a device to play sound on.
    virtual bool hasOutput() const = 0;
    virtual std::unique_ptr<SoundLoop> createLoop() = 0;
    // Plays a short sound once; it is loaded at its first play and kept for the later ones.
    virtual void playEffect(const QUrl &source) = 0;

    // The media module's, loaded at the first call; null where the module cannot be loaded.
    static AudioBackend *instance();
};

} // namespace platform

#define RUNQUEST_AUDIO_BACKEND_IID "runquest.platform.AudioBackend/1"
Q_DECLARE_INTERFACE(platform::AudioBackend, RUNQUEST_AUDIO_BACKEND_IID)
