#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapPoint.h"

#include <vector>

namespace platform {

// Web Mercator projection and the one distance measure of the app: metres along the WGS84 geodesic (through
// Geodesy, whose module is loaded at the first distance). Every run, route and treasure distance goes through
// metresBetween*, so all of them agree.
class MapGeometry
{
public:
    MapGeometry() = delete;

    // 2^28 units: a map point is then about 15 cm at the equator, finer than any position fix.
    static constexpr double kWorldSize = 268435456.0;
    // Web Mercator stops here so that the world stays square.
    static constexpr double kMaxLatitude = 85.0511287798066;

    // Longitudes are taken into (-180, 180], so x lies in (0, kWorldSize]; latitudes beyond kMaxLatitude
    // are clamped to it.
    static MapPoint mapPointForCoordinate(Coordinate coordinate);
    static Coordinate coordinateForMapPoint(MapPoint point);

    static double metresBetweenCoordinates(Coordinate from, Coordinate to);
    static double metresBetweenMapPoints(MapPoint from, MapPoint to);
    // The sum of the legs of a track; 0 for fewer than two points.
    static double pathLength(const std::vector<Coordinate> &track);

    // Map units per metre along the ground at a latitude (the Mercator scale grows towards the poles).
    static double mapPointsPerMetre(double latitude);
};

} // namespace platform
