/*
 * The bar is drawn in four layers: a rounded dark ground, then the inner rounded fill painted with
 * a gradient whose stops come from the sweep counter. Next, the ground colour covers the part of
 * the inner shape past the shown progress, and last a white gloss goes over the top half.
 * setProgress() stores the clamped target and moves m_shownProgress to it, either at once or
 * through an animation. A timer calls advanceSweep() about 30 times a second, and each call
 * redraws the bar.
 */
#include "util/ProgressGradientView.h"

#include "platform/ui/Timers.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr double cornerRadius = 2.5;
constexpr int coverMs = 300;
const QColor groundColor(13, 27, 88);
const QColor fillColor(243, 162, 9);

} // namespace

ProgressGradientView::ProgressGradientView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    // A child timer, so it stops with the bar.
    platform::every(this, 1.0 / 30, [this] { advanceSweep(); });
}

void ProgressGradientView::setProgress(double progress, bool animated)
{
    // NaN reads as 0; 1.4 becomes 1 and −0.3 becomes 0.
    m_progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    // QPointer is null once a slide has stopped and deleted itself, so this only ends a slide
    // still running.
    delete m_coverAnimation;
    if (!animated) {
        m_shownProgress = m_progress;
        update();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    // The slide starts from what is on show, so a call made mid-slide carries on from the bar's
    // current place instead of jumping.
    animation->setStartValue(m_shownProgress);
    animation->setEndValue(m_progress);
    animation->setDuration(coverMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownProgress = value.toDouble();
        update();
    });
    m_coverAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRectF ProgressGradientView::innerRect() const
{
    // A 200 × 12 bar gives an inner area of (1, 1, 198, 10).
    return QRectF(1, 1, width() - 2, height() - 2);
}

double ProgressGradientView::uncoveredWidth() const
{
    // Progress 0.5 on that 198-point inner width leaves 99 points uncovered.
    return m_shownProgress * innerRect().width();
}

void ProgressGradientView::advanceSweep()
{
    // 60 steps at 30 per second make one sweep last 2 s.
    m_counter = (m_counter + 1) % framesPerSweep;
    update();
}

QList<double> ProgressGradientView::gradientStops() const
{
    // Counter 15 gives stops 0.3, 0.5 and 0.7; counter 45 gives 1.3, 1.5 and 1.7, all clamped to
    // 1.
    const double centre = m_counter / 30.0;
    return {std::clamp(centre - 0.2, 0.0, 1.0), std::clamp(centre, 0.0, 1.0),
            std::clamp(centre + 0.2, 0.0, 1.0)};
}

void ProgressGradientView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(ground, groundColor);

    const QRectF inner = innerRect();
    QPainterPath fillShape;
    fillShape.addRoundedRect(inner, cornerRadius, cornerRadius);
    QLinearGradient sweep(inner.left(), inner.center().y(), inner.right(), inner.center().y());
    for (double stop : gradientStops())
        sweep.setColorAt(stop, fillColor);
    painter.fillPath(fillShape, sweep);

    // The cover: the fill's rounded shape less the progress, in the ground colour.
    QPainterPath cover = fillShape;
    cover.addRect(QRectF(inner.topLeft(), QSizeF(uncoveredWidth(), inner.height())));
    // Under odd-even filling, the area inside both the rounded shape and the progress rectangle
    // cancels out, so only the part of the fill past the progress is covered.
    cover.setFillRule(Qt::OddEvenFill);
    painter.fillPath(cover, groundColor);

    // The gloss fades from 60 % white at the top to 20 % white at mid-height.
    QLinearGradient gloss(0, 0, 0, height() / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, qRound(0.6 * 255)));
    gloss.setColorAt(1, QColor(255, 255, 255, qRound(0.2 * 255)));
    painter.fillRect(QRectF(0, 0, width(), height() / 2.0), gloss);
}
