/*
 * Builds the scanner's widgets and keeps them in step with the ScanQrcodeModel. The constructor
 * wires the model's signals, and viewDidLoad builds the widgets, places them and starts the
 * camera, in that order. Button taps go to the model. The camera session m_scan, from
 * QrScanBackend, reports texts and failures back to the model; it is dropped when the model emits
 * readingStopped or the screen is destroyed. Layout is recomputed on each resize once the view is
 * loaded, and the line is re-placed on each lineMoved.
 */
#include "friends/ScanQrcodeViewController.h"

#include "platform/media/PhotoPicker.h"
#include "platform/media/QrScanBackend.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

constexpr double frameSide = 300;
constexpr double buttonSide = 30;

QPushButton *roundButton(QWidget *parent, const char *name, Colour colour)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // A radius of half the side makes the button round: a 30-point side at scale 2 is 60 px with a
    // 30 px radius.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(Theme::css(colour))
                              .arg(qRound(Scale::pt(buttonSide) / 2)));
    return button;
}

QLabel *buttonLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Scale::font(12));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

ScanQrcodeViewController::ScanQrcodeViewController(ScanQrcodeModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &ScanQrcodeModel::lineMoved, this, &ScanQrcodeViewController::placeLine);
    connect(m_model, &ScanQrcodeModel::torchChanged, this, [this](bool on) {
        m_lightLabel->setText(m_model->lightTitle());
        // m_scan is null without a camera or after reading stopped; then only the label changes.
        if (m_scan)
            m_scan->setTorch(on);
    });
    connect(m_model, &ScanQrcodeModel::cameraNoteChanged, this, &ScanQrcodeViewController::showCameraNote);
    // Resetting the unique_ptr ends the camera session.
    connect(m_model, &ScanQrcodeModel::readingStopped, this, [this] { m_scan.reset(); });
    connect(m_model, &ScanQrcodeModel::openCard, this, [this](const PlayerCard &card) { pushScreen(card); });
    connect(m_model, &ScanQrcodeModel::close, this, [this] { popScreen(); });
}

// The model's line timer goes with the model, a child of this screen.
ScanQrcodeViewController::~ScanQrcodeViewController()
{
    // Ended here in the body, while the frame view the session was started over still exists.
    m_scan.reset();
}

void ScanQrcodeViewController::viewDidLoad()
{
    // startCamera hands m_sanFrameView to the backend, so it must come after buildUI has made it
    // and placeViews has placed it.
    buildUI();
    placeViews();
    startCamera();
}

void ScanQrcodeViewController::buildUI()
{
    setObjectName("scanQrcodeView");
    // A QWidget subclass paints its stylesheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#scanQrcodeView { background: %1; }").arg(Theme::css(Colour::ScanGround)));

    m_sanFrameView = new QFrame(this);
    m_sanFrameView->setObjectName("sanFrameView");
    m_sanFrameView->setStyleSheet(
        QStringLiteral("#sanFrameView { border: 2px solid %1; background: transparent; }")
            .arg(Theme::css(Colour::ScanGreen)));

    m_caption = new QLabel(QStringLiteral("扫一扫,请将二维码放在识别框中"), this);
    m_caption->setObjectName("captionLabel");
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(Scale::font(19));
    m_caption->setStyleSheet(QStringLiteral("background: white; color: black;"));

    m_line = new QFrame(this);
    m_line->setObjectName("scanLine");
    m_line->setStyleSheet(QStringLiteral("#scanLine { background: %1; border-radius: 8px; }")
                              .arg(Theme::css(Colour::ScanGreen)));

    m_openSystemLightButton = roundButton(this, "openSystemLightButton", Colour::ScanGreen);
    // Checkable so that openSystemLightButtonClick can show the torch state with setChecked.
    m_openSystemLightButton->setCheckable(true);
    connect(m_openSystemLightButton, &QPushButton::clicked, this,
            &ScanQrcodeViewController::openSystemLightButtonClick);
    m_lightLabel = buttonLabel(this, "lightLabel", m_model->lightTitle());
    m_cancelButton = roundButton(this, "cancelButton", Colour::ScanCancel);
    connect(m_cancelButton, &QPushButton::clicked, this, &ScanQrcodeViewController::cancelButtonClick);
    m_cancelLabel = buttonLabel(this, "cancelLabel", platform::Prompt::cancelTitle());

    m_cameraNote = new QLabel(this);
    m_cameraNote->setObjectName("cameraNote");
    m_cameraNote->setAlignment(Qt::AlignCenter);
    m_cameraNote->setWordWrap(true);
    m_cameraNote->setFont(Scale::font(13));
    m_cameraNote->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_pictureButton = new QPushButton(QStringLiteral("从相册读取二维码"), this);
    m_pictureButton->setObjectName("pictureButton");
    m_pictureButton->setFont(Scale::font(15));
    m_pictureButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; }")
            .arg(Theme::css(Colour::ScanGreen)));
    connect(m_pictureButton, &QPushButton::clicked, this, &ScanQrcodeViewController::readFromPicture);
    // With no note yet, the note and picture button start hidden.
    showCameraNote();
}

