#pragma once

#include "model/CharacterSetup.h"
#include "model/FriendInfo.h"
#include "model/PlayerCard.h"
#include "model/ProfileSetup.h"
#include "model/QrScanSetup.h"
#include "model/RunSetup.h"
#include "model/ShopArguments.h"
#include "model/ShopCatalogue.h"
#include "model/User.h"
#include "model/UserStatic.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class RunReporter;
class TokenManage;

namespace platform {
class LocationService;
} // namespace platform

// The main menu's rules, apart from its widgets. At load it asks for the login information (the friends
// ranking, the user, the school-run rules, read by PlayerRefresh) and starts the location service for the run
// screen; at every appearance it asks for the wallet and has the waiting run reports sent, and keeps the
// player's own ranking row on the character of the latest wallet. It waits (loading) for the login
// information and a first wallet; what failed to load ("加载失败") is asked for again when the menu next
// appears, when the app becomes active and when the player taps start. The player's taps become the screen to
// open next, with its values, or a message to show.
//
// The signed-in player's runs whose reports wait to be sent are counted on the menu; one the server accepts
// is told ("跑步记录已上传"), and the wallet, which the run's coins changed, is asked for again (at once
// while the menu is on screen, else when it appears).
//
// What it learns of the player goes into the PlayerState, and what it shows of the player comes from there:
// the changed signals below repeat the PlayerState's, so a change made by any screen shows on the menu.
//
// It sends its requests with itself as their context, so a reply that comes after the menu is gone does
// nothing. It never knows which screens exist: the menu's view opens them.
class HomeModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    HomeModel(const HttpRequest &server, TokenManage &session, PlayerState &player,
              const PlayerRefresh &refresh, platform::LocationService &location, RunReporter &runReporter,
              QObject *parent = nullptr);

    // What the three shops sell, in the order gold, diamonds, stamina.
    static ShopCatalogue shopCatalogue();

    // The player's friends ranking, user and wallet (see PlayerState).
    QList<FriendInfoRef> userFriendsArr() const;
    UserRef user() const;
    UserStaticRef userStatic() const;
    ShopCatalogue bigArr() const { return m_bigArr; }

    // The menu's view was loaded: once per menu.
    void load();
    // The menu came on screen.
    void appeared();
    // The menu left the screen; the location service keeps running for the run screen.
    void disappeared();
    // The app came back to the foreground.
    void appBecameActive();

    // "1条跑步记录待上传" while reports wait to be sent; empty when none does.
    QString waitingRunsText() const;

    // The player's actions.
    void start();
    void addToWallet(shop::EntryIndex entry);
    void scan();
    void showProfile();
    void selectCharacter();
    void getReward();
    void togetherRun();
    // A tap on ranking row `row`: that friend's card once their statistics arrived. Only the latest tap
    // opens one.
    void selectFriend(int row);

signals:
    // The whole ranking is to be shown afresh.
    void friendsChanged();
    // Ranking row `row` changed in place.
    void friendChanged(int row);
    void userChanged();
    void userStaticChanged();
    void waitingRunsChanged();

    void openDistanceChoice(const RunSetup &setup);
    void openShop(shop::EntryIndex entry, const ShopArguments &arguments);
    void openScanner(const QrScanSetup &setup);
    void openProfile(const ProfileSetup &setup);
    void openCharacterScreen(const CharacterSetup &setup);
    void openRewardMessages();
    void openTogetherRunHub();
    void openPlayerCard(const PlayerCard &card);

private:
    // "加载失败", once on screen however many requests failed.
    void tellLoadFailed();
    void updateLoading();
    void askForLoginInfoIfMissing();
    void getLoginInfo();
    void connectPlayer();
    void takeLoginInfo();
    void updateUserStatic();
    void updateFriendPerson();
    void showWaitingRuns();
    void runDelivered(const QString &key);

    const HttpRequest &m_server;
    TokenManage &m_session;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    platform::LocationService &m_location;
    RunReporter &m_runReporter;
    QMetaObject::Connection m_headingObservation;

    const ShopCatalogue m_bigArr = shopCatalogue();
    bool m_loginInfoLoaded = false;
    bool m_onScreen = false;
    platform::LatestRequest m_loginInfoRequest;
    platform::LatestRequest m_walletRequest;
    // Only the latest row tap may open a card.
    platform::LatestRequest m_friendRequest;
    // The reports the menu counted as waiting.
    QStringList m_waitingRuns;
};
