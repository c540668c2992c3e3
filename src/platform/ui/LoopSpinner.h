#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace platform {

// A small turning ring that says "busy". It draws nothing but an empty track while stopped.
class LoopSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit LoopSpinner(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const;

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_turn;
    QColor m_color;
    double m_angle = 0;
};

} // namespace platform
