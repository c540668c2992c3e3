#pragma once

#include "model/FriendInfo.h"
#include "model/ShopCatalogue.h"
#include "model/UserStatic.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

class CombineTableViewCell;
class QLabel;
class QListWidget;

namespace platform {
class ImageButton;
}

// The last step of setting up a free run: the player may pick a friend whose power joins the run (the
// friend's id goes with the start of the run and a tenth of the friend's life is added to the player's),
// then starts the run. The wallet is shown, and the three shops are a tap away.
//
// The shops receive this screen's wallet and catalogue as the properties "userInfo" (UserStaticRef) and
// "bigArr" (ShopCatalogue) before they are pushed.
class CombinePowerViewController : public platform::Screen
{
    Q_OBJECT

public:
    explicit CombinePowerViewController(QWidget *parent = nullptr);

    // Set by the distance choice before the push. The friends list may hold the player's own row.
    void setUserFriendInfoArray(QList<FriendInfoRef> friends) { m_userFriendInfoArray = std::move(friends); }
    QList<FriendInfoRef> userFriendInfoArray() const { return m_userFriendInfoArray; }
    void setUserInfo(UserStaticRef userInfo) { m_userInfo = std::move(userInfo); }
    UserStaticRef userInfo() const { return m_userInfo; }
    void setBigArray(ShopCatalogue catalogue) { m_bigArray = std::move(catalogue); }
    ShopCatalogue bigArray() const { return m_bigArray; }
    // The chosen distance in metres; none until set.
    void setLevel_Length(const QJsonValue &metres) { m_Level_Length = metres; }
    QJsonValue Level_Length() const { return m_Level_Length; }

    // The friends to choose from: the list received without the player's own row, in the same order.
    QList<FriendInfoRef> shownFriends() const { return m_shownFriends; }
    // "%ld" of the row tapped last; empty before any.
    QString currentIndex() const { return m_currentIndex; }
    // The chosen friend's id and the life the friend adds; none until a row is tapped.
    QJsonValue fUserId() const { return m_fUserId; }
    QJsonValue addLife() const { return m_addLife; }

    // The life a friend of that power adds to a run: a tenth of it, fractions dropped, never below 0.
    static qint64 lifeAddedBy(const FriendInfo &friendInfo);

    // The run data the run screen gets: the mode, the distance and, with a friend chosen, the friend and
    // the extra life; a key without a value is left out.
    QJsonObject gameData() const;

    // Row tap: that friend's power joins the run.
    void chooseFriendAtRow(int row);
    void startRunningBtnClick();
    void backToHomeBtnClick();
    void goGoldShopBtnClick();
    void goDiamondsBtnClick();
    void toPowerShopBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void getFontWithScale();
    void buildShownList();
    void fillRow(CombineTableViewCell *cell, const FriendInfo &friendInfo) const;
    void openShop(const QString &identifier);
    bool pushUnderWay() const;

    QList<FriendInfoRef> m_userFriendInfoArray;
    UserStaticRef m_userInfo;
    ShopCatalogue m_bigArray;
    QJsonValue m_Level_Length;

    QList<FriendInfoRef> m_shownFriends;
    QString m_currentIndex;
    QJsonValue m_fUserId;
    QJsonValue m_addLife;

    QWidget *m_background = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    QWidget *m_walletBar = nullptr;
    QLabel *m_goldLabel = nullptr;
    QLabel *m_diamondLabel = nullptr;
    QLabel *m_staminaLabel = nullptr;
    QLabel *m_friendCombineLabel = nullptr;
    QListWidget *m_tableView = nullptr;
    platform::ImageButton *m_startBtn = nullptr;
};
