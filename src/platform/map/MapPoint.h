#pragma once

#include <QPointF>

namespace platform {

// A point on the flat Web Mercator world, MapGeometry::kWorldSize units wide and high, x growing east from
// the antimeridian and y growing south from the top edge. A real place always has x > 0, so code that
// kept "x == 0" as "no point yet" stays sound.
struct MapPoint
{
    double x = 0;
    double y = 0;

    QPointF toPointF() const { return {x, y}; }
    static MapPoint fromPointF(QPointF point) { return {point.x(), point.y()}; }

    friend bool operator==(const MapPoint &, const MapPoint &) = default;
};

} // namespace platform
