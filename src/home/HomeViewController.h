#pragma once

#include "model/FriendInfo.h"
#include "model/ShopCatalogue.h"
#include "model/User.h"
#include "model/UserStatic.h"
#include "platform/ui/Screen.h"

#include <QList>
#include <QMetaObject>
#include <QVariantMap>

class AppServices;
class HomeTableViewCell;
class ServerReply;
class QLabel;
class QPushButton;
class QScrollArea;

namespace platform {
class ImageView;
class LocationService;
class LoopSpinner;
} // namespace platform

// The main menu, the player's hub after login and the root of the navigation stack. It loads the login
// information once (friends ranking, user, school-run rules) and the wallet every time it comes on screen, so
// the screens that spend or earn need only pop back to it. It opens the run set-up, the shops, the character
// screen, the profile, the reward messages, the QR scanner and another player's information.
//
// The screens it opens get their values before the push: the distance choice through its setters, every other
// screen through Qt properties named as that screen's values ("userInfo", "bigArr", ...), set on whatever the
// storyboard makes under the screen's identifier. A screen that is not registered yet is logged and not
// pushed.
class HomeViewController : public platform::Screen
{
    Q_OBJECT

public:
    explicit HomeViewController(AppServices &services, QWidget *parent = nullptr);

    // What the three shops sell, in the order gold, diamonds, stamina.
    static ShopCatalogue shopCatalogue();

    // Set by another player's information screen before it pops back: the reloaded friends list, and that
    // the table must be reloaded at every appearance from now on.
    void setUserFriendsArr(const QList<FriendInfoRef> &friends);
    QList<FriendInfoRef> userFriendsArr() const { return m_userFriendsArr; }
    void setIsAddFriend(bool isAddFriend) { m_isAddFriend = isAddFriend; }
    bool isAddFriend() const { return m_isAddFriend; }

    UserRef user() const { return m_user; }
    UserStaticRef userStatic() const { return m_userStatic; }
    ShopEntry goldShopArr() const { return m_goldShopArr; }
    ShopEntry diamondShopArr() const { return m_diamondShopArr; }
    ShopEntry powerShopArr() const { return m_powerShopArr; }
    ShopCatalogue bigArr() const { return m_bigArr; }

    // Button actions; the tag of `sender` tells the buttons of one action apart.
    void startButtonClick();
    void addGoldBtnClick(QWidget *sender);
    void theFourBtnClick(QWidget *sender);
    void userInfoBtnClick();
    void selectPersonButtonClick();
    void toGetRewardButtonClick();
    // A tap on ranking row `row`: another player's information, once that player's statistics arrived.
    void didSelectRow(int row);

    // The ranking rows on screen, one per friend.
    QList<HomeTableViewCell *> cells() const { return m_cells; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    QPushButton *addButton(QWidget *parent, const char *outlet, const QString &text, int tag = 0);
    void getFontWithScale();
    void addTheProgressView();
    void addRewardView();
    void dismissProgressView();

    void getLoginInfo();
    void takeLoginInfo(const ServerReply &reply);
    void fillSchoolRun(const QJsonValue &schoolRun);
    void updateUserStatic();
    void takeUserStatic(const ServerReply &reply);
    void updateFriendPerson();
    void showUser();

    void reloadData();
    // Rows one under the other, as wide as the table.
    void layoutRows();
    void reloadRow(int row);
    void fillCell(HomeTableViewCell *cell, int row) const;

    // Whether the menu may push now: it is the top screen and no push or pop is under way, so a second tap
    // while the first one's screen slides in opens nothing.
    bool canPush() const;
    // Makes the screen, sets the values as its properties and pushes it; returns whether it was pushed.
    bool pushScreen(const QString &identifier, const QVariantMap &values);

    AppServices &m_services;
    QList<FriendInfoRef> m_userFriendsArr;
    bool m_isAddFriend = false;
    UserRef m_user;
    UserStaticRef m_userStatic;
    ShopEntry m_goldShopArr;
    ShopEntry m_diamondShopArr;
    ShopEntry m_powerShopArr;
    ShopCatalogue m_bigArr;
    // Only the latest row tap may open a screen; replies to earlier taps are ignored.
    int m_friendRequestSerial = 0;

    QMetaObject::Connection m_headingObservation;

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
