/*
 * Caches one rendered picture and redraws it only when the key or pixel ratio differs.
 */
#include "platform/ui/ShapePicture.h"

#include <QPainter>

namespace platform {

const QImage &ShapePicture::image(double key, QSizeF size, qreal ratio,
                                  const std::function<void(QPainter &)> &draw)
{
    // Only key and ratio decide reuse; the size is not compared.
    if (!m_image.isNull() && key == m_key && ratio == m_image.devicePixelRatio())
        return m_image;
    // Never smaller than 1×1, so an empty size still gives a paintable image.
    QImage image((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    m_image = image;
    m_key = key;
    return m_image;
}

} // namespace platform
