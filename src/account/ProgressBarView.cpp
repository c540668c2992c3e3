/*
 * Draws a progress ring and animates its arc whenever the progress changes. run() clamps and
 * stores the new progress, and refreshShapeLayer() turns the step from the last drawn progress
 * into a QVariantAnimation of a 0-to-1 factor. paintEvent() multiplies that factor by the current
 * progress, so the arc sweeps from the old value to the new one. The pause flag is shared by
 * run(), pause() and refreshShapeLayer(): while it is set, a new animation is paused as soon as it
 * starts, and the next run() only resumes it.
 */
#include "account/ProgressBarView.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

ProgressBarView::ProgressBarView(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    // Each animation step stores the factor and repaints; nothing else changes m_strokeEnd while
    // an animation runs.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_strokeEnd = value.toDouble();
        update();
    });
}

QRectF ProgressBarView::ringRect(QSizeF size, double wrapperArcWidth)
{
    // The extra half point keeps the ring's stroke, which is centred on its outline, inside the
    // widget.
    const double inset = wrapperArcWidth + 0.5;
    const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    // The smaller of the inset rectangle's far edges, not of its sides.
    const double diameter = std::min(inner.right(), inner.bottom());
    QRectF ring(0, 0, diameter, diameter);
    ring.moveCenter(inner.center());
    return ring;
}

QPainterPath ProgressBarView::progressPath(QSizeF size, double progress, double progressBarArcWidth)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The radius is shortened by half the stroke width so the arc's stroke stays inside the
    // widget.
    const double radius = std::min(size.width(), size.height()) / 2 - progressBarArcWidth / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // From the top, clockwise: Qt's angles run counter-clockwise from three o'clock.
    path.arcMoveTo(circle, 90);
    // A negative sweep turns clockwise: progress 0.25 sweeps -90 degrees, from twelve o'clock to
    // three o'clock.
    path.arcTo(circle, 90, -360 * progress);
    return path;
}

void ProgressBarView::run(double progress)
{
    // A paused bar ignores `progress` here: this call only clears the flag and resumes the
    // animation that was held.
    if (m_paused) {
        m_paused = false;
        if (m_animation->state() == QAbstractAnimation::Paused)
            m_animation->resume();
        return;
    }
    m_currentProgress = std::clamp(progress, 0.0, 1.0);
    refreshShapeLayer();
}

void ProgressBarView::pause()
{
    m_paused = true;
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->pause();
}

void ProgressBarView::reset()
{
    // Only the value changes, with no repaint and no animation. At the next layout pass the step
    // gets 0.01, so with lastProgress 0.5 the start factor is 50 and the arc shrinks from 0.5 to
    // 0.01.
    m_currentProgress = 0;
}

void ProgressBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshShapeLayer();
}

void ProgressBarView::refreshShapeLayer()
{
    m_currentProgress += kLayoutStep;
    if (m_currentProgress != m_lastProgress) {
        m_animation->stop();
        // The start factor makes the first frame show the old arc. With last 0.3 and current 0.51
        // the factor is 0.3 / 0.51 ≈ 0.588, and 0.51 × 0.588 = 0.3. The check on a positive
        // current avoids a division by zero.
        m_animation->setStartValue(m_currentProgress > 0 ? m_lastProgress / m_currentProgress : 1.0);
        m_animation->setEndValue(1.0);
        // `duration` is in seconds and the animation takes milliseconds.
        m_animation->setDuration(int(duration * 1000));
        m_strokeEnd = m_animation->startValue().toDouble();
        m_animation->start();
        // The animation has already started, so pausing it holds the first frame and keeps the old
        // arc on screen.
        if (m_paused)
            m_animation->pause();
    }
    m_lastProgress = m_currentProgress;
    update();
}

void ProgressBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(wrapperColor, wrapperArcWidth));
    painter.drawEllipse(ringRect(size(), wrapperArcWidth));

    // The cap keeps the product from going past a full turn while the factor starts above 1.
    const double drawn = std::min(1.0, m_currentProgress * m_strokeEnd);
    const QPainterPath arc = progressPath(size(), drawn, progressBarArcWidth);
    QColor shadow = Qt::black;
    shadow.setAlphaF(float(progressBarShadowOpacity));
    painter.setPen(QPen(shadow, progressBarArcWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    // The shadow is drawn first, one pixel lower, so the arc covers all of it but its lower edge.
    painter.drawPath(arc.translated(0, 1));
    painter.setPen(QPen(progressBarColor, progressBarArcWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPath(arc);
}
