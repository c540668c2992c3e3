/*
 * Shows one annotation as its own image or, lacking one, as a pin that is drawn once per colour
 * and shared. Each setter that changes the look asks the map widget for a repaint, which does
 * nothing while no widget is set. frameAt() puts a pin's tip on the anchor and centres an image on
 * it, both after the centre offset.
 */
#include "platform/map/MapAnnotationView.h"

#include <QPainter>
#include <QWidget>
#include <array>

namespace platform {

namespace {

// Device-independent pixels; the needle's tip is at the bottom centre.
constexpr QSizeF kPinSize(22, 38);
// Drawn at twice the size so pins stay sharp on dense screens.
constexpr double kPinPixelRatio = 2;

QColor pinBaseColor(MapPinColor color)
{
    switch (color) {
    case MapPinColor::Green:
        return QColor(52, 178, 76);
    case MapPinColor::Purple:
        return QColor(142, 68, 196);
    case MapPinColor::Red:
        break;
    }
    return QColor(226, 58, 48);
}

QPixmap drawPin(MapPinColor color)
{
    // 44 × 76 device pixels that paint as 22 × 38 once the ratio is set.
    QPixmap pixmap((kPinSize * kPinPixelRatio).toSize());
    pixmap.setDevicePixelRatio(kPinPixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const double width = kPinSize.width();
    const double height = kPinSize.height();
    // Radius 10 and centre (11, 11): the one-pixel margin keeps the outline inside the pixmap.
    const double headRadius = width / 2 - 1;
    const QPointF headCentre(width / 2, headRadius + 1);

    // The needle, then a shadow ring and the glossy head on top of it.
    painter.setPen(QPen(QColor(90, 90, 90), 2, Qt::SolidLine, Qt::RoundCap));
    // From y 19, inside the head, down to y 37, so the head covers the needle's top end.
    painter.drawLine(QPointF(width / 2, headCentre.y() + headRadius - 2), QPointF(width / 2, height - 1));

    const QColor base = pinBaseColor(color);
    QRadialGradient gloss(headCentre - QPointF(headRadius / 3, headRadius / 3), headRadius * 1.3);
    gloss.setColorAt(0, base.lighter(170));
    gloss.setColorAt(0.45, base);
    gloss.setColorAt(1, base.darker(150));
    painter.setPen(QPen(base.darker(200), 1));
    painter.setBrush(gloss);
    painter.drawEllipse(headCentre, headRadius, headRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(headCentre - QPointF(headRadius / 2.6, headRadius / 2.6), headRadius / 4,
                        headRadius / 4);
    return pixmap;
}

} // namespace

MapAnnotationView::MapAnnotationView(const QString &reuseIdentifier) : m_reuseIdentifier(reuseIdentifier) {}

void MapAnnotationView::setImage(const QPixmap &image)
{
    m_image = image;
    requestRepaint();
}

void MapAnnotationView::setPinColor(MapPinColor color)
{
    m_pinColor = color;
    requestRepaint();
}

void MapAnnotationView::setCenterOffset(QPointF offset)
{
    m_centerOffset = offset;
    requestRepaint();
}

void MapAnnotationView::setHidden(bool hidden)
{
    m_hidden = hidden;
    requestRepaint();
}

void MapAnnotationView::setCanShowCallout(bool canShow)
{
    m_canShowCallout = canShow;
    requestRepaint();
}

QPixmap MapAnnotationView::displayedImage() const
{
    return m_image.isNull() ? pinImage(m_pinColor) : m_image;
}

QRectF MapAnnotationView::frameAt(QPointF anchor) const
{
    const QPointF point = anchor + m_centerOffset;
    // Anchor (100, 200) with no offset gives the frame (89, 162, 22, 38), with the tip at the
    // anchor.
    if (m_image.isNull())
        return QRectF(point - QPointF(kPinSize.width() / 2, kPinSize.height()), kPinSize);
    // An image's size is divided by its pixel ratio, so 2x artwork is placed at its on-screen
    // size.
    const QSizeF size = m_image.deviceIndependentSize();
    return QRectF(point - QPointF(size.width() / 2, size.height() / 2), size);
}

void MapAnnotationView::requestRepaint() const
{
    if (m_map)
        m_map->update();
}

QPixmap MapAnnotationView::pinImage(MapPinColor color)
{
    // Three small pictures shared by every pin on every map; pixmaps live on the GUI thread only.
    static std::array<QPixmap, 3> pins;
    // Red, Green and Purple are 0–2 and index the array directly.
    QPixmap &pin = pins[static_cast<size_t>(color)];
    if (pin.isNull())
        pin = drawPin(color);
    return pin;
}

} // namespace platform
