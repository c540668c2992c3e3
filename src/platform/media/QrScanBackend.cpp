/*
 * Asks the "media" plugin's root for QR reading; null when that root is null or lacks
 * QrScanBackend.
 */
#include "platform/media/QrScanBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

QrScanBackend *QrScanBackend::instance()
{
    return qobject_cast<QrScanBackend *>(PluginModule::instance(QStringLiteral("media")));
}

} // namespace platform
