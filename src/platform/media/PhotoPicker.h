#pragma once

#include "platform/media/PickedPhoto.h"

#include <QStringList>
#include <functional>

class QObject;
class QSize;
class QWidget;

namespace platform {

// Lets the player take or choose one photo. The camera when the machine has one (a small capture view with a
// viewfinder, a shutter and a cancel button), else the pictures folder's pictures as thumbnails over the key
// window (PhotoAlbumView); tests put a source of their own in place of both. Neither blocks: pick() returns
// at once and `done` comes later, once, with the photo, with none when the player cancelled, or with none and
// tooLarge for a picture chosen that is too large to read, and only while `context` lives (the open view
// closes when it goes). The photo is the unedited one, upright as its orientation tag says.
class PhotoPicker
{
public:
    using Done = std::function<void(PickedPhoto picked)>;
    using Source = std::function<PickedPhoto()>;

    static void pick(QWidget *parent, QObject *context, Done done);

    // Every later pick asks this source instead, from the event loop; an empty source restores the camera
    // and the album.
    static void setSourceForTesting(Source source);

    // The names of the files the album shows, whatever their letters' case: *.png, *.jpg, *.jpeg, *.bmp,
    // *.gif and *.webp.
    static QStringList imageNamePatterns();
    // Reads an image file turned upright by its orientation tag; none when it is no readable image, and then
    // tooLarge when it is a picture too large to read.
    static PickedPhoto readImage(const QString &path);
    // Whether a picture stored at this size is more than the image reader allocates for one image
    // (QImageReader::allocationLimit(), counted at 4 bytes a pixel as the reader counts it, whatever the
    // file's format): such a file is refused however sound it is.
    static bool isTooLargeToRead(const QSize &stored);
};

} // namespace platform
