#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapOverlay.h"
#include "platform/map/MapPoint.h"

namespace platform {

// A circle of a radius in metres on the ground around a centre.
class MapCircle : public MapOverlay
{
public:
    MapCircle(Coordinate centre, double radiusMetres);

    Coordinate centre() const { return m_centre; }
    double radius() const { return m_radius; }

    QRectF boundingMapRect() const override;
    void paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const override;

private:
    Coordinate m_centre;
    double m_radius;
    MapPoint m_mapCentre;
    // The radius in map points: Mercator is conformal, so a small ground circle stays a circle.
    double m_mapRadius;
};

} // namespace platform
