#pragma once

#include "platform/geodesy/Geodesy.h"

namespace platform {

// The Earth as a sphere of the mean radius: within half a percent of the ellipsoid, and cheap enough to
// rank thousands of places or to turn each step of a track into a heading. Stands in for the geodesy
// module where that cannot be loaded.
class SphericalGeodesy final : public Geodesy
{
public:
    static constexpr double kMeanRadius = 6371008.8;

    double metresBetween(Coordinate from, Coordinate to) const override { return metres(from, to); }

    // Metres along the great circle (the haversine formula); 0 only between the same place.
    static double metres(Coordinate from, Coordinate to);
    // The direction in which the great circle leaves `from` towards `to`, in degrees clockwise from north,
    // in [0, 360); 0 between the same place.
    static double initialBearing(Coordinate from, Coordinate to);
};

} // namespace platform
