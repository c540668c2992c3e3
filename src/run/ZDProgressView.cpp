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
    m_bar.clear();
    update();
}

void ZDProgressView::setPrsColor(const QColor &color)
{
    if (color == m_prsColor)
        return;
    m_prsColor = color;
    m_bar.clear();
    update();
}

void ZDProgressView::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    m_bar.clear();
    update();
}

void ZDProgressView::setBorderWidth(double width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    m_bar.clear();
    update();
}

QRectF ZDProgressView::fillRect() const
{
    return QRectF(0, 0, width() * std::max(0.0, m_progress), height());
}

// The life bar is painted every second of a run, while its shape changes only when the filled part grows or
// shrinks by an eighth of a pixel: filling and stroking the rounded outlines costs several times the copy.
void ZDProgressView::paintEvent(QPaintEvent *)
{
    const double fillWidth = std::round(fillRect().intersected(rect()).width() * 8) / 8;
    const QImage &bar = m_bar.image(fillWidth, size(), devicePixelRatioF(), [&](QPainter &barPainter) {
        const QRectF outlineRect = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2,
                                                           -m_borderWidth / 2, -m_borderWidth / 2);
        const double radius = height() / 2.0;
        QPainterPath outline;
        outline.addRoundedRect(outlineRect, radius, radius);
        barPainter.fillPath(outline, m_noColor);
        if (fillWidth > 0) {
            QPainterPath filled;
            filled.addRoundedRect(QRectF(0, 0, fillWidth, height()), radius, radius);
            // Clipped rather than intersected: cutting one path by another is the dearest step of a frame.
            barPainter.setClipPath(outline, Qt::IntersectClip);
            barPainter.fillPath(filled, m_prsColor);
            barPainter.setClipping(false);
        }
        if (m_borderWidth > 0) {
            barPainter.setPen(QPen(m_borderColor, m_borderWidth));
            barPainter.drawPath(outline);
        }
    });
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), bar);
    painter.setPen(m_textColor);
    painter.setFont(m_textFont);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void ZDProgressView::resizeEvent(QResizeEvent *)
{
    m_bar.clear();
}
