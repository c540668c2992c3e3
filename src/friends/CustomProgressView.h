#pragma once

#include <QWidget>

namespace platform {
class ImageView;
}

// A bar drawn with two pictures: its ground over the whole bar, and the fill a point inside it, as wide as
// the value's share of the bar less two points. The value reads back as given; the fill takes it clamped to
// 0-1, so a value above 1 draws a full bar and one below 0 an empty one.
class CustomProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit CustomProgressView(QWidget *parent = nullptr);

    float value() const { return m_value; }
    void setValue(float value);
    // The fill's width for the bar's current width.
    int fillWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeFill();

    platform::ImageView *m_ground;
    platform::ImageView *m_fill;
    float m_value = 0;
};
