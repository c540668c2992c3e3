#pragma once

#include "model/RunSetup.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

class CombineTableViewCell;
class QLabel;
class TokenManage;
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
    // From the distance choice. The friends list may hold the player's own row; the distance may be none.
    CombinePowerViewController(const RunSetup &setup, TokenManage &session, QWidget *parent = nullptr);

    QList<FriendInfoRef> userFriendInfoArray() const { return m_setup.friends; }
    UserStaticRef userInfo() const { return m_setup.userStatic; }
    ShopCatalogue bigArray() const { return m_setup.catalogue; }
    // The chosen distance in metres.
    QJsonValue Level_Length() const { return m_setup.Level_Length; }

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

    RunSetup m_setup;
    TokenManage &m_session;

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
