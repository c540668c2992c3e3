#include "platform/ui/Scale.h"

#include "platform/ui/Window.h"

namespace platform {

namespace {
double ratio(int windowLength, int designLength)
{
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

} // namespace platform
