/*
 * Builds the world from the fixture files, routes every action to its handler through one static
 * table, and holds the helpers that read and change the signed-in player's wallet, current
 * character and joined games. answer() takes m_mutex and keeps it while the handler runs, so
 * handlers and the helpers they call run under that lock; runReports, runMode and smsCodeSentTo,
 * which are called from outside, lock for themselves. The wallet is the "Data" object of the
 * player's entry in m_statistics, found by the session's UserId.
 */
#include "TestServerState.h"

#include "TestServerCall.h"
#include "TestServerRows.h"

#include <QJsonArray>
#include <mutex>

using namespace serverRows;

TestServerState::TestServerState(const QHash<QString, QJsonValue> &fixtures, Log log) : m_log(std::move(log))
{
    // A missing fixture comes back as a null value, whose toObject is empty and whose objects()
    // list is empty, so that part of the world simply starts empty.
    const auto fixture = [&fixtures](const char *action) { return fixtures.value(QLatin1String(action)); };
    m_session = fixture("KX_Users/Login").toObject();
    const QJsonObject loginInfo = fixture("KX_Users/GetLoginInfoByUserId").toObject();
    m_user = loginInfo[QLatin1String("User")].toObject();
    m_schoolRun = loginInfo[QLatin1String("SchoolRun")].toObject();
    m_rewards = objects(fixture("KX_Users/GetRewardMsgLists"));
    const QJsonObject statistics = fixture("KX_User_Static/GetUserStaticByUserId").toObject();
    for (auto player = statistics.begin(); player != statistics.end(); ++player)
        m_statistics.insert(integer(player.key()), player.value().toObject());
    m_friends = objects(fixture("KX_User_Friends/GetFriendInfos"));
    m_runners = objects(fixture("KX_User_Friends/GetUserByLatLng"));
    m_persons = objects(fixture("KX_Persons/Get"));
    m_levels = objects(fixture("KX_Person_Levels/Get"));
    m_owned = objects(fixture("KX_User_Person/GetByUserId"));
    m_games = objects(fixture("KX_Games/SearchGames"));
    const QJsonObject rankings = fixture("KX_Games/GetGameRankingByGameId").toObject();
    for (auto game = rankings.begin(); game != rankings.end(); ++game)
        m_rankings.insert(integer(game.key()), objects(game.value()));
    const QJsonObject routes = fixture("KX_Games/GetGamePointsByGameId").toObject();
    for (auto game = routes.begin(); game != routes.end(); ++game)
        m_gamePoints.insert(integer(game.key()), objects(game.value()));
    m_orders = objects(fixture("KX_JiJie/GetJiJieByShengShiQu"));
    m_fields = objects(fixture("KX_Fields/GetFieldsByCity"));
    m_points = objects(fixture("KX_Points/Get"));
}

