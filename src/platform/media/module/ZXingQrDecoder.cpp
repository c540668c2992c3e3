/*
 * Reads a QR code from a QImage with zxing-cpp: a null image gives none, and any other image is
 * converted to 8-bit grey and passed as luminance rows, with only the QR format looked for.
 */
#include "platform/media/module/ZXingQrDecoder.h"

// The texts as UTF-8, the form zxing-cpp moves to after 1.4.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace platform {

std::optional<QString> ZXingQrDecoder::decode(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())},
        hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

} // namespace platform
