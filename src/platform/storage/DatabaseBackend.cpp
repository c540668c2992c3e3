/*
 * Casts the "database" plugin module to this interface; null when it is missing or of another
 * kind.
 */
#include "platform/storage/DatabaseBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

DatabaseBackend *DatabaseBackend::instance()
{
    return qobject_cast<DatabaseBackend *>(PluginModule::instance(QStringLiteral("database")));
}

} // namespace platform
