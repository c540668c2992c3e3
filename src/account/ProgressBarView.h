#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QVariantAnimation;

// A ring with, over it, an arc that grows clockwise from the top as the progress goes from 0 to 1. Every
// layout pass (the first show, each resize, each run()) first adds 0.01 to the progress, then animates the
// new part of the arc, from the progress drawn before to the new one, over `duration` seconds. While paused,
// the arc stands still; run() then resumes it and ignores its value.
class ProgressBarView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kLayoutStep = 0.01f;

    explicit ProgressBarView(QWidget *parent = nullptr);

    QColor progressBarColor = Qt::white;
    QColor wrapperColor = Qt::white;
    double progressBarShadowOpacity = 0.1;
    double progressBarArcWidth = 2.0;
    double wrapperArcWidth = 4.0;
    double duration = 0.5;

    double currentProgress() const { return m_currentProgress; }
    double lastProgress() const { return m_lastProgress; }
    // The part of the arc drawn now, 0 to 1, as the animation goes.
    double strokeEnd() const { return m_strokeEnd; }
    bool isPaused() const { return m_paused; }

    // The ring's rectangle and the arc's path for a view of that size at that progress.
    static QRectF ringRect(QSizeF size, double wrapperArcWidth);
    static QPainterPath progressPath(QSizeF size, double progress, double progressBarArcWidth);

    void run(double progress);
    void pause();
    void reset();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshShapeLayer();

    double m_currentProgress = 0;
    double m_lastProgress = 0;
    double m_strokeEnd = 1;
    bool m_paused = false;
    QVariantAnimation *m_animation;
};
