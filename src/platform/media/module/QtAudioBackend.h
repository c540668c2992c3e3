#pragma once

#include "platform/media/AudioBackend.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QSoundEffect;

namespace platform {

// The sound module's backend over Qt Multimedia; AudioBackend::instance loads it as a plugin.
class QtAudioBackend : public QObject, public AudioBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_AUDIO_BACKEND_IID)
    Q_INTERFACES(platform::AudioBackend)

public:
    bool hasOutput() const override;
    std::unique_ptr<SoundLoop> createLoop() override;
    void playEffect(const QUrl &source) override;

private:
    // Kept by the application object, so they are gone before Qt's multimedia shuts down.
    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

} // namespace platform
