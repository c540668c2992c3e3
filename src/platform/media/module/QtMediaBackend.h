#pragma once

#include "platform/media/AudioBackend.h"
#include "platform/media/CameraBackend.h"
#include "platform/media/QrScanBackend.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QSoundEffect;

namespace platform {

// The media module's root over Qt Multimedia: sound, the camera and QR scans (decoded with zxing-cpp).
// PluginModule loads it as the module "media".
class QtMediaBackend : public QObject, public AudioBackend, public CameraBackend, public QrScanBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_AUDIO_BACKEND_IID)
    Q_INTERFACES(platform::AudioBackend platform::CameraBackend platform::QrScanBackend)

public:
    bool hasOutput() const override;
    std::unique_ptr<SoundLoop> createLoop() override;
    void playEffect(const QUrl &source) override;

    bool hasCamera() const override;
    void buildCaptureView(QDialog *view, CameraBackend::Done done) override;

    std::optional<QString> decode(const QImage &image) const override;
    std::unique_ptr<QrCameraScan> startScan(QWidget *preview, QWidget *scanSquare, QrScanBackend::Found found,
                                            QrScanBackend::Failed failed) override;

private:
    // Kept by the application object, so they are gone before Qt's multimedia shuts down.
    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

} // namespace platform
