#include "platform/media/CameraBackend.h"

#include "platform/media/MediaModule.h"

namespace platform {

CameraBackend *CameraBackend::instance()
{
    return qobject_cast<CameraBackend *>(MediaModule::instance());
}

} // namespace platform
