#pragma once

#include "platform/media/AudioBackend.h"
#include "platform/media/CameraBackend.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QSoundEffect;

namespace platform {

// The media module's root over Qt Multimedia: sound and the camera. MediaModule loads it as a plugin.
class QtMediaBackend : public QObject, public AudioBackend, public CameraBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_AUDIO_BACKEND_IID)
    Q_INTERFACES(platform::AudioBackend platform::CameraBackend)

public:
    bool hasOutput() const override;
    std::unique_ptr<SoundLoop> createLoop() override;
    void playEffect(const QUrl &source) override;

    bool hasCamera() const override;
    void buildCaptureView(QDialog *view, CameraBackend::Done done) override;

private:
    // Kept by the application object, so they are gone before Qt's multimedia shuts down.
    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

} // namespace platform
