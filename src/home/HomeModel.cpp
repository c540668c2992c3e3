#include "home/HomeModel.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/location/LocationService.h"
#include "services/RunReporter.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

#include <utility>

namespace {

const QString homeLoadFailed = QStringLiteral("加载失败");
// The tag of the "加载失败" prompt, so that a second failure replaces the first.
constexpr int loadFailedTag = 1;

} // namespace

HomeModel::HomeModel(const HttpRequest &server, TokenManage &session, PlayerState &player,
                     const PlayerRefresh &refresh, platform::LocationService &location,
                     RunReporter &runReporter, QObject *parent)
    : ScreenModel(parent), m_server(server), m_session(session), m_player(player), m_refresh(refresh),
      m_location(location), m_runReporter(runReporter)
{
    connectPlayer();
}

void HomeModel::connectPlayer()
{
    // Covered, the menu asks for the wallet when it next appears anyway.
    connect(&m_player, &PlayerState::walletRefreshNeeded, this, [this] {
        if (m_onScreen)
            updateUserStatic();
    });
    connect(&m_runReporter, &RunReporter::delivered, this, &HomeModel::runDelivered);
    connect(&m_player, &PlayerState::friendsChanged, this, &HomeModel::friendsChanged);
    connect(&m_player, &PlayerState::friendChanged, this, &HomeModel::friendChanged);
    connect(&m_player, &PlayerState::userChanged, this, &HomeModel::userChanged);
    connect(&m_player, &PlayerState::walletChanged, this, &HomeModel::userStaticChanged);
}

QList<FriendInfoRef> HomeModel::userFriendsArr() const
{
    return m_player.friends();
}

UserRef HomeModel::user() const
{
    return m_player.user();
}

UserStaticRef HomeModel::userStatic() const
{
    return m_player.wallet();
}

ShopCatalogue HomeModel::shopCatalogue()
{
    // Amounts and prices side by side; every row of a shop shows that shop's picture.
    const auto entry = [](const QList<std::pair<QString, QString>> &offers, const QString &picture) {
        ShopEntry items;
        for (const auto &[amount, price] : offers)
            items.append({.amount = amount, .price = price, .picture = picture});
        return items;
    };
    return {
        entry({{"+1000", "10"},
               {"+2000", "18"},
               {"+5000", "45"},
               {"+10000", "88"},
               {"+50000", "430"},
               {"+100000", "830"}},
              QStringLiteral("golds.png")),
        entry({{"+50", "5"},
               {"+100", "9"},
               {"+200", "18"},
               {"+500", "45"},
               {"+1000", "88"},
               {"+5000", "430"},
               {"+10000", "830"}},
              QStringLiteral("diamonds.png")),
        entry({{"+5", "10"}, {"+10", "20"}, {"+15", "30"}, {"+20", "40"}, {"+25", "50"}},
              QStringLiteral("car_life.png")),
    };
}

void HomeModel::load()
{
    // Started here so the receiver has settled on a position by the time a run starts. The menu listens to
    // the headings while it is first shown and, as with fixes, makes no use of them.
    m_headingObservation =
        connect(&m_location, &platform::LocationService::headingUpdated, this, [](const auto &) {});
    m_location.start();
    getLoginInfo();
}

void HomeModel::appeared()
{
    m_onScreen = true;
    updateUserStatic();
    askForLoginInfoIfMissing();
    showWaitingRuns();
    m_runReporter.sendWaiting();
}

void HomeModel::appBecameActive()
{
    askForLoginInfoIfMissing();
    if (!userStatic())
        updateUserStatic();
}

void HomeModel::disappeared()
{
    m_onScreen = false;
    // The service keeps running for the run screen; the menu stops listening for good.
    disconnect(m_headingObservation);
}

void HomeModel::tellLoadFailed()
{
    emit promptWithdrawn(loadFailedTag);
    tell({}, homeLoadFailed, platform::Prompt::Closing::Cancel, loadFailedTag);
}

// Runs waiting to be sent

QString HomeModel::waitingRunsText() const
{
    return m_waitingRuns.isEmpty() ? QString()
                                   : QStringLiteral("%1条跑步记录待上传").arg(m_waitingRuns.size());
}

void HomeModel::showWaitingRuns()
{
    const QStringList waiting = m_runReporter.waitingKeys();
    if (waiting == m_waitingRuns)
        return;
    m_waitingRuns = waiting;
    emit waitingRunsChanged();
}

void HomeModel::runDelivered(const QString &key)
{
    if (!m_waitingRuns.contains(key))
        return;
    emit info(QStringLiteral("跑步记录已上传"));
    showWaitingRuns();
}

// Login information and wallet

