#pragma once

#include "platform/map/Coordinate.h"

namespace platform {

// A latitude/longitude box (never across the antimeridian: every city the app knows lies well inside one
// hemisphere). A box is valid when its corners are valid map latitudes and longitudes and min < max.
struct GeoBounds
{
    double minLatitude = 0;
    double minLongitude = 0;
    double maxLatitude = 0;
    double maxLongitude = 0;

    bool isValid() const
    {
        const Coordinate southWest{minLatitude, minLongitude};
        const Coordinate northEast{maxLatitude, maxLongitude};
        return southWest.isValid() && northEast.isValid() && minLatitude < maxLatitude &&
               minLongitude < maxLongitude;
    }

    bool contains(Coordinate coordinate) const
    {
        return coordinate.latitude >= minLatitude && coordinate.latitude <= maxLatitude &&
               coordinate.longitude >= minLongitude && coordinate.longitude <= maxLongitude;
    }

    Coordinate centre() const { return {(minLatitude + maxLatitude) / 2, (minLongitude + maxLongitude) / 2}; }

    friend bool operator==(const GeoBounds &, const GeoBounds &) = default;
};

} // namespace platform
