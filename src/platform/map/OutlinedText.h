#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace platform {

// A line of text with a halo around its glyphs, so it reads on any map below it. Outlining glyphs costs
// more than most of a frame, so callers draw the picture once and keep it while the text stays the same.
class OutlinedText
{
public:
    struct Look
    {
        QColor text;
        QColor halo;
        double haloWidth = 3; // across the glyphs' edge, half of it outside them
        // Room around the text's box in the picture, for the halo.
        double margin = 3;
    };

    OutlinedText() = delete;

    // The text's box starts at (margin, margin) in the picture.
    static QImage render(const QString &text, const QFont &font, const Look &look, qreal ratio);
};

} // namespace platform
