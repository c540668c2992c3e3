#pragma once

#include <QImage>
#include <QtPlugin>
#include <functional>
#include <optional>

class QDialog;

namespace platform {

// The machine's camera, from the media module (PluginModule "media"), so that starting the app loads no
// camera code.
class CameraBackend
{
public:
    using Done = std::function<void(std::optional<QImage> photo)>;

    virtual ~CameraBackend() = default;

    virtual bool hasCamera() const = 0;
    // Fills `view` with a viewfinder of the default camera, a shutter and a cancel button, and starts the
    // camera. `done` gets the photo taken, or none when the player cancels or the camera fails; the view is
    // closed after either. The caller opens the view and decides how long it may live.
    virtual void buildCaptureView(QDialog *view, Done done) = 0;

    // The media module's, loaded at the first call; null where the module cannot be loaded.
    static CameraBackend *instance();
};

} // namespace platform

#define RUNQUEST_CAMERA_BACKEND_IID "runquest.platform.CameraBackend/1"
Q_DECLARE_INTERFACE(platform::CameraBackend, RUNQUEST_CAMERA_BACKEND_IID)
