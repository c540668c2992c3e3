#pragma once

#include "friends/ScanQrcodeModel.h"
#include "platform/media/QrCameraScan.h"
#include "platform/ui/Screen.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

// The QR scanner over its ScanQrcodeModel: the camera's picture behind a square frame (300 design points,
// centred) with the caption above it and the moving line inside it, the torch button with its label and the
// cancel button. Without a camera, or after it failed, a note under the frame and a button that reads the
// code from a picture of the album (PhotoPicker). The camera runs from the media module (QrScanBackend) until
// reading stops, the screen is cancelled or it goes.
class ScanQrcodeViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit ScanQrcodeViewController(ScanQrcodeModel *model, QWidget *parent = nullptr);
    ~ScanQrcodeViewController() override;

    const ScanQrcodeModel &model() const { return *m_model; }
    bool isCameraOn() const { return m_scan != nullptr; }

    void openSystemLightButtonClick();
    void cancelButtonClick();
    // The note's button: a picture to read the code from.
    void readFromPicture();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUI();
    void startCamera();
    void placeViews();
    void placeLine();
    void showCameraNote();

    ScanQrcodeModel *m_model;
    std::unique_ptr<platform::QrCameraScan> m_scan;

    QFrame *m_sanFrameView = nullptr;
    QLabel *m_caption = nullptr;
    QFrame *m_line = nullptr;
    QPushButton *m_openSystemLightButton = nullptr;
    QLabel *m_lightLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_cancelLabel = nullptr;
    QLabel *m_cameraNote = nullptr;
    QPushButton *m_pictureButton = nullptr;
};
