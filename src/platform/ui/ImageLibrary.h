#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// Images by file name, the way the app's screens ask for them ("p1.png", "图标_no01.png",
// "首页.html_20.png"). A name is looked up under :/resources/images/ in this order:
//   1. the file itself (a PNG or JPEG kept as it is);
//   2. an SVG with the same stem ("p1.png" → p1.svg), at its own size times the device pixel ratio: the pixels
//      drawn from it at build time for that ratio, else the SVG rendered on first use;
//   3. a recipe in resources/images/manifest.json, drawn with QPainter (digits, medals, plain panels).
// Results are cached by name. An unknown name gives a null pixmap and is logged once, not on every call.
// Pixmaps belong to the GUI thread, so the library is for the GUI thread only.
class ImageLibrary
{
public:
    ImageLibrary() = delete;

    static QPixmap named(const QString &name);
    static QIcon icon(const QString &name);

    // True when named() would find the image; logs nothing.
    static bool exists(const QString &name);
};

} // namespace platform
