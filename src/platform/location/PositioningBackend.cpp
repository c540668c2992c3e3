/*
 * Null when the module is not loaded or its root does not implement this interface.
 */
#include "platform/location/PositioningBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

PositioningBackend *PositioningBackend::instance()
{
    return qobject_cast<PositioningBackend *>(PluginModule::instance(QStringLiteral("positioning")));
}

} // namespace platform
