/*
 * Runs a live QR scan: the constructor puts a black label beneath the preview's other children and
 * starts the default camera, which feeds a video sink. Each frame is cropped to fill the preview
 * and shown. While no decode is running, the part under the scan square goes to a one-thread pool,
 * and its result comes back to this object's thread through a queued call. The first text found,
 * or a camera error, sets m_done, stops the camera and is reported through m_found or m_failed.
 */
#include "platform/media/module/QtQrCameraScan.h"

#include "platform/media/module/ZXingQrDecoder.h"

#include <QCamera>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {

QtQrCameraScan::QtQrCameraScan(QWidget *preview, QWidget *scanSquare, QrScanBackend::Found found,
                               QrScanBackend::Failed failed)
    : m_preview(preview), m_scanSquare(scanSquare), m_found(std::move(found)), m_failed(std::move(failed))
{
    m_decoder.setObjectName(QStringLiteral("ScanQRCodeQueue"));
    m_decoder.setMaxThreadCount(1);
    m_picture = new QLabel(preview);
    m_picture->setObjectName(QStringLiteral("cameraPicture"));
    m_picture->setGeometry(preview->rect());
    m_picture->setStyleSheet(QStringLiteral("background: black;"));
    // Lowered so the scan square and the preview's other overlays stay drawn on top of the
    // picture.
    m_picture->lower();
    m_picture->show();

    m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
    m_session = new QMediaCaptureSession(this);
    m_frames = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_frames);
    connect(m_frames, &QVideoSink::videoFrameChanged, this, &QtQrCameraScan::showFrame);
    connect(m_camera, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &error) { fail(error); });
    m_camera->start();
}

QtQrCameraScan::~QtQrCameraScan()
{
    m_camera->stop();
    // The worker's lambda uses this, so the destructor waits for it to finish before the members
    // go.
    m_decoder.waitForDone();
    delete m_picture;
}

bool QtQrCameraScan::hasTorch() const
{
    return m_camera->isTorchModeSupported(QCamera::TorchOn);
}

void QtQrCameraScan::setTorch(bool on)
{
    if (hasTorch())
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

void QtQrCameraScan::showFrame(const QVideoFrame &frame)
{
    if (m_done || !m_preview || !m_picture || !m_scanSquare)
        return;
    // Cropped to fill the preview, as the picture under the scan square is what the player aims.
    const QSize side = m_preview->size();
    const QImage scaled =
        frame.toImage().scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The offset centres the crop. For a 300×300 preview, a 1280×720 frame expands to 533×300,
    // which gives an offset of (116, 0).
    const QPoint offset((scaled.width() - side.width()) / 2, (scaled.height() - side.height()) / 2);
    m_picture->setGeometry(m_preview->rect());
    m_picture->setPixmap(QPixmap::fromImage(scaled.copy(QRect(offset, side))));
    if (m_decoding)
        return;
    m_decoding = true;
    // The scan square's geometry is taken in preview coordinates and moved by the offset into the
    // scaled image.
    const QImage square = scaled.copy(m_scanSquare->geometry().translated(offset));
    m_decoder.start([this, square] {
        const std::optional<QString> text = ZXingQrDecoder::decode(square);
        QMetaObject::invokeMethod(
            this, [this, text] { decoded(text); }, Qt::QueuedConnection);
    });
}

void QtQrCameraScan::decoded(const std::optional<QString> &text)
{
    m_decoding = false;
    // A frame with no code only clears m_decoding, so the next frame is tried; results that come
    // in after a find or failure are dropped.
    if (!text || m_done)
        return;
    m_done = true;
    m_camera->stop();
    m_found(*text);
}

void QtQrCameraScan::fail(const QString &error)
{
    if (m_done)
        return;
    m_done = true;
    m_camera->stop();
    // From the event loop: the player's answer may delete this scan, and with it the camera whose signal
    // this is.
    QMetaObject::invokeMethod(
        this, [this, error] { m_failed(error); }, Qt::QueuedConnection);
}

} // namespace platform
