#include "platform/media/QrScanBackend.h"

#include "platform/media/MediaModule.h"

namespace platform {

QrScanBackend *QrScanBackend::instance()
{
    return qobject_cast<QrScanBackend *>(MediaModule::instance());
}

} // namespace platform
