#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace platform {

// A line of text with a halo around its glyphs, so it reads on any map below it. Outlining glyphs costs
// more than most of a frame, so the picture is drawn once and kept: an OutlinedText holds the last picture
// it drew and draws again only when the text, font, look or pixel ratio asked for differ.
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

        friend bool operator==(const Look &, const Look &) = default;
    };

    // The picture of the text, kept from the last call while everything asked for is the same.
    const QImage &image(const QString &text, const QFont &font, const Look &look, qreal ratio);

    // A new picture, for callers that keep many. The text's box starts at (margin, margin) in it.
    static QImage render(const QString &text, const QFont &font, const Look &look, qreal ratio);

private:
    QImage m_image;
    QString m_text;
    QFont m_font;
    Look m_look;
};

} // namespace platform
