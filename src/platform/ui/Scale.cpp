/*
 * Scales design points by the key window's size against the 375 × 667 design.
 */
#include "platform/ui/Scale.h"

#include "platform/ui/Window.h"

namespace platform {

namespace {
double ratio(int windowLength, int designLength)
{
    // A window 414 wide gives 1.104; a length of zero or less gives 1.
    return windowLength > 0 ? double(windowLength) / designLength : 1.0;
}
} // namespace

double Scale::factor()
{
    const Window *window = Window::keyWindow();
    return window ? ratio(window->width(), designSize().width()) : 1.0;
}

double Scale::heightFactor()
{
    const Window *window = Window::keyWindow();
    return window ? ratio(window->height(), designSize().height()) : 1.0;
}

QRect Scale::rect(double x, double y, double width, double height)
{
    return QRect(qRound(pt(x)), qRound(pt(y)), qRound(pt(width)), qRound(pt(height)));
}

QFont Scale::font(double designPoints, bool bold)
{
    QFont font;
    // For example, 14 points at 1.104 is 15.456, rounded to 15 px.
    font.setPixelSize(qMax(1, qRound(pt(designPoints))));
    font.setBold(bold);
    return font;
}

} // namespace platform
