/*
 * Converts WGS84 coordinates to Web Mercator map points and back, and measures ground distance by
 * turning map points back into coordinates and asking the Geodesy singleton for geodesic metres;
 * pathLength sums consecutive legs through the same call.
 */
#include "platform/map/MapGeometry.h"

#include "platform/geodesy/Geodesy.h"

#include <algorithm>
#include <numbers>

namespace platform {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / kPi;
// The equatorial radius of WGS84, which Web Mercator projects the sphere with.
constexpr double kEquatorialRadius = 6378137.0;

} // namespace

MapPoint MapGeometry::mapPointForCoordinate(Coordinate coordinate)
{
    // std::fmod keeps the sign, so -540 gives -180 and becomes 180, and 190 becomes -170.
    double longitude = std::fmod(coordinate.longitude, 360.0);
    if (longitude <= -180)
        longitude += 360;
    else if (longitude > 180)
        longitude -= 360;
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) / kDegrees;
    const double x = (longitude + 180) / 360 * kWorldSize;
    // The equator gives tan(pi/4) = 1 and a log of 0, so y = kWorldSize / 2; northern latitudes
    // give a smaller y, reaching about 0 at kMaxLatitude.
    const double y = (0.5 - std::log(std::tan(kPi / 4 + latitude / 2)) / (2 * kPi)) * kWorldSize;
    return {x, y};
}

Coordinate MapGeometry::coordinateForMapPoint(MapPoint point)
{
    const double longitude = point.x / kWorldSize * 360 - 180;
    // The inverse neither wraps x nor clamps y, so points outside the world give longitudes
    // outside [-180, 180].
    const double latitude =
        (2 * std::atan(std::exp((0.5 - point.y / kWorldSize) * 2 * kPi)) - kPi / 2) * kDegrees;
    return {latitude, longitude};
}

double MapGeometry::metresBetweenCoordinates(Coordinate from, Coordinate to)
{
    return Geodesy::instance().metresBetween(from, to);
}

double MapGeometry::metresBetweenMapPoints(MapPoint from, MapPoint to)
{
    return metresBetweenCoordinates(coordinateForMapPoint(from), coordinateForMapPoint(to));
}

double MapGeometry::pathLength(const std::vector<Coordinate> &track)
{
    double metres = 0;
    for (size_t i = 1; i < track.size(); ++i)
        metres += metresBetweenCoordinates(track[i - 1], track[i]);
    return metres;
}

double MapGeometry::mapPointsPerMetre(double latitude)
{
    const double clamped = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) / kDegrees;
    // At the equator this is about 268435456 / 40075017, or 6.7 units a metre; at 60 degrees cos
    // is 0.5, which doubles it. The clamp keeps cos away from zero at the poles.
    return kWorldSize / (2 * kPi * kEquatorialRadius * std::cos(clamped));
}

} // namespace platform
