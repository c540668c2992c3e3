#pragma once

#include <QFont>
#include <QRect>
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
    // Design points scaled and rounded to whole pixels, as a widget's geometry takes them.
    static int px(double designPoints) { return qRound(pt(designPoints)); }
    static QSize designSize() { return {375, 667}; }
    // A frame given in design points, scaled and rounded to whole pixels.
    static QRect rect(double x, double y, double width, double height);
    // The application font at a scaled pixel size (never below one pixel).
    static QFont font(double designPoints, bool bold = false);
};

} // namespace platform
