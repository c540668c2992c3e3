/*
 * Turns a ring once every 900 milliseconds for as long as it runs. A looping animation counts an
 * angle from 0 to 360 degrees, and each step stores that angle and asks for a repaint. The paint
 * always draws a faint full track, and only while the animation runs it adds a fading
 * three-quarter arc led by that angle. start() leaves a running turn alone so the ring does not
 * jump back, and stop() repaints so the arc goes at once.
 */
#include "LoopSpinner.h"

#include <QConicalGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace platform {

namespace {
constexpr int kMillisecondsPerTurn = 900;
}

LoopSpinner::LoopSpinner(QWidget *parent)
    : QWidget(parent), m_turn(new QVariantAnimation(this)), m_color(Qt::white)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(kMillisecondsPerTurn);
    // A loop count of -1 repeats without end, so the ring turns until stop().
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
}

void LoopSpinner::start()
{
    if (m_turn->state() != QAbstractAnimation::Running)
        m_turn->start();
}

void LoopSpinner::stop()
{
    m_turn->stop();
    update();
}

bool LoopSpinner::isAnimating() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void LoopSpinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize LoopSpinner::sizeHint() const
{
    return {37, 37};
}

void LoopSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    // The pen is a tenth of the side but never under 2 pixels: a 37-pixel side gives 3.7, and a
    // 15-pixel side gives 2.
    const double penWidth = qMax(2.0, side / 10.0);
    const QRectF ring = QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side)
                            .adjusted(penWidth, penWidth, -penWidth, -penWidth);

    QColor track = m_color;
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, penWidth));
    painter.drawEllipse(ring);
    if (!isAnimating())
        return;

    // A three-quarter arc turning clockwise, its tail (counter-clockwise behind the head) fading out.
    QConicalGradient fade(ring.center(), -m_angle);
    QColor tail = m_color;
    tail.setAlphaF(0);
    fade.setColorAt(0, m_color);
    fade.setColorAt(0.75, tail);
    painter.setPen(QPen(QBrush(fade), penWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree. The arc starts at the gradient's own start angle and
    // spans 270 degrees counter-clockwise, so its bright end leads, and a growing m_angle carries
    // it clockwise.
    painter.drawArc(ring, qRound(-m_angle * 16), 270 * 16);
}

} // namespace platform
