#pragma once

#include "games/SettingStatusModel.h"
#include "platform/ui/Screen.h"

#include <QImage>
#include <QList>

class GameStepsView;
class QLabel;

namespace platform {
class ImageButton;
class ImageView;
class ScreenSpinner;
} // namespace platform

// The wizard's status step over its SettingStatusModel: the back button and the title, the game's join QR
// code turned a quarter turn on a button that shows it large (with its title), five rows of the game's
// summary, the status and ranking buttons, and the step bar with this step selected. It re-renders whenever
// the wizard's game changes; the model's loading shows as the spinner in the middle of the screen.
class SettingStatusViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit SettingStatusViewController(SettingStatusModel *model, QWidget *parent = nullptr);

    const SettingStatusModel &model() const { return *m_model; }

    void nextStepButtonClick();
    void previousButtonClick();
    void backButtonClick();
    void showQRCodeImageViewBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showLoading(bool loading) override;

private:
    void connectModel();
    void buildViews();
    platform::ImageButton *addButton(const char *outlet, const QString &image, const QString &title,
                                     int fontSize);
    void placeViews();
    void showGame();
    void showQrCode();
    void showStatusButton();

    SettingStatusModel *m_model;

    platform::ImageButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageButton *m_qrCodeButton = nullptr;
    platform::ImageView *m_qrCodeView = nullptr;
    // The code shown, kept for the overlay; null without one.
    QImage m_qrcodeImage;
    QString m_qrLink;
    QList<QLabel *> m_rows;
    QList<platform::ImageView *> m_rowLines;
    platform::ImageButton *m_nextStepButton = nullptr;
    platform::ImageButton *m_previousButton = nullptr;
    GameStepsView *m_stepsView = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
