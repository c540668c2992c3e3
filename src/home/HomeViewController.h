#pragma once

#include "model/FriendInfo.h"
#include "platform/ui/Screen.h"

#include <QList>

class HomeModel;
class HomeTableViewCell;
class QLabel;
class QPushButton;

namespace platform {
class ImageView;
class ScreenSpinner;
class RowList;
class WalletBar;
} // namespace platform

// The main menu, the player's hub after login and the root of the navigation stack: a view over a HomeModel,
// which loads the login information once and the wallet every time the menu comes on screen. It shows the
// wallet, the player, the character and the friends ranking as the player's state holds them, again whenever
// any screen changes that state, and opens the screens the model names through the storyboard, with their
// values: the run set-up, the together-run hub, the shops, the character screen, the profile, the reward
// messages, the QR scanner and another player's card. A screen that is not registered is logged and not
// pushed.
class HomeViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit HomeViewController(HomeModel *model, QWidget *parent = nullptr);

    HomeModel *model() const { return m_model; }

    // Button actions; the tag of `sender` tells the buttons of one action apart.
    void startButtonClick();
    void addGoldBtnClick(QWidget *sender);
    void theFourBtnClick(QWidget *sender);
    void userInfoBtnClick();
    void selectPersonButtonClick();
    void toGetRewardButtonClick();
    // A tap on ranking row `row`.
    void didSelectRow(int row);

    // The ranking rows on screen, one per friend.
    QList<HomeTableViewCell *> cells() const;

protected:
    // The spinner in the middle of the menu.
    void showLoading(bool loading) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void placeViews();
    QPushButton *addButton(QWidget *parent, const char *outlet, const QString &text, int tag = 0);
    void getFontWithScale();
    void addTheProgressView();
    void addRewardView();

    void showUser();
    void showUserStatic();
    void showWaitingRuns();

    void reloadData();
    void reloadRow(int row);
    void fillCell(HomeTableViewCell *cell, int row) const;

    HomeModel *m_model;

    platform::WalletBar *m_walletBar = nullptr;
    QPushButton *m_userInfoBtn = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QPushButton *m_scanBtn = nullptr;
    QPushButton *m_togetherRun = nullptr;
    QList<QPushButton *> m_hiddenButtons;
    QWidget *m_middleView = nullptr;
    platform::ImageView *m_personImageView = nullptr;
    QPushButton *m_selectPersonButton = nullptr;
    QPushButton *m_rewardButton = nullptr;
    QLabel *m_rankingTitle = nullptr;
    QLabel *m_waitingRunsLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    QPushButton *m_startButton = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
    QSize m_placedSize;
};
