#include "run/ZDProgressView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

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
    m_noColor = color;
    update();
}

void ZDProgressView::setPrsColor(const QColor &color)
{
    m_prsColor = color;
    update();
}

void ZDProgressView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void ZDProgressView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

QRectF ZDProgressView::fillRect() const
{
    return QRectF(0, 0, width() * std::max(0.0, m_progress), height());
}

void ZDProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar =
        QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    const double radius = height() / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(bar, radius, radius);

    painter.fillPath(outline, m_noColor);
    const QRectF fill = fillRect().intersected(rect());
    if (!fill.isEmpty()) {
        QPainterPath filled;
        filled.addRoundedRect(fill, radius, radius);
        // Clipped rather than intersected: cutting one path by another is the dearest step of a frame.
        painter.save();
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.fillPath(filled, m_prsColor);
        painter.restore();
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(outline);
    }
    painter.setPen(m_textColor);
    painter.setFont(m_textFont);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
