#pragma once

#include <cmath>

namespace platform {

// A place on the WGS84 ellipsoid in degrees. The app uses this one system for everything it draws, measures
// and exchanges with the server, so no datum conversion happens anywhere.
struct Coordinate
{
    double latitude = 0;
    double longitude = 0;

    bool isValid() const
    {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
               std::abs(longitude) <= 180;
    }

    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

} // namespace platform
