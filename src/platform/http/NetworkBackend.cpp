/*
 * Hands out the "network" plugin module as a NetworkBackend through qobject_cast.
 */
#include "platform/http/NetworkBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

NetworkBackend *NetworkBackend::instance()
{
    return qobject_cast<NetworkBackend *>(PluginModule::instance(QStringLiteral("network")));
}

} // namespace platform
