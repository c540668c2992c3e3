/*
 * Draws a bar from two pictures: the ground fills the widget, and placeFill sizes the fill from
 * fillWidth after construction, after each setValue and on each resize.
 */
#include "friends/CustomProgressView.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>

using platform::ImageLibrary;
using platform::ImageView;

CustomProgressView::CustomProgressView(QWidget *parent)
    : QWidget(parent), m_ground(new ImageView(ImageLibrary::named("图标几个_03.png"), this)),
      m_fill(new ImageView(ImageLibrary::named("图标几个_13.png"), this))
{
    placeFill();
}

void CustomProgressView::setValue(float value)
{
    m_value = value;
    placeFill();
}

int CustomProgressView::fillWidth() const
{
    // A NaN value draws nothing.
    const double share = std::isnan(m_value) ? 0.0 : std::clamp(static_cast<double>(m_value), 0.0, 1.0);
    // Two points are kept off the full width: at width 102 and value 0.5 the fill is 100 × 0.5 =
    // 50; a width under 2 gives 0.
    return static_cast<int>(std::lround(std::max(0, width() - 2) * share));
}

void CustomProgressView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFill();
}

void CustomProgressView::placeFill()
{
    m_ground->setGeometry(rect());
    // The fill starts one point in from the left and stops one point short of the bottom.
    m_fill->setGeometry(1, 0, fillWidth(), std::max(0, height() - 1));
}