const QHash<QString, TestServerState::Handler> &TestServerState::handlers()
{
    // Built once on first use; the three EndRun actions share endRun, and
    // "KX_Runs/KX_Games/UpdateLastPoint" is a key with two slashes.
    static const QHash<QString, Handler> table{
        {"KX_Users/Login", &TestServerState::login},
        {"KX_Users/GetLoginInfoByUserId", &TestServerState::loginInfo},
        {"KX_Users/GetByUserId", &TestServerState::userById},
        {"KX_Users/UpdateUserInfo", &TestServerState::updateUserInfo},
        {"KX_Users/GetMobileVerify", &TestServerState::mobileVerify},
        {"KX_Users/UpdateMobile", &TestServerState::updateMobile},
        {"KX_Users/GetRewardMsgLists", &TestServerState::rewardMessages},
        {"KX_Users/GetTheReward", &TestServerState::claimReward},
        {"KX_User_Static/GetUserStaticByUserId", &TestServerState::statistics},
        {"KX_User_Static/BuyGold", &TestServerState::buyGold},
        {"KX_User_Static/BuyDiamond", &TestServerState::buyDiamond},
        {"KX_User_Static/BuyPower", &TestServerState::buyPower},
        {"KX_User_Friends/GetFriendInfos", &TestServerState::friendInfos},
        {"KX_User_Friends/GetUserByLatLng", &TestServerState::runners},
        {"KX_User_Friends/AddFriend", &TestServerState::addFriend},
        {"KX_User_Person/ShowPerson", &TestServerState::showPerson},
        {"KX_User_Person/BuyPerson", &TestServerState::buyPerson},
        {"KX_User_Person/UpgradePerson", &TestServerState::upgradePerson},
        {"KX_User_Person/SelectPerson", &TestServerState::selectPerson},
        {"KX_User_Person/GetByUserId", &TestServerState::ownedPersons},
        {"KX_User_Person/GetUserPersonByUserId", &TestServerState::ownedPerson},
        {"KX_Person_Levels/Get", &TestServerState::personLevels},
        {"KX_Games/AddGame", &TestServerState::addGame},
        {"KX_Games/EditGame", &TestServerState::editGame},
        {"KX_Games/SetGameStation", &TestServerState::setGameStation},
        {"KX_Games/MyJoinedGames", &TestServerState::joinedGames},
        {"KX_Games/MyCreatedGames", &TestServerState::createdGames},
        {"KX_Games/SearchGames", &TestServerState::searchGames},
        {"KX_Games/JoinGame", &TestServerState::joinGame},
        {"KX_Games/GetGameInfoByGameId", &TestServerState::gameInfo},
        {"KX_Games/GetGameRankingByGameId", &TestServerState::gameRanking},
        {"KX_Games/RefreshFinalRanking", &TestServerState::refreshRanking},
        {"KX_Games/GetGamePointsByGameId", &TestServerState::gamePoints},
        {"KX_Games/AddGamePoints", &TestServerState::addGamePoint},
        {"KX_JiJie/AddJiJie", &TestServerState::addOrder},
        {"KX_JiJie/GetJiJieByShengShiQu", &TestServerState::ordersByRegion},
        {"KX_JiJie/GetJiJieByLatLng", &TestServerState::ordersInBox},
        {"KX_JiJie/GetJiJieByIIDD", &TestServerState::orderById},
        {"KX_Fields/GetFieldsByCity", &TestServerState::fieldsByCity},
        {"KX_Fields/GetFieldsByLngLat", &TestServerState::fieldsNear},
        {"KX_Points/Get", &TestServerState::fieldPoints},
        {"KX_YuePao/AddYuePao", &TestServerState::addTogetherRun},
        {"KX_Runs/StartRun", &TestServerState::startRun},
        {"KX_Runs/startRunForSchool", &TestServerState::startSchoolRun},
        {"KX_Runs/KX_Games/UpdateLastPoint", &TestServerState::raceProgress},
        {"KX_User_Static/ReduceDiamonds", &TestServerState::reduceDiamonds},
        {"KX_Runs/EndRun", &TestServerState::endRun},
        {"KX_Runs/EndRunForSchool", &TestServerState::endRun},
        {"KX_Runs/EndRunForYuePao", &TestServerState::endRun},
        {"KX_Games/FinishGame", &TestServerState::finishGame},
    };
    return table;
}

bool TestServerState::handles(const QString &action) const
{
    return handlers().contains(action);
}

TestServerState::Answer TestServerState::answer(const QString &action, const FakeServer::Request &request)
{
    const Handler handler = handlers().value(action);
    // An action with no entry in the table gets a null member pointer from value().
    if (!handler)
        return refused(QStringLiteral("unknown action"));
    // "/api/<token>/<Controller>/<Action>/<value>"; a two-part action has no value.
    const QStringList segments = request.pathSegments();
    // A two-part action such as "KX_Runs/KX_Games/UpdateLastPoint" has two slashes; its segment at
    // index 5 is the last part of the action, so it gets no value.
    const bool twoPartAction = action.count(QLatin1Char('/')) == 2;
    const Call call{request, segments.size() > 5 && !twoPartAction ? segments[5] : QString()};
    // The lock is held for the whole handler, so calls from several server threads change the
    // world one at a time.
    std::lock_guard lock(m_mutex);
    return (this->*handler)(call);
}

QString TestServerState::runMode(const QString &runId)
{
    std::lock_guard lock(m_mutex);
    return m_runModes.value(runId);
}

// The signed-in player's wallet and characters

