/*
 * Asks the "media" plugin's root for the camera; null when that root is null or lacks
 * CameraBackend.
 */
#include "platform/media/CameraBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

CameraBackend *CameraBackend::instance()
{
    return qobject_cast<CameraBackend *>(PluginModule::instance(QStringLiteral("media")));
}

} // namespace platform
