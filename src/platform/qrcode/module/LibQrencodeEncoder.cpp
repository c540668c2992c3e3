#include "platform/qrcode/module/LibQrencodeEncoder.h"

#include <QByteArray>
#include <memory>
#include <qrencode.h>

namespace platform {

QrEncoder::Symbol LibQrencodeEncoder::encode(const QByteArray &bytes) const
{
    // Version 0: the smallest symbol the data fits.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_H),
        &QRcode_free);
    if (!code)
        return {};
    Symbol symbol{.width = code->width, .dark = std::vector<bool>(std::size_t(code->width) * code->width)};
    // The lowest bit of each of libqrencode's module bytes tells dark from light.
    for (std::size_t module = 0; module < symbol.dark.size(); ++module)
        symbol.dark[module] = code->data[module] & 1;
    return symbol;
}

} // namespace platform
