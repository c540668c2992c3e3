/*
 * Converts between map points and view pixels for a camera; every conversion builds the same
 * transform and inverts it to go from view to map.
 */
#include "platform/map/MapCamera.h"

#include "platform/map/MapGeometry.h"

#include <cmath>

namespace platform {

double MapCamera::pixelsPerMapPoint() const
{
    // 256 · 2^zoom pixels over 2^28 map points.
    return std::exp2(zoomLevel - 20);
}

double MapCamera::metresPerPixel() const
{
    // Ground scale changes with latitude, so it is taken at the view's centre.
    const double latitude = MapGeometry::coordinateForMapPoint(centre).latitude;
    return 1 / (MapGeometry::mapPointsPerMetre(latitude) * pixelsPerMapPoint());
}

QTransform MapCamera::mapToView() const
{
    const double scale = pixelsPerMapPoint();
    // Applied last to first: the centre moves to the origin, is scaled, rotated against the
    // bearing, then moved to the view's middle.
    QTransform transform;
    transform.translate(viewSize.width() / 2, viewSize.height() / 2);
    transform.rotate(-rotation);
    transform.scale(scale, scale);
    transform.translate(-centre.x, -centre.y);
    return transform;
}

QPointF MapCamera::toView(MapPoint point) const
{
    return mapToView().map(point.toPointF());
}

MapPoint MapCamera::toMap(QPointF viewPoint) const
{
    return MapPoint::fromPointF(mapToView().inverted().map(viewPoint));
}

QRectF MapCamera::visibleMapRect() const
{
    return mapToView().inverted().mapRect(QRectF(QPointF(0, 0), viewSize));
}

} // namespace platform
