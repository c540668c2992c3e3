#pragma once

#include "platform/map/Coordinate.h"

#include <QtPlugin>

namespace platform {

// Lengths along the ground on the WGS84 ellipsoid. Its implementation lives in the geodesy module
// (PluginModule "geodesy"), loaded at the first distance, so that starting the app does not load the
// geodesic library under it.
class Geodesy
{
public:
    virtual ~Geodesy() = default;

    // Metres along the shortest path on the ellipsoid.
    virtual double metresBetween(Coordinate from, Coordinate to) const = 0;

    // The module's, loaded at the first call and kept. Where the module cannot be loaded, that is said once
    // in the log and the Earth is taken as a sphere (SphericalGeodesy), so distances stay within half a
    // percent rather than failing. Safe to call from any thread.
    static const Geodesy &instance();
};

} // namespace platform

#define RUNQUEST_GEODESY_IID "runquest.platform.Geodesy/1"
Q_DECLARE_INTERFACE(platform::Geodesy, RUNQUEST_GEODESY_IID)
