#pragma once

#include "platform/media/QrScanBackend.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace platform {

// A live QR scan over Qt Multimedia's default camera: the picture fills a label at the bottom of the preview,
// and the part inside the scan square of one frame at a time goes to a worker thread to be decoded
// (ZXingQrDecoder); frames that come while one is decoded are only shown.
class QtQrCameraScan : public QObject, public QrCameraScan
{
    Q_OBJECT

public:
    QtQrCameraScan(QWidget *preview, QWidget *scanSquare, QrScanBackend::Found found,
                   QrScanBackend::Failed failed);
    ~QtQrCameraScan() override;

    bool hasTorch() const override;
    void setTorch(bool on) override;

private:
    void showFrame(const QVideoFrame &frame);
    void decoded(const std::optional<QString> &text);
    void fail(const QString &error);

    QPointer<QWidget> m_preview;
    QPointer<QWidget> m_scanSquare;
    QrScanBackend::Found m_found;
    QrScanBackend::Failed m_failed;
    QPointer<QLabel> m_picture;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_frames = nullptr;
    bool m_decoding = false;
    bool m_done = false;
    // Its decodes post to this object; the destructor waits for the running one.
    QThreadPool m_decoder;
};

} // namespace platform
