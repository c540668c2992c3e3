#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// What the photo picker answers: the photo taken or chosen; or none, because the player cancelled, or because
// the picture chosen is too large to read (PhotoPicker::isTooLargeToRead), which the screen tells the player
// with tooLargeText(). A photo read from a file (PhotoPicker::readImage) is the same: none and not too large
// means the file is no readable picture.
struct PickedPhoto
{
    std::optional<QImage> photo{};
    bool tooLarge = false;

    static QString tooLargeText() { return QStringLiteral("图片过大，无法读取"); }
};

} // namespace platform
