#pragma once

#include <QtPlugin>
#include <vector>

class QByteArray;

namespace platform {

// Writing QR codes. Its implementation lives in the qrencode module (PluginModule "qrencode"), loaded at the
// first code drawn, so that starting the app does not load the encoder.
class QrEncoder
{
public:
    // A QR symbol without its quiet zone: width × width modules, row by row, true where a module is dark. A
    // width of 0 is no symbol.
    struct Symbol
    {
        int width = 0;
        std::vector<bool> dark;

        bool isDark(int row, int column) const { return dark[std::size_t(row) * width + column]; }
    };

    virtual ~QrEncoder() = default;

    // The smallest symbol with error correction H that holds `bytes` as 8-bit data; no symbol when they are
    // too many for any.
    virtual Symbol encode(const QByteArray &bytes) const = 0;

    // The qrencode module's, loaded at the first call; null where the module cannot be loaded.
    static QrEncoder *instance();
};

} // namespace platform

#define RUNQUEST_QR_ENCODER_IID "runquest.platform.QrEncoder/1"
Q_DECLARE_INTERFACE(platform::QrEncoder, RUNQUEST_QR_ENCODER_IID)
