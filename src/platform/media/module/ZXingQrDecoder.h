#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// Reads QR codes with zxing-cpp, for the media module's scans.
class ZXingQrDecoder
{
public:
    // The text of the first QR code in the image, its bytes read as the code's character set says (Latin-1
    // when it names none); none when the image holds no readable QR code.
    static std::optional<QString> decode(const QImage &image);
};

} // namespace platform
