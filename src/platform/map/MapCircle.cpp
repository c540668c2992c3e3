/*
 * Projects the circle's centre and radius into map points once, when it is made, then draws it at
 * the camera's scale as an ellipse with equal radii.
 */
#include "platform/map/MapCircle.h"

#include "platform/map/MapGeometry.h"

#include <QPainter>

namespace platform {

MapCircle::MapCircle(Coordinate centre, double radiusMetres)
    : m_centre(centre), m_radius(radiusMetres), m_mapCentre(MapGeometry::mapPointForCoordinate(centre)),
      m_mapRadius(radiusMetres * MapGeometry::mapPointsPerMetre(centre.latitude))
{}

QRectF MapCircle::boundingMapRect() const
{
    return QRectF(m_mapCentre.x - m_mapRadius, m_mapCentre.y - m_mapRadius, 2 * m_mapRadius, 2 * m_mapRadius);
}

void MapCircle::paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const
{
    const double radius = m_mapRadius * camera.pixelsPerMapPoint();
    // A zero or negative line width draws only the fill, with no outline.
    painter.setPen(style.lineWidth > 0 ? QPen(style.strokeColor, style.lineWidth) : QPen(Qt::NoPen));
    painter.setBrush(style.fillColor);
    painter.drawEllipse(camera.toView(m_mapCentre), radius, radius);
}

} // namespace platform
