#pragma once

#include "platform/map/MapPoint.h"

#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace platform {

// What part of the world a map shows: the map point at the middle of the view, the zoom level (the whole
// world is 256 · 2^zoom pixels wide, so one step doubles the scale), the rotation (the compass bearing
// at the top of the view, degrees clockwise) and the view's size in pixels.
struct MapCamera
{
    MapPoint centre;
    double zoomLevel = 16;
    double rotation = 0;
    QSizeF viewSize;

    double pixelsPerMapPoint() const;
    double metresPerPixel() const;
    // Map points to view pixels and back.
    QTransform mapToView() const;
    QPointF toView(MapPoint point) const;
    MapPoint toMap(QPointF viewPoint) const;
    // The map points the view covers, as an upright rectangle around the (possibly rotated) view.
    QRectF visibleMapRect() const;

    friend bool operator==(const MapCamera &, const MapCamera &) = default;
};

} // namespace platform
