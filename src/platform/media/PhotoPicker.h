#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace platform {

// Lets the player take or choose one photo. The camera when the machine has one (a small capture view with a
// viewfinder, a shutter and a cancel button), else a file dialog over the pictures folder that shows images
// only; tests put a source of their own in place of both. Neither blocks: pick() returns at once and `done`
// comes later, once, with the photo or with none when the player cancelled, and only while `context` lives
// (the open view closes when it goes). The photo is the unedited one, upright as its orientation tag says.
class PhotoPicker
{
public:
    using Done = std::function<void(std::optional<QImage> photo)>;
    using Source = std::function<std::optional<QImage>()>;

    static void pick(QWidget *parent, QObject *context, Done done);

    // Every later pick asks this source instead, from the event loop; an empty source restores the camera
    // and the file dialog.
    static void setSourceForTesting(Source source);

    // The file dialog's filter: "图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)".
    static QString imageNameFilter();
    // Reads an image file turned upright by its orientation tag; none when it is no readable image.
    static std::optional<QImage> readImage(const QString &path);
};

} // namespace platform
