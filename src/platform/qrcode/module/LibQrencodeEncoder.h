#pragma once

#include "platform/qrcode/QrEncoder.h"

#include <QObject>

namespace platform {

// The qrencode module's root: QR codes written by libqrencode. PluginModule loads it as the module
// "qrencode".
class LibQrencodeEncoder : public QObject, public QrEncoder
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_QR_ENCODER_IID)
    Q_INTERFACES(platform::QrEncoder)

public:
    Symbol encode(const QByteArray &bytes) const override;
};

} // namespace platform
