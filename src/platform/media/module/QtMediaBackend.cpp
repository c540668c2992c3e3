/*
 * One plugin object serves sound, the camera and QR scans over Qt Multimedia. Sound works from a
 * cache with one QSoundEffect per URL, made at its first play. The capture view is built into the
 * dialog the caller passes: a live viewfinder, a shutter and a cancel button, with the camera
 * objects as the dialog's children. A captured photo goes to done and the dialog is accepted;
 * cancel, a camera error or a capture error rejects it, and each rejection calls done with no
 * photo. QR decoding and live scans are handed to ZXingQrDecoder and QtQrCameraScan.
 */
#include "platform/media/module/QtMediaBackend.h"

#include "platform/media/module/QtQrCameraScan.h"
#include "platform/media/module/QtSoundLoop.h"
#include "platform/media/module/ZXingQrDecoder.h"
#include "platform/ui/Prompt.h"

#include <QAudioDevice>
#include <QCamera>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QSoundEffect>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {

bool QtMediaBackend::hasOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<SoundLoop> QtMediaBackend::createLoop()
{
    return std::make_unique<QtSoundLoop>();
}

void QtMediaBackend::playEffect(const QUrl &source)
{
    // A reference into the hash: a new URL inserts a null QPointer, and an effect deleted
    // elsewhere reads as null, so both cases make a new effect parented to the application object.
    QPointer<QSoundEffect> &effect = m_effects[source];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(source);
    }
    effect->play();
}

bool QtMediaBackend::hasCamera() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtMediaBackend::buildCaptureView(QDialog *view, CameraBackend::Done done)
{
    view->setWindowTitle(QStringLiteral("拍照"));
    auto *viewfinder = new QLabel(view);
    viewfinder->setMinimumSize(320, 240);
    viewfinder->setAlignment(Qt::AlignCenter);
    viewfinder->setStyleSheet(QStringLiteral("background: black;"));
    auto *shutter = new QPushButton(QStringLiteral("拍照"), view);
    auto *cancel = new QPushButton(Prompt::cancelTitle(), view);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(shutter);
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(viewfinder, 1);
    layout->addLayout(buttons);

    // Parented to the dialog, so deleting the view deletes the camera, session, capture and sink
    // with it.
    auto *camera = new QCamera(QMediaDevices::defaultVideoInput(), view);
    auto *session = new QMediaCaptureSession(view);
    auto *capture = new QImageCapture(view);
    auto *frames = new QVideoSink(view);
    session->setCamera(camera);
    session->setImageCapture(capture);
    session->setVideoSink(frames);

    QObject::connect(
        frames, &QVideoSink::videoFrameChanged, viewfinder, [viewfinder](const QVideoFrame &frame) {
            // Each frame is fitted into the label's current size, keeping its aspect ratio: a
            // 1280×720 frame in a 320×240 label shows at 320×180.
            viewfinder->setPixmap(QPixmap::fromImage(
                frame.toImage().scaled(viewfinder->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    QObject::connect(shutter, &QPushButton::clicked, capture, [shutter, capture] {
        // Disabled so a second press cannot start another capture while one is pending; nothing
        // enables it again.
        shutter->setEnabled(false);
        capture->capture();
    });
    // The photo reaches done before accept, so the caller holds it by the time the dialog reports
    // its result.
    QObject::connect(capture, &QImageCapture::imageCaptured, view, [view, done](int, const QImage &photo) {
        done(photo);
        view->accept();
    });
    // A camera that fails gives no photo: the player is told so as after a cancel and may try again.
    QObject::connect(capture, &QImageCapture::errorOccurred, view, [view] { view->reject(); });
    QObject::connect(camera, &QCamera::errorOccurred, view, [view] { view->reject(); });
    QObject::connect(cancel, &QPushButton::clicked, view, &QDialog::reject);
    QObject::connect(view, &QDialog::rejected, view, [done] { done(std::nullopt); });
    // Started only after every signal is connected, so no early frame or error goes unheard.
    camera->start();
}

std::optional<QString> QtMediaBackend::decode(const QImage &image) const
{
    return ZXingQrDecoder::decode(image);
}

std::unique_ptr<QrCameraScan> QtMediaBackend::startScan(QWidget *preview, QWidget *scanSquare,
                                                        QrScanBackend::Found found,
                                                        QrScanBackend::Failed failed)
{
    return std::make_unique<QtQrCameraScan>(preview, scanSquare, std::move(found), std::move(failed));
}

} // namespace platform
