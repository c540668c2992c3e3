#pragma once

#include <QSize>

namespace platform {

// Layouts are drawn on a 375 × 667 design; these scale design points to the key window's size.
class Scale
{
public:
    // Key window width / 375; 1 when there is no window.
    static double factor();
    // Key window height / 667; 1 when there is no window.
    static double heightFactor();
    static double pt(double designPoints) { return designPoints * factor(); }
    static double ptH(double designPoints) { return designPoints * heightFactor(); }
    static QSize designSize() { return {375, 667}; }
};

} // namespace platform