void ScanQrcodeViewController::startCamera()
{
    platform::QrScanBackend *backend = platform::QrScanBackend::instance();
    // A missing backend counts as no camera, so the model sets its note and the picture button
    // appears.
    const bool hasCamera = backend && backend->hasCamera();
    m_model->startReading(hasCamera);
    if (!hasCamera)
        return;
    // The session's callbacks route into the model. m_scan owns the session, and isCameraOn reads
    // it.
    m_scan = backend->startScan(
        this, m_sanFrameView, [this](const QString &text) { m_model->reportScanResult(text); },
        [this](const QString &error) { m_model->cameraFailed(error); });
}

void ScanQrcodeViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Before viewDidLoad the widgets are null, and placeViews would dereference them.
    if (isViewLoaded())
        placeViews();
}

void ScanQrcodeViewController::placeViews()
{
    const int side = qRound(Scale::pt(frameSide));
    // Worked: a 390×844 widget at scale 1 puts the 300-point frame at (45, 272).
    const QRect frame((width() - side) / 2, (height() - side) / 2, side, side);
    m_sanFrameView->setGeometry(frame);
    // The caption sits in the 30 points right above the frame, at its width.
    m_caption->setGeometry(frame.x(), frame.y() - qRound(Scale::pt(30)), side, qRound(Scale::pt(30)));
    placeLine();

    const int button = qRound(Scale::pt(buttonSide));
    // Buttons start 100 points above the bottom; their labels start 40 points below, so a 10-point
    // gap separates them from the 30-point buttons.
    const int buttonsTop = height() - qRound(Scale::pt(100));
    const int labelTop = buttonsTop + qRound(Scale::pt(40));
    // The torch button spans 50 to 20 points left of centre and cancel spans 30 to 60 points right
    // of it, leaving 50 points between them.
    const int lightLeft = width() / 2 - qRound(Scale::pt(50));
    const int cancelLeft = width() / 2 + qRound(Scale::pt(30));
    m_openSystemLightButton->setGeometry(lightLeft, buttonsTop, button, button);
    m_lightLabel->setGeometry(lightLeft, labelTop, button, qRound(Scale::pt(20)));
    m_cancelButton->setGeometry(cancelLeft, buttonsTop, button, button);
    m_cancelLabel->setGeometry(cancelLeft, labelTop, button, qRound(Scale::pt(20)));

    // Between the frame and the buttons, which leave about 80 points there.
    const int noteTop = frame.bottom() + qRound(Scale::pt(8));
    m_cameraNote->setGeometry(frame.x(), noteTop, side, qRound(Scale::pt(22)));
    // The picture button is two thirds of the frame's width, inset a sixth on each side. It starts
    // 28 points below the 22-point note, a 6-point gap.
    m_pictureButton->setGeometry(frame.x() + side / 6, noteTop + qRound(Scale::pt(28)), side * 2 / 3,
                                 qRound(Scale::pt(30)));
}

void ScanQrcodeViewController::placeLine()
{
    // Guards against a lineMoved arriving before buildUI has made the widgets.
    if (!m_line)
        return;
    // The line turns a fixed number of points below the frame's top, whatever the screen's scale.
    const QRect frame = m_sanFrameView->geometry();
    m_line->setGeometry(frame.x(), frame.y() + m_model->lineOffset(), frame.width(), 1);
    // Raised on each step so the line stays on top of its siblings.
    m_line->raise();
}

void ScanQrcodeViewController::showCameraNote()
{
    if (!m_cameraNote)
        return;
    // The note and the picture button appear together, and only while the model has a note.
    const bool shown = !m_model->cameraNote().isEmpty();
    m_cameraNote->setText(m_model->cameraNote());
    m_cameraNote->setVisible(shown);
    m_pictureButton->setVisible(shown);
}

void ScanQrcodeViewController::openSystemLightButtonClick()
{
    m_model->openSystemLightButtonClick();
    // Keeps the checkable button matched to the model's torch state rather than to its own
    // toggling.
    m_openSystemLightButton->setChecked(m_model->isTorchOn());
}

void ScanQrcodeViewController::cancelButtonClick()
{
    m_model->cancelButtonClick();
}

void ScanQrcodeViewController::readFromPicture()
{
    // Cancelled and too-large picks also arrive as a PickedPhoto; the model sorts them out.
    platform::PhotoPicker::pick(
        this, this, [this](const platform::PickedPhoto &picked) { m_model->readPicture(picked); });
}
