#pragma once

#include "platform/map/GeoNamesBackend.h"

#include <QObject>

namespace platform {

// The geonames module's root over libgeonames. PluginModule loads it as the module "geonames".
class LibGeoNamesBackend : public QObject, public GeoNamesBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_GEONAMES_BACKEND_IID)
    Q_INTERFACES(platform::GeoNamesBackend)

public:
    std::vector<GeoNamesCity> query(const QString &name) override;
    GeoNamesCity city(int index) override;
    std::vector<Place> places() override;
};

} // namespace platform
