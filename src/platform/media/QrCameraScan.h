#pragma once

namespace platform {

// A live QR scan over the default camera (QrScanBackend::startScan). Deleting it stops the camera and drops
// any frame still being decoded, unanswered.
class QrCameraScan
{
public:
    virtual ~QrCameraScan() = default;

    virtual bool hasTorch() const = 0;
    // Turns the torch on or off; nothing where the camera has none.
    virtual void setTorch(bool on) = 0;
};

} // namespace platform
