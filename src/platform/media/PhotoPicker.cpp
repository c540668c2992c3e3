/*
 * Sends a photo request to a test source, a camera capture dialog or the album sheet, with the
 * caller's callback wrapped so it runs at most once and only while the context lives. Even the
 * test source answers through a queued call, so no answer arrives before pick() returns. readImage
 * and isTooLargeToRead use the reader's allocation limit to tell a refused picture from a broken
 * file.
 */
#include "platform/media/PhotoPicker.h"

#include "platform/media/CameraBackend.h"
#include "platform/media/PhotoAlbumView.h"

#include <QDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <memory>
#include <utility>

namespace platform {

namespace {

PhotoPicker::Source &testSource()
{
    // One function-local source that setSourceForTesting writes and pick reads; empty until set.
    static PhotoPicker::Source source;
    return source;
}

// `done` at most once, and never after the context is gone.
PhotoPicker::Done once(QObject *context, PhotoPicker::Done done)
{
    // Shared, so every copy of the returned function sees one slot; the first call empties it for
    // all.
    auto pending = std::make_shared<PhotoPicker::Done>(std::move(done));
    return [pending, guard = QPointer<QObject>(context)](PickedPhoto picked) {
        if (!guard || !*pending)
            return;
        // Emptied before the call, so a second answer, even from inside `done`, is ignored.
        const PhotoPicker::Done call = std::exchange(*pending, nullptr);
        call(std::move(picked));
    };
}

// A dialog that closes with the context: nothing is left open for a screen that is gone.
void closeWithContext(QDialog *dialog, QObject *context)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is deleted when the context is destroyed, and WA_DeleteOnClose also frees it once
    // closed.
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
}

void takeWithCamera(QWidget *parent, QObject *context, CameraBackend &camera, const PhotoPicker::Done &done)
{
    auto *view = new QDialog(parent);
    closeWithContext(view, context);
    camera.buildCaptureView(view, [done](std::optional<QImage> photo) { done({std::move(photo)}); });
    view->open();
}

} // namespace

void PhotoPicker::pick(QWidget *parent, QObject *context, Done done)
{
    // Without a context nothing could guard `done`, so the request is dropped unanswered.
    if (!context)
        return;
    const Done finish = once(context, std::move(done));
    // Copied, so a later setSourceForTesting does not change a request already queued.
    if (const Source source = testSource()) {
        QMetaObject::invokeMethod(
            context, [source, finish] { finish(source()); }, Qt::QueuedConnection);
        return;
    }
    CameraBackend *camera = CameraBackend::instance();
    if (camera && camera->hasCamera())
        takeWithCamera(parent, context, *camera, finish);
    else
        PhotoAlbumView::show(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), context,
                             finish);
}

void PhotoPicker::setSourceForTesting(Source source)
{
    testSource() = std::move(source);
}

QStringList PhotoPicker::imageNamePatterns()
{
    return {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.webp"};
}

PickedPhoto PhotoPicker::readImage(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Taken before read(), so a refused decode can still report the stored size for tooLarge.
    const QSize stored = reader.size();
    QImage image = reader.read();
    if (image.isNull())
        return {std::nullopt, isTooLargeToRead(stored)};
    return {std::move(image)};
}

bool PhotoPicker::isTooLargeToRead(const QSize &stored)
{
    // allocationLimit is in megabytes and 0 means no limit, hence the positive test. With 256, the
    // limit is 268435456 bytes; 10000×8000 pixels at 4 bytes is 320000000, so too large. The
    // qint64 products avoid int overflow.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes > 0 && stored.isValid() && qint64(stored.width()) * stored.height() * 4 > limitBytes;
}

} // namespace platform
