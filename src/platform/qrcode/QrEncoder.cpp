/*
 * Casts the "qrencode" plugin module to this interface; null when it is missing.
 */
#include "platform/qrcode/QrEncoder.h"

#include "platform/app/PluginModule.h"

namespace platform {

QrEncoder *QrEncoder::instance()
{
    return qobject_cast<QrEncoder *>(PluginModule::instance(QStringLiteral("qrencode")));
}

} // namespace platform
