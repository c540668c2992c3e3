#pragma once

#include "platform/ui/Screen.h"
#include "platform/ui/Theme.h"

#include <QList>

class FinishGameModel;
class ProgressGradientView;
class QLabel;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// The result of a finished run, shown over its FinishGameModel: the winner's spinning light or the loser's
// stamp, the score in digit images, coins and diamonds, the run's figures, the runner's head (and the
// friend's), the best score and level the server answers, and the buttons back to the menu, for another run
// and to share the screen to the WeChat timeline. The shared picture carries the share site's QR code in
// place of the buttons. While the run's report is under way the overlay says "Loading..."; a failed report
// asks the player, over this screen, to retry.
class FinishGameViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit FinishGameViewController(FinishGameModel *model, QWidget *parent = nullptr);

    const FinishGameModel *model() const { return m_model; }

    void back();
    void playAgain();
    void WXShare();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Figure
    {
        QWidget *cell;
        QLabel *value;
    };

    void buildViews();
    void buildHeader();
    void buildAmounts();
    void buildFigures();
    void buildLevel();
    void buildOptions();
    QWidget *amountPanel(const char *objectName, const char *labelName, const QString &icon, QLabel *&label);
    Figure figure(const char *objectName, const QString &icon, const QString &caption);
    static QLabel *plainLabel(const char *objectName, QWidget *parent, platform::Theme::Colour colour);
    platform::ImageButton *optionButton(const char *objectName, const QString &image, const QString &name);
    void placeViews();
    void render();
    void showBestAndLevel();

    FinishGameModel *m_model;

    platform::ImageView *m_winOrFailBg = nullptr;
    platform::ImageView *m_winFlash = nullptr;
    platform::ImageView *m_SBImage = nullptr;
    platform::ImageView *m_userHeadFrame = nullptr;
    platform::ImageView *m_userHead = nullptr;
    QWidget *m_UserHead2Layout = nullptr;
    platform::ImageView *m_userHead1 = nullptr;
    platform::ImageView *m_userAnd = nullptr;
    platform::ImageView *m_userHead2 = nullptr;
    platform::ImageView *m_ScoresIV = nullptr;
    QWidget *m_winGoldsLayout = nullptr;
    QLabel *m_winGolds = nullptr;
    QWidget *m_winDiamondsLayout = nullptr;
    QLabel *m_winDiamonds = nullptr;
    QWidget *m_figureCard = nullptr;
    QList<Figure> m_figures;
    QLabel *m_gameDistance = nullptr;
    QLabel *m_gameTimes = nullptr;
    QLabel *m_gameSpeedSecond = nullptr;
    QLabel *m_gameTimesForOneKm = nullptr;
    QLabel *m_gameCalorie = nullptr;
    QLabel *m_bestScores = nullptr;
    QLabel *m_userLevel = nullptr;
    ProgressGradientView *m_userLevelProgress = nullptr;
    platform::ImageView *m_qrCodeView = nullptr;
    QWidget *m_optionView = nullptr;
    platform::ImageButton *m_back = nullptr;
    platform::ImageButton *m_playAgain = nullptr;
    platform::ImageButton *m_WXShare = nullptr;
};
