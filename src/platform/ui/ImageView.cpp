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
    m_pixmap = pixmap;
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setRotation(double radians)
{
    m_rotation = radians;
    update();
}

void ImageView::setScale(double factor)
{
    m_scale = factor;
    update();
}

void ImageView::setOpacity(double opacity)
{
    m_opacity = qBound(0.0, opacity, 1.0);
    update();
}

QRectF ImageView::imageRect() const
{
    const QSizeF image = m_pixmap.deviceIndependentSize();
    const QRectF bounds = rect();
    if (image.isEmpty())
        return {};
    QSizeF fitted;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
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

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull() || m_opacity <= 0 || m_scale == 0)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(qRadiansToDegrees(m_rotation));
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    painter.drawPixmap(imageRect(), m_pixmap, m_pixmap.rect());
}

} // namespace platform
