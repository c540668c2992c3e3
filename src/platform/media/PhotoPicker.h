#pragma once

#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace platform {

// Lets the player take or choose one photo. The camera when the machine has one (a small capture view with a
// viewfinder, a shutter and a cancel button), else the pictures folder's pictures as thumbnails over the key
// window (PhotoAlbumView); tests put a source of their own in place of both. Neither blocks: pick() returns
// at once and `done` comes later, once, with the photo or with none when the player cancelled, and only while
// `context` lives (the open view closes when it goes). The photo is the unedited one, upright as its
// orientation tag says.
class PhotoPicker
{
public:
    using Done = std::function<void(std::optional<QImage> photo)>;
    using Source = std::function<std::optional<QImage>()>;

    static void pick(QWidget *parent, QObject *context, Done done);

    // Every later pick asks this source instead, from the event loop; an empty source restores the camera
    // and the album.
    static void setSourceForTesting(Source source);

    // The names of the files the album shows, whatever their letters' case: *.png, *.jpg, *.jpeg, *.bmp,
    // *.gif and *.webp.
    static QStringList imageNamePatterns();
    // Reads an image file turned upright by its orientation tag; none when it is no readable image.
    static std::optional<QImage> readImage(const QString &path);
};

} // namespace platform
