/*
 * Great-circle length and starting heading between two coordinates on a sphere of the mean radius;
 * both take degrees and work in radians through the two factors below.
 */
#include "platform/geodesy/SphericalGeodesy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

} // namespace

double SphericalGeodesy::metres(Coordinate from, Coordinate to)
{
    const double dLat = (to.latitude - from.latitude) * kRadiansPerDegree;
    const double dLon = (to.longitude - from.longitude) * kRadiansPerDegree;
    // h is the haversine of the central angle: from (0,0) to (0,1), dLat is 0 and h =
    // sin²(0.00873) ≈ 7.6e-5, giving about 111195 m.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(from.latitude * kRadiansPerDegree) *
                                                                   std::cos(to.latitude * kRadiansPerDegree) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift sqrt(h) just above 1 for nearly opposite points, where asin would give
    // NaN; the clamp keeps the angle at π.
    return 2 * kMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

double SphericalGeodesy::initialBearing(Coordinate from, Coordinate to)
{
    const double dLon = (to.longitude - from.longitude) * kRadiansPerDegree;
    const double fromLat = from.latitude * kRadiansPerDegree;
    const double toLat = to.latitude * kRadiansPerDegree;
    // From (0,0) to (0,1), y is positive and x is 0, so the bearing is 90, due east.
    const double y = std::sin(dLon) * std::cos(toLat);
    const double x =
        std::cos(fromLat) * std::sin(toLat) - std::sin(fromLat) * std::cos(toLat) * std::cos(dLon);
    // atan2 gives (-180, 180]; shifted into [0, 360).
    return std::fmod(std::atan2(y, x) * kDegreesPerRadian + 360.0, 360.0);
}

} // namespace platform
