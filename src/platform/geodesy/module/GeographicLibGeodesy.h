#pragma once

#include "platform/geodesy/Geodesy.h"

#include <QObject>

namespace platform {

// The geodesy module's root: lengths on the WGS84 ellipsoid by GeographicLib. PluginModule loads it as the
// module "geodesy".
class GeographicLibGeodesy : public QObject, public Geodesy
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_GEODESY_IID)
    Q_INTERFACES(platform::Geodesy)

public:
    double metresBetween(Coordinate from, Coordinate to) const override;
};

} // namespace platform
