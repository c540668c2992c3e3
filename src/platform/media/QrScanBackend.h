#pragma once

#include "platform/media/QrCameraScan.h"

#include <QImage>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// Reading QR codes, from the media module (PluginModule "media"), so that starting the app loads neither the
// camera nor the decoder.
class QrScanBackend
{
public:
    using Found = std::function<void(const QString &text)>;
    using Failed = std::function<void(const QString &error)>;

    virtual ~QrScanBackend() = default;

    virtual bool hasCamera() const = 0;
    // The text of the first QR code in the image; none when it holds none.
    virtual std::optional<QString> decode(const QImage &image) const = 0;
    // Shows the default camera's picture under every child of `preview`, filling it (cropped, not stretched),
    // and decodes the part of the picture under `scanSquare`, a child of `preview`, wherever it is then, on a
    // worker thread, one frame at a time. `found` comes once, with the first text read, and the scan then
    // reads no more; `failed` when the camera cannot start or fails, with its description. Both come on the
    // main thread and only while the returned scan lives.
    virtual std::unique_ptr<QrCameraScan> startScan(QWidget *preview, QWidget *scanSquare, Found found,
                                                    Failed failed) = 0;

    // The media module's, loaded at the first call; null where the module cannot be loaded.
    static QrScanBackend *instance();
};

} // namespace platform

#define RUNQUEST_QR_SCAN_BACKEND_IID "runquest.platform.QrScanBackend/1"
Q_DECLARE_INTERFACE(platform::QrScanBackend, RUNQUEST_QR_SCAN_BACKEND_IID)
