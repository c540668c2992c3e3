/*
 * Paints a pixmap fitted by a content mode, turned and scaled about the widget's centre, and then
 * faded. Setters skip unchanged values. paintEvent copies the cached placedPicture with the
 * opacity applied. That cache is redrawn only when the source, size, ratio, mode, rotation or
 * scale differ from what it was drawn with.
 */
#include "ImageView.h"

#include <QPainter>
#include <QtMath>

namespace platform {

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ImageView::ImageView(const QPixmap &pixmap, QWidget *parent) : ImageView(parent)
{
    m_pixmap = pixmap;
}

void ImageView::setPixmap(const QPixmap &pixmap)
{
    // The same picture again (digits are set every second) changes nothing on screen.
    if (pixmap.cacheKey() == m_pixmap.cacheKey())
        return;
    // Another digit of the same size leaves the size hint as it was: nothing for a layout to redo.
    const bool resized = pixmap.deviceIndependentSize() != m_pixmap.deviceIndependentSize();
    m_pixmap = pixmap;
    if (resized)
        updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    update();
}

void ImageView::setRotation(double radians)
{
    if (radians == m_rotation)
        return;
    m_rotation = radians;
    update();
}

void ImageView::setScale(double factor)
{
    if (factor == m_scale)
        return;
    m_scale = factor;
    update();
}

void ImageView::setOpacity(double opacity)
{
    // Clamped first, so 1.5 is stored as 1, and a value that clamps to the current one schedules
    // no repaint.
    const double bounded = qBound(0.0, opacity, 1.0);
    if (bounded == m_opacity)
        return;
    m_opacity = bounded;
    update();
}

QRectF ImageView::imageRect() const
{
    const QSizeF image = m_pixmap.deviceIndependentSize();
    const QRectF bounds = rect();
    // A null or zero-sized pixmap gives an empty rect.
    if (image.isEmpty())
        return {};
    QSizeF fitted;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
        // A 100 by 50 image in a 60 by 60 widget fits as 60 by 30 here and fills as 120 by 60
        // below; both are centred.
        fitted = image.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        fitted = image.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        fitted = image;
        break;
    }
    QRectF placed(QPointF(), fitted);
    placed.moveCenter(bounds.center());
    return placed;
}

QSize ImageView::sizeHint() const
{
    return m_pixmap.isNull() ? QSize(0, 0) : m_pixmap.deviceIndependentSize().toSize();
}

const QPixmap &ImageView::placedPicture()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_placed.isNull() && m_placedKey == m_pixmap.cacheKey() && m_placedSize == size() &&
        m_placedRatio == ratio && m_placedMode == m_contentMode && m_placedRotation == m_rotation &&
        m_placedScale == m_scale)
        return m_placed;
    m_placedKey = m_pixmap.cacheKey();
    m_placedSize = size();
    m_placedRatio = ratio;
    m_placedMode = m_contentMode;
    m_placedRotation = m_rotation;
    m_placedScale = m_scale;

    // The pixmap is sized in device pixels (40 by 40 at ratio 2 gives 80 by 80), so the copy at
    // (0, 0) in paintEvent maps one to one.
    m_placed = QPixmap(size() * ratio);
    m_placed.setDevicePixelRatio(ratio);
    m_placed.fill(Qt::transparent);
    QPainter painter(&m_placed);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(qRadiansToDegrees(m_rotation));
    painter.scale(m_scale, m_scale);
    // Moving to the centre, turning and scaling, then moving back makes rotation and scale pivot
    // on the widget's centre rather than its top-left corner.
    painter.translate(-centre);
    painter.drawPixmap(imageRect(), m_pixmap, m_pixmap.rect());
    return m_placed;
}

void ImageView::paintEvent(QPaintEvent *)
{
    // Nothing is drawn, and no cache is built, for a null picture, zero opacity or scale, or an
    // empty widget.
    if (m_pixmap.isNull() || m_opacity <= 0 || m_scale == 0 || size().isEmpty())
        return;
    const QPixmap &picture = placedPicture();
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(QPoint(0, 0), picture);
}

} // namespace platform
