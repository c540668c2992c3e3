#pragma once

#include "model/FriendInfo.h"
#include "platform/ui/Screen.h"

#include <QList>

class HomeModel;
class HomeTableViewCell;
class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class ImageView;
class LoopSpinner;
} // namespace platform

// The main menu, the player's hub after login and the root of the navigation stack: a view over a HomeModel,
// which loads the login information once and the wallet every time the menu comes on screen, so the screens
// that spend or earn need only pop back to it. It shows the wallet, the player, the character and the friends
// ranking, and opens the screens the model names through the storyboard, with their values: the run set-up,
// the shops, the character screen, the profile, the reward messages, the QR scanner and another player's
// card. A screen that is not registered is logged and not pushed.
class HomeViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit HomeViewController(HomeModel *model, QWidget *parent = nullptr);

    HomeModel *model() const { return m_model; }

    // Set by another player's information screen before it pops back (see HomeModel).
    void setUserFriendsArr(const QList<FriendInfoRef> &friends);
    void setIsAddFriend(bool isAddFriend);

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
    QList<HomeTableViewCell *> cells() const { return m_cells; }

protected:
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
    void dismissProgressView();

    void showUser();
    void showUserStatic();
    void showAlert(const QString &message);

    void reloadData();
    // Rows one under the other, as wide as the table.
    void layoutRows();
    void reloadRow(int row);
    void fillCell(HomeTableViewCell *cell, int row) const;

    HomeModel *m_model;

    QWidget *m_walletBar = nullptr;
    QLabel *m_goldLabel = nullptr;
    QLabel *m_diamondLabel = nullptr;
    QLabel *m_powerLabel = nullptr;
    QList<platform::ImageView *> m_walletIcons;
    QList<QPushButton *> m_addButtons;
    QPushButton *m_userInfoBtn = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QPushButton *m_scanBtn = nullptr;
    QList<QPushButton *> m_hiddenButtons;
    QWidget *m_middleView = nullptr;
    platform::ImageView *m_personImageView = nullptr;
    QPushButton *m_selectPersonButton = nullptr;
    QPushButton *m_rewardButton = nullptr;
    QLabel *m_rankingTitle = nullptr;
    QScrollArea *m_tableView = nullptr;
    QWidget *m_tableContent = nullptr;
    QList<HomeTableViewCell *> m_cells;
    QPushButton *m_startButton = nullptr;
    platform::LoopSpinner *m_progressView = nullptr;
    QSize m_placedSize;
};
