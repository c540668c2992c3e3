/*
 * Reaches the backend through the "geonames" plugin module; null unless it is this interface.
 */
#include "platform/map/GeoNamesBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

GeoNamesBackend *GeoNamesBackend::instance()
{
    return qobject_cast<GeoNamesBackend *>(PluginModule::instance(QStringLiteral("geonames")));
}

} // namespace platform
