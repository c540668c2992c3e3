#include "platform/map/OutlinedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr int kHaloSteps = 12;

QImage emptyImage(QSizeF size, qreal ratio)
{
    QImage image((size * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

const QImage &OutlinedText::image(const QString &text, const QFont &font, const Look &look, qreal ratio)
{
    if (m_image.isNull() || text != m_text || font != m_font || look != m_look ||
        ratio != m_image.devicePixelRatio()) {
        m_image = render(text, font, look, ratio);
        m_text = text;
        m_font = font;
        m_look = look;
    }
    return m_image;
}

QImage OutlinedText::render(const QString &text, const QFont &font, const Look &look, qreal ratio)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * look.margin, metrics.height() + 2 * look.margin);
    const QPointF origin(look.margin, look.margin + metrics.ascent());

    // The halo is the text itself drawn in a ring around its place, opaque, then laid down at the halo's
    // opacity. A stroked outline of the glyphs would be cheaper, but a fallback font's outlines (the CJK
    // glyphs') come out slightly different before and after its glyphs were first drawn, and a label
    // must look the same whenever it is made.
    QImage halo = emptyImage(size, ratio);
    {
        QPainter painter(&halo);
        painter.setFont(font);
        QColor opaque = look.halo;
        opaque.setAlpha(255);
        painter.setPen(opaque);
        const double radius = look.haloWidth / 2;
        for (int step = 0; step < kHaloSteps; ++step) {
            const double angle = step * 2 * std::numbers::pi / kHaloSteps;
            painter.drawText(origin + QPointF(radius * std::cos(angle), radius * std::sin(angle)), text);
        }
    }
    QImage image = emptyImage(size, ratio);
    QPainter painter(&image);
    painter.setOpacity(look.halo.alphaF());
    painter.drawImage(QPointF(0, 0), halo);
    painter.setOpacity(1);
    painter.setFont(font);
    painter.setPen(look.text);
    painter.drawText(origin, text);
    return image;
}

} // namespace platform