void HomeModel::updateLoading()
{
    // The menu waits for what it cannot show without: the login information, and a first wallet. A newer
    // wallet while one is shown is no wait.
    setLoading(m_loginInfoRequest.isPending() || (!userStatic() && m_walletRequest.isPending()));
}

void HomeModel::askForLoginInfoIfMissing()
{
    if (!m_loginInfoLoaded && !m_loginInfoRequest.isPending())
        getLoginInfo();
}

void HomeModel::getLoginInfo()
{
    QObject *context = m_loginInfoRequest.start();
    updateLoading();
    m_refresh.readLoginInfo(context, [this, context](const PlayerRefresh::LoginInfoOutcome &read) {
        m_loginInfoRequest.finish(context);
        updateLoading();
        if (read.outcome == PlayerRefresh::Outcome::NoReply)
            tellLoadFailed();
        else if (read.outcome == PlayerRefresh::Outcome::Read)
            takeLoginInfo();
    });
}

void HomeModel::takeLoginInfo()
{
    m_loginInfoLoaded = true;
    // The wallet may have answered first; the player's own row still shows its latest character.
    updateFriendPerson();
}

void HomeModel::updateUserStatic()
{
    QObject *context = m_walletRequest.start();
    updateLoading();
    m_refresh.readWallet(context, [this, context](PlayerRefresh::Outcome read) {
        m_walletRequest.finish(context);
        updateLoading();
        if (read == PlayerRefresh::Outcome::Read)
            updateFriendPerson();
        // A failure while a wallet is shown goes unsaid: the wallet shown and the start keep the previous
        // one. Without one the menu is empty, and the player is told.
        if (read == PlayerRefresh::Outcome::NoReply && !userStatic())
            tellLoadFailed();
    });
}

void HomeModel::updateFriendPerson()
{
    const UserStaticRef wallet = userStatic();
    if (!wallet)
        return;
    const qint64 me = ServerValue::toInteger(m_session.getUserId());
    const QList<FriendInfoRef> friends = userFriendsArr();
    for (int row = 0; row < friends.size(); ++row) {
        if (friends.at(row)->UserID() != me)
            continue;
        m_player.editFriend(row, [&wallet](FriendInfo &own) {
            own.setPersonId(wallet->value(QStringLiteral("LastPersonId")));
        });
    }
}

// The player's actions

void HomeModel::start()
{
    const UserStaticRef wallet = userStatic();
    askForLoginInfoIfMissing();
    if (!wallet) {
        // No wallet has arrived: its request failed or is still on its way. That is no lack of stamina: the
        // menu asks again and waits, and a failure is told.
        if (!m_walletRequest.isPending())
            updateUserStatic();
        return;
    }
    if (wallet->Powers() < 1) {
        tell({}, QStringLiteral("体力不足请购买"), platform::Prompt::Closing::Cancel);
        return;
    }
    emit openDistanceChoice({.catalogue = m_bigArr});
}

void HomeModel::addToWallet(shop::EntryIndex entry)
{
    emit openShop(entry, {.bigArr = m_bigArr, .shopArr = m_bigArr.at(entry)});
}

void HomeModel::scan()
{
    emit openScanner({});
}

void HomeModel::showProfile()
{
    emit openProfile({});
}

void HomeModel::selectCharacter()
{
    const UserStaticRef wallet = userStatic();
    const QString personId =
        wallet ? ServerValue::toText(wallet->value(QStringLiteral("LastPersonId"))) : QString();
    emit openCharacterScreen({.bigArr = m_bigArr, .personId = personId});
}

void HomeModel::getReward()
{
    if (m_player.rewardCount() > 0)
        emit openRewardMessages();
}

void HomeModel::togetherRun()
{
    emit openTogetherRunHub();
}

void HomeModel::selectFriend(int row)
{
    const QList<FriendInfoRef> friends = userFriendsArr();
    if (row < 0 || row >= friends.size())
        return;
    const FriendInfoRef friendInfo = friends.at(row);
    const QString userId = QString::number(friendInfo->UserID());
    QObject *context = m_friendRequest.start();
    m_server.userStatic().getUserStaticInfoRequestWithUserId(
        context, userId, [this, context, friendInfo, userId](const ServerReply &reply) {
            const UserStaticRef statistics = UserStatic::fromData(reply.data());
            if (!m_friendRequest.finish(context) || !statistics)
                return;
            emit openPlayerCard({.headImgURL = friendInfo->HeadImgUrl(),
                                 .nickName = friendInfo->NickName(),
                                 .sex = friendInfo->Sex(),
                                 .userID = userId,
                                 // Friends are not offered the add button.
                                 .addbtnHidden = true,
                                 .userStatic = statistics});
        });
}
