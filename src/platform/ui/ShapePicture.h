#pragma once

#include <QImage>
#include <QSizeF>
#include <functional>

class QPainter;

namespace platform {

// An antialiased shape that costs more to fill or stroke than to copy, as last drawn: drawn again (by `draw`,
// in points, with antialiasing, on a transparent picture of `size`) when its key or the pixel ratio changes,
// or after clear(). The key is whatever number the shape follows: a heading, a radius, a length.
class ShapePicture
{
public:
    const QImage &image(double key, QSizeF size, qreal ratio, const std::function<void(QPainter &)> &draw);
    // For a change the key does not follow, such as a colour.
    void clear() { m_image = {}; }

private:
    QImage m_image;
    double m_key = 0;
};

} // namespace platform