qint64 TestServerState::me() const
{
    // Reads 0 when the Login fixture has no UserId.
    return m_session[QLatin1String("UserId")].toInteger();
}

QJsonObject TestServerState::myWallet() const
{
    // An unknown player reads as an empty wallet, so every balance in it reads as 0.
    return m_statistics.value(me())[QLatin1String("Data")].toObject();
}

void TestServerState::setMyWallet(const QJsonObject &wallet)
{
    // operator[] creates the player's statistics entry if there is none yet.
    m_statistics[me()][QLatin1String("Data")] = wallet;
}

void TestServerState::addToWallet(const QString &key, qint64 amount)
{
    QJsonObject wallet = myWallet();
    // A missing balance counts as 0 before the amount is added; a negative amount takes money out.
    wallet[key] = wallet[key].toInteger() + amount;
    setMyWallet(wallet);
}

bool TestServerState::pay(const QString &currency, qint64 price, Answer *refusal)
{
    // Example: 50 diamonds against a price of 80 is refused and nothing changes. Gold coins get
    // their own message, and any other currency gets the diamonds message.
    if (myWallet().value(currency).toInteger() < price) {
        *refusal = refused(currency == QLatin1String("GoldCoins") ? QStringLiteral("金币不足")
                                                                  : QStringLiteral("钻石不足"));
        return false;
    }
    addToWallet(currency, -price);
    return true;
}

QJsonObject TestServerState::startReply(const QJsonArray &points, const QString &mode)
{
    // Run ids count up from 9001, the first run getting "9001"; the mode is stored so runMode can
    // name it later.
    const QString runId = QString::number(m_nextRunId++);
    m_runModes.insert(runId, mode);
    return {{"RunId", runId},
            {"Routes", ""},
            {"StartTime", now()},
            {"Points", points},
            {"Powers", myWallet()[QLatin1String("Powers")]}};
}

QJsonObject TestServerState::purchaseReply() const
{
    const QJsonObject wallet = myWallet();
    // The same balances under the names a purchase reply uses: Gold, Diamond and Power.
    return {{"Gold", wallet[QLatin1String("GoldCoins")]},
            {"Diamond", wallet[QLatin1String("Diamonds")]},
            {"Power", wallet[QLatin1String("Powers")]}};
}

QJsonObject TestServerState::personReply(const QJsonObject &levelRow) const
{
    const QJsonObject wallet = myWallet();
    // A copy of the level row with the player's current gold and diamonds added.
    QJsonObject reply = levelRow;
    reply[QLatin1String("GoldCoins")] = wallet[QLatin1String("GoldCoins")];
    reply[QLatin1String("Diamonds")] = wallet[QLatin1String("Diamonds")];
    return reply;
}

QJsonObject TestServerState::levelRow(qint64 personId, qint64 level) const
{
    // The first row with that character and level; an empty object when none matches.
    for (const QJsonObject &row : m_levels) {
        if (row[QLatin1String("PersonId")].toInteger() == personId &&
            row[QLatin1String("Levels")].toInteger() == level)
            return row;
    }
    return {};
}

void TestServerState::makeCurrentPerson(const QJsonObject &levelRow)
{
    QJsonObject wallet = myWallet();
    wallet[QLatin1String("LastPersonId")] = levelRow[QLatin1String("PersonId")];
    wallet[QLatin1String("LastPersonLevels")] = levelRow[QLatin1String("Levels")];
    wallet[QLatin1String("LastPersonLifeValue")] = levelRow[QLatin1String("LifeValue")];
    wallet[QLatin1String("LastPersonLenValue")] = levelRow[QLatin1String("LenValue")];
    setMyWallet(wallet);
    // The player's own row of the friends ranking runs with the same character.
    const qsizetype own = indexOf(m_friends, "UserID", me());
    if (own >= 0) {
        m_friends[own][QLatin1String("PersonId")] = levelRow[QLatin1String("PersonId")];
        m_friends[own][QLatin1String("PersonLevel")] = levelRow[QLatin1String("Levels")];
    }
}

bool TestServerState::hasJoined(qint64 gameId) const
{
    // value() leaves m_rankings as it is for an unknown game, which counts as not joined.
    return indexOf(m_rankings.value(gameId), "UserId", me()) >= 0;
}
