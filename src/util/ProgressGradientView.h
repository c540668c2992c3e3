#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A glossy orange progress bar on a dark blue ground. The part of the bar past the progress is covered in the
// ground colour; a 30-per-second timer moves the fill's gradient stops across the bar every 2 s.
class ProgressGradientView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int framesPerSweep = 60;

    explicit ProgressGradientView(const QRect &frame, QWidget *parent = nullptr);

    // The progress, limited to 0…1; with `animated` the cover slides there over 0.3 s, easing out.
    void setProgress(double progress, bool animated);
    void setProgress(double progress) { setProgress(progress, true); }
    double progress() const { return m_progress; }

    // The inner area (the frame less one point all round) and how much of it, from the left, the cover
    // leaves uncovered now.
    QRectF innerRect() const;
    double uncoveredWidth() const;

    // The timer's step: the counter moves on (0 to 59, then 0 again) and the bar is redrawn.
    void advanceSweep();
    int sweepCounter() const { return m_counter; }
    // The fill's three gradient stops for the current counter c: c/30 − 0.2, c/30, c/30 + 0.2, each within
    // 0…1.
    QList<double> gradientStops() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
    double m_shownProgress = 0;
    int m_counter = 0;
    QPointer<QVariantAnimation> m_coverAnimation;
};
