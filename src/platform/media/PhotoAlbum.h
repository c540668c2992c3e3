#pragma once

class QImage;

namespace platform {

// The player's photo album: the pictures folder of the machine, the folder the photo picker shows. Saving
// writes a new PNG named after the moment, never over an earlier picture.
class PhotoAlbum
{
public:
    PhotoAlbum() = delete;

    // Whether the image was written; a null image, or a folder that cannot be made or written, saves nothing.
    static bool save(const QImage &image);
};

} // namespace platform
