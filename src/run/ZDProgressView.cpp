#include "run/ZDProgressView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

ZDProgressView::ZDProgressView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
}

void ZDProgressView::setProgress(double progress)
{
    m_progress = progress;
    update();
}

void ZDProgressView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void ZDProgressView::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void ZDProgressView::setTextFont(const QFont &font)
{
    m_textFont = font;
    update();
}

void ZDProgressView::setNoColor(const QColor &color)
{
    if (color == m_noColor)
        return;
    m_noColor = color;
    m_bar = {};
    update();
}

void ZDProgressView::setPrsColor(const QColor &color)
{
    if (color == m_prsColor)
        return;
    m_prsColor = color;
    m_bar = {};
    update();
}

void ZDProgressView::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    m_bar = {};
    update();
}

void ZDProgressView::setBorderWidth(double width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    m_bar = {};
    update();
}

QRectF ZDProgressView::fillRect() const
{
    return QRectF(0, 0, width() * std::max(0.0, m_progress), height());
}

void ZDProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), barImage(devicePixelRatioF()));
    painter.setPen(m_textColor);
    painter.setFont(m_textFont);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void ZDProgressView::resizeEvent(QResizeEvent *)
{
    m_bar = {};
}

// The life bar is painted every second of a run, while its shape changes only when the filled part grows or
// shrinks by an eighth of a pixel: filling and stroking the rounded outlines costs several times the copy.
const QImage &ZDProgressView::barImage(qreal ratio)
{
    const double fillWidth = std::round(fillRect().intersected(rect()).width() * 8) / 8;
    if (!m_bar.image.isNull() && m_bar.fillWidth == fillWidth && m_bar.image.devicePixelRatio() == ratio)
        return m_bar.image;
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar =
        QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    const double radius = height() / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(bar, radius, radius);

    painter.fillPath(outline, m_noColor);
    if (fillWidth > 0) {
        QPainterPath filled;
        filled.addRoundedRect(QRectF(0, 0, fillWidth, height()), radius, radius);
        // Clipped rather than intersected: cutting one path by another is the dearest step of a frame.
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.fillPath(filled, m_prsColor);
        painter.setClipping(false);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(outline);
    }
    painter.end();
    m_bar = {image, fillWidth};
    return m_bar.image;
}
