/*
 * Lengths on the WGS84 ellipsoid, found by GeographicLib's inverse geodesic problem.
 */
#include "platform/geodesy/module/GeographicLibGeodesy.h"

#include <GeographicLib/Geodesic.hpp>

namespace platform {

double GeographicLibGeodesy::metresBetween(Coordinate from, Coordinate to) const
{
    double metres = 0;
    // Inverse writes the length into metres through its reference argument.
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                             metres);
    return metres;
}

} // namespace platform
