#include "platform/media/PhotoPicker.h"

#include <QCamera>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QImageReader>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>
#include <utility>

namespace platform {

namespace {

PhotoPicker::Source &testSource()
{
    static PhotoPicker::Source source;
    return source;
}

// `done` at most once, and never after the context is gone.
PhotoPicker::Done once(QObject *context, PhotoPicker::Done done)
{
    auto pending = std::make_shared<PhotoPicker::Done>(std::move(done));
    return [pending, guard = QPointer<QObject>(context)](std::optional<QImage> photo) {
        if (!guard || !*pending)
            return;
        const PhotoPicker::Done call = std::exchange(*pending, nullptr);
        call(std::move(photo));
    };
}

// A dialog that closes with the context: nothing is left open for a screen that is gone.
void closeWithContext(QDialog *dialog, QObject *context)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
}

void takeWithCamera(QWidget *parent, QObject *context, const QCameraDevice &device,
                    const PhotoPicker::Done &done)
{
    auto *view = new QDialog(parent);
    closeWithContext(view, context);
    view->setWindowTitle(QStringLiteral("拍照"));
    auto *viewfinder = new QLabel(view);
    viewfinder->setMinimumSize(320, 240);
    viewfinder->setAlignment(Qt::AlignCenter);
    viewfinder->setStyleSheet(QStringLiteral("background: black;"));
    auto *shutter = new QPushButton(QStringLiteral("拍照"), view);
    auto *cancel = new QPushButton(QStringLiteral("取消"), view);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(shutter);
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(viewfinder, 1);
    layout->addLayout(buttons);

    auto *camera = new QCamera(device, view);
    auto *session = new QMediaCaptureSession(view);
    auto *capture = new QImageCapture(view);
    auto *frames = new QVideoSink(view);
    session->setCamera(camera);
    session->setImageCapture(capture);
    session->setVideoSink(frames);

    QObject::connect(
        frames, &QVideoSink::videoFrameChanged, viewfinder, [viewfinder](const QVideoFrame &frame) {
            viewfinder->setPixmap(QPixmap::fromImage(
                frame.toImage().scaled(viewfinder->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    QObject::connect(shutter, &QPushButton::clicked, capture, [shutter, capture] {
        shutter->setEnabled(false);
        capture->capture();
    });
    QObject::connect(capture, &QImageCapture::imageCaptured, view, [view, done](int, const QImage &photo) {
        done(photo);
        view->accept();
    });
    // A camera that fails gives no photo: the player is told so as after a cancel and may try again.
    QObject::connect(capture, &QImageCapture::errorOccurred, view, [view] { view->reject(); });
    QObject::connect(camera, &QCamera::errorOccurred, view, [view] { view->reject(); });
    QObject::connect(cancel, &QPushButton::clicked, view, &QDialog::reject);
    QObject::connect(view, &QDialog::rejected, view, [done] { done(std::nullopt); });
    camera->start();
    view->open();
}

void chooseFile(QWidget *parent, QObject *context, const PhotoPicker::Done &done)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("选择照片"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   PhotoPicker::imageNameFilter());
    closeWithContext(dialog, context);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [done](const QString &path) { done(PhotoPicker::readImage(path)); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [done] { done(std::nullopt); });
    dialog->open();
}

} // namespace

void PhotoPicker::pick(QWidget *parent, QObject *context, Done done)
{
    if (!context)
        return;
    const Done finish = once(context, std::move(done));
    if (const Source source = testSource()) {
        QMetaObject::invokeMethod(
            context, [source, finish] { finish(source()); }, Qt::QueuedConnection);
        return;
    }
    if (!QMediaDevices::videoInputs().isEmpty())
        takeWithCamera(parent, context, QMediaDevices::defaultVideoInput(), finish);
    else
        chooseFile(parent, context, finish);
}

void PhotoPicker::setSourceForTesting(Source source)
{
    testSource() = std::move(source);
}

QString PhotoPicker::imageNameFilter()
{
    return QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)");
}

std::optional<QImage> PhotoPicker::readImage(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace platform
