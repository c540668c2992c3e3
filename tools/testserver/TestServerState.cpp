#include "TestServerState.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr qsizetype pageSize = 10;
// Every SMS this server "sends" carries this code.
const QString smsCode = QStringLiteral("1234");

// What the shops sell, in the form the app sends it: gold by its amount, stamina by its price.
const QHash<qint64, qint64> diamondsForGold{{1000, 10},  {2000, 18},   {5000, 45},
                                            {10000, 88}, {50000, 430}, {100000, 830}};
const QHash<qint64, qint64> staminaForDiamonds{{10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}};

// A number from a query value: a leading plus sign (the shops send "+1000") and surrounding blanks are
// allowed, and anything that is not a number reads as 0.
qint64 integer(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    return digits.toLongLong();
}

// Ids arrive as numbers or as texts, depending on the record.
qint64 idOf(const QJsonValue &value)
{
    return value.isString() ? integer(value.toString()) : value.toInteger();
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<QJsonObject> objects(const QJsonValue &array)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &row : array.toArray())
        rows.append(row.toObject());
    return rows;
}

QJsonArray array(const QList<QJsonObject> &rows)
{
    QJsonArray result;
    for (const QJsonObject &row : rows)
        result.append(row);
    return result;
}

QJsonArray page(const QList<QJsonObject> &rows, const QString &pageNumber)
{
    const qsizetype first = (std::max<qint64>(integer(pageNumber), 1) - 1) * pageSize;
    return array(rows.mid(std::min(first, rows.size()), pageSize));
}

QList<QJsonObject> filtered(const QList<QJsonObject> &rows,
                            const std::function<bool(const QJsonObject &)> &keep)
{
    QList<QJsonObject> result;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(result), keep);
    return result;
}

qsizetype indexOf(const QList<QJsonObject> &rows, const char *key, qint64 id)
{
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const QJsonObject &row) {
        return idOf(row[QLatin1String(key)]) == id;
    });
    return found == rows.cend() ? -1 : found - rows.cbegin();
}

qint64 nextId(const QList<QJsonObject> &rows, const char *key)
{
    qint64 highest = 0;
    for (const QJsonObject &row : rows)
        highest = std::max(highest, idOf(row[QLatin1String(key)]));
    return highest + 1;
}

// The runners filter's age bands: 1 is up to 10 years, 2 to 6 the decades after it, 6 open-ended.
bool inAgeBand(qint64 age, qint64 band)
{
    if (band < 1 || band > 6)
        return true;
    const qint64 lowest = band == 1 ? 0 : (band - 1) * 10 + 1;
    const qint64 highest = band == 6 ? std::numeric_limits<qint64>::max() : band * 10;
    return age >= lowest && age <= highest;
}

// Near enough for telling a few hundred metres from a kilometre.
double metresApart(double lat1, double lng1, double lat2, double lng2)
{
    static constexpr double metresPerDegree = 111320;
    const double north = (lat2 - lat1) * metresPerDegree;
    const double east = (lng2 - lng1) * metresPerDegree * std::cos(qDegreesToRadians((lat1 + lat2) / 2));
    return std::hypot(north, east);
}

TestServerState::Answer ok(const QJsonValue &data)
{
    return {true, data, QString()};
}

TestServerState::Answer refused(const QString &why)
{
    return {false, QJsonValue::Null, why};
}

} // namespace

struct TestServerState::Call
{
    const FakeServer::Request &request;
    QString pathValue;

    bool has(const char *key) const
    {
        return std::any_of(request.queryItems.cbegin(), request.queryItems.cend(),
                           [key](const auto &item) { return item.first == QLatin1String(key); });
    }
    QString text(const char *key) const { return request.queryValue(QString::fromLatin1(key)); }
    qint64 number(const char *key) const { return integer(text(key)); }
    bool sameOrUnasked(const char *key, const QJsonValue &value) const
    {
        return text(key).isEmpty() || text(key) == value.toString();
    }
    // Outside a box only when all four corners were sent as numbers.
    bool insideBox(const QJsonValue &lat, const QJsonValue &lng) const
    {
        bool valid[4] = {};
        const double minLat = text("minLat").toDouble(&valid[0]);
        const double minLng = text("minLng").toDouble(&valid[1]);
        const double maxLat = text("maxLat").toDouble(&valid[2]);
        const double maxLng = text("maxLng").toDouble(&valid[3]);
        if (!std::all_of(std::begin(valid), std::end(valid), [](bool v) { return v; }))
            return true;
        const double latitude = lat.isString() ? lat.toString().toDouble() : lat.toDouble();
        const double longitude = lng.isString() ? lng.toString().toDouble() : lng.toDouble();
        return latitude >= minLat && latitude <= maxLat && longitude >= minLng && longitude <= maxLng;
    }
};

TestServerState::TestServerState(const QHash<QString, QJsonValue> &fixtures, Log log) : m_log(std::move(log))
{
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
    if (!handler)
        return refused(QStringLiteral("unknown action"));
    // "/api/<token>/<Controller>/<Action>/<value>"; a two-part action has no value.
    const QStringList segments = request.pathSegments();
    const bool twoPartAction = action.count(QLatin1Char('/')) == 2;
    const Call call{request, segments.size() > 5 && !twoPartAction ? segments[5] : QString()};
    std::lock_guard lock(m_mutex);
    return (this->*handler)(call);
}

QString TestServerState::runMode(const QString &runId)
{
    std::lock_guard lock(m_mutex);
    return m_runModes.value(runId);
}

QString TestServerState::smsCodeSentTo(const QString &mobile)
{
    std::lock_guard lock(m_mutex);
    return !mobile.isEmpty() && mobile == m_mobileAwaitingCode ? smsCode : QString();
}

// KX_Users

TestServerState::Answer TestServerState::login(const Call &call)
{
    if (call.has("wxCode") || call.has("IMEI")) {
        if (call.text("wxCode").isEmpty() || call.text("IMEI").isEmpty())
            return refused(QStringLiteral("微信授权失败"));
    } else if (call.text("IMEICode") != m_session.value(QLatin1String("IMEICode")).toString()) {
        return refused(QStringLiteral("设备未登记，请用微信登录"));
    }
    QJsonObject session = m_session;
    session[QLatin1String("RewardMsgCount")] = qint64(m_rewards.size());
    return ok(session);
}

TestServerState::Answer TestServerState::loginInfo(const Call &)
{
    return ok(QJsonObject{{"FriendCount", qint64(m_friends.size())},
                          {"FriendInfos", array(m_friends)},
                          {"User", m_user},
                          {"UserStatic", myWallet()},
                          {"SchoolRun", m_schoolRun}});
}

TestServerState::Answer TestServerState::userById(const Call &call)
{
    const qint64 id = integer(call.pathValue);
    if (id == me())
        return ok(m_user);
    const auto player = m_statistics.constFind(id);
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    return ok(QJsonObject{{"UserID", id},
                          {"NickName", player->value(QLatin1String("NickName"))},
                          {"HeadImgUrl", player->value(QLatin1String("HeadImgUrl"))},
                          {"Sex", player->value(QLatin1String("Sex"))}});
}

TestServerState::Answer TestServerState::updateUserInfo(const Call &call)
{
    m_user[QLatin1String("Weights")] = call.number("Weights");
    m_user[QLatin1String("Heights")] = call.number("Heights");
    m_user[QLatin1String("Birthday")] = call.text("BirthDay");
    m_user[QLatin1String("OldYears")] = call.number("OldYears");
    return ok(1);
}

TestServerState::Answer TestServerState::mobileVerify(const Call &call)
{
    const QString mobile = call.text("Mobile");
    const bool valid = mobile.size() == 11 &&
                       std::all_of(mobile.cbegin(), mobile.cend(), [](QChar c) { return c.isDigit(); });
    if (!valid)
        return refused(QStringLiteral("手机号码格式不正确"));
    m_mobileAwaitingCode = mobile;
    // No SMS leaves this server: whoever plays against it reads the code here.
    qInfo().noquote() << QStringLiteral("SMS code for %1: %2").arg(mobile, smsCode);
    return ok(1);
}

TestServerState::Answer TestServerState::updateMobile(const Call &call)
{
    // A wrong code is not a refusal here: the client learns it from the text in "Data".
    if (m_mobileAwaitingCode.isEmpty() || call.text("Mobile") != m_mobileAwaitingCode ||
        call.text("VerifyCode") != smsCode)
        return ok(QStringLiteral("ErrCode"));
    m_user[QLatin1String("Mobile")] = m_mobileAwaitingCode.toLongLong();
    m_mobileAwaitingCode.clear();
    return ok(1);
}

TestServerState::Answer TestServerState::rewardMessages(const Call &call)
{
    return ok(page(m_rewards, call.text("PageNum")));
}

TestServerState::Answer TestServerState::claimReward(const Call &call)
{
    const qsizetype index = indexOf(m_rewards, "IIDD", call.number("IIDD"));
    if (index < 0)
        return refused(QStringLiteral("奖励不存在或已领取"));
    const QJsonObject reward = m_rewards.takeAt(index);
    addToWallet(reward[QLatin1String("ReWardType")].toString(),
                reward[QLatin1String("RewardValues")].toInteger());
    const QJsonObject wallet = myWallet();
    return ok(QJsonObject{{"GoldCoins", wallet[QLatin1String("GoldCoins")]},
                          {"Diamonds", wallet[QLatin1String("Diamonds")]},
                          {"Powers", wallet[QLatin1String("Powers")]}});
}

// KX_User_Static

TestServerState::Answer TestServerState::statistics(const Call &call)
{
    const auto player = m_statistics.constFind(call.number("UserId"));
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    return ok(*player);
}

TestServerState::Answer TestServerState::buyGold(const Call &call)
{
    const qint64 gold = call.number("Gold");
    const auto price = diamondsForGold.constFind(gold);
    if (price == diamondsForGold.cend())
        return refused(QStringLiteral("没有这个商品"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"), *price, &refusal))
        return refusal;
    addToWallet(QStringLiteral("GoldCoins"), gold);
    return ok(purchaseReply());
}

TestServerState::Answer TestServerState::buyDiamond(const Call &call)
{
    // Diamonds are bought with money, which this server does not see.
    const qint64 diamonds = call.number("Diamond");
    if (diamonds <= 0)
        return refused(QStringLiteral("没有这个商品"));
    addToWallet(QStringLiteral("Diamonds"), diamonds);
    return ok(purchaseReply());
}

TestServerState::Answer TestServerState::buyPower(const Call &call)
{
    const qint64 price = call.number("Power");
    const auto stamina = staminaForDiamonds.constFind(price);
    if (stamina == staminaForDiamonds.cend())
        return refused(QStringLiteral("没有这个商品"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"), price, &refusal))
        return refusal;
    addToWallet(QStringLiteral("Powers"), *stamina);
    // As the real server does, the reply names the diamonds left and not the stamina.
    return ok(QJsonObject{{"Diamond", myWallet()[QLatin1String("Diamonds")]}});
}

// KX_User_Friends

TestServerState::Answer TestServerState::friendInfos(const Call &)
{
    return ok(array(m_friends));
}

TestServerState::Answer TestServerState::runners(const Call &call)
{
    const QString sex = call.text("Sex");
    const qint64 ageBand = call.number("OldYears");
    return ok(array(filtered(m_runners, [&](const QJsonObject &runner) {
        return call.insideBox(runner[QLatin1String("Lat")], runner[QLatin1String("Lng")]) &&
               (sex.isEmpty() || runner[QLatin1String("Sex")].toInteger() == integer(sex)) &&
               inAgeBand(runner[QLatin1String("OldYears")].toInteger(), ageBand);
    })));
}

TestServerState::Answer TestServerState::addFriend(const Call &call)
{
    const qint64 id = call.number("ToUserId");
    if (id == me())
        return refused(QStringLiteral("不能添加自己为好友"));
    const auto player = m_statistics.constFind(id);
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    if (indexOf(m_friends, "UserID", id) >= 0)
        return ok(1);
    const QJsonObject record = player->value(QLatin1String("Data")).toObject();
    const QJsonObject row{
        {"UserID", id},
        {"NickName", player->value(QLatin1String("NickName"))},
        {"HeadImgUrl", player->value(QLatin1String("HeadImgUrl"))},
        {"PersonId", record[QLatin1String("LastPersonId")]},
        {"PersonLevel", record[QLatin1String("LastPersonLevels")]},
        {"Scores", record[QLatin1String("MaxScores")]},
        {"Lengths", record[QLatin1String("MaxLengths")]},
        {"Lifes", QString::number(record[QLatin1String("Powers")].toInteger())},
        {"Times", record[QLatin1String("MaxSeconds")]},
        {"Sex", player->value(QLatin1String("Sex"))},
        {"JoinTime", now()},
    };
    // The ranking stays ordered by score.
    const auto place = std::find_if(m_friends.begin(), m_friends.end(), [&](const QJsonObject &other) {
        return other[QLatin1String("Scores")].toInteger() < row[QLatin1String("Scores")].toInteger();
    });
    m_friends.insert(place, row);
    return ok(1);
}

// KX_User_Person and KX_Person_Levels

TestServerState::Answer TestServerState::showPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype catalogue = indexOf(m_persons, "PersonId", id);
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    if (owned >= 0)
        return ok(levelRow(id, m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger()));
    // Levels -1: no such character; 0: not owned, offered for its price in diamonds.
    return ok(QJsonObject{
        {"PersonId", id},
        {"Levels", catalogue < 0 ? -1 : 0},
        {"UpMoney",
         catalogue < 0 ? QJsonValue(0) : m_persons.at(catalogue).value(QLatin1String("NeedMoneys"))},
        {"UpType", 2},
        {"LifeValue", 0},
        {"LenValue", 0},
        {"PlusCoin", 0},
        {"PlusLife", 0},
        {"PlusScore", 0},
    });
}

TestServerState::Answer TestServerState::buyPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype catalogue = indexOf(m_persons, "PersonId", id);
    if (catalogue < 0)
        return refused(QStringLiteral("角色不存在"));
    if (indexOf(m_owned, "PersonId", id) >= 0)
        return refused(QStringLiteral("已拥有该角色"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"),
             m_persons.at(catalogue).value(QLatin1String("NeedMoneys")).toInteger(), &refusal))
        return refusal;
    const QJsonObject firstLevel = levelRow(id, 1);
    m_owned.append(QJsonObject{{"IIDD", QString::number(nextId(m_owned, "IIDD"))},
                               {"PersonId", id},
                               {"UserID", me()},
                               {"NowLevel", 1},
                               {"LifeValue", firstLevel[QLatin1String("LifeValue")]},
                               {"LenValue", firstLevel[QLatin1String("LenValue")]},
                               {"BuyDateTime", now()},
                               {"LastUpdate", now()}});
    addToWallet(QStringLiteral("PersonCount"), 1);
    return ok(personReply(firstLevel));
}

TestServerState::Answer TestServerState::upgradePerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    if (owned < 0)
        return refused(QStringLiteral("您还未拥有此角色"));
    const qint64 level = m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger();
    const QJsonObject current = levelRow(id, level);
    const qint64 price = current[QLatin1String("UpMoney")].toInteger();
    if (price <= 0)
        return refused(QStringLiteral("已达到最高级别"));
    const bool inGold = current[QLatin1String("UpType")].toInteger() == 1;
    Answer refusal;
    if (!pay(inGold ? QStringLiteral("GoldCoins") : QStringLiteral("Diamonds"), price, &refusal))
        return refusal;
    const QJsonObject next = levelRow(id, level + 1);
    QJsonObject &row = m_owned[owned];
    row[QLatin1String("NowLevel")] = level + 1;
    row[QLatin1String("LifeValue")] = next[QLatin1String("LifeValue")];
    row[QLatin1String("LenValue")] = next[QLatin1String("LenValue")];
    row[QLatin1String("LastUpdate")] = now();
    if (myWallet().value(QLatin1String("LastPersonId")).toInteger() == id)
        makeCurrentPerson(next);
    return ok(personReply(next));
}

TestServerState::Answer TestServerState::selectPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    if (owned < 0)
        return refused(QStringLiteral("您还未拥有此角色"));
    makeCurrentPerson(levelRow(id, m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger()));
    return ok(QJsonObject{{"LastPersonId", id}});
}

TestServerState::Answer TestServerState::ownedPersons(const Call &call)
{
    return ok(call.number("userid") == me() ? array(m_owned) : QJsonArray());
}

TestServerState::Answer TestServerState::ownedPerson(const Call &call)
{
    const qsizetype owned = indexOf(m_owned, "PersonId", call.number("PersonId"));
    if (call.number("userid") != me() || owned < 0)
        return refused(QStringLiteral("未拥有该角色"));
    return ok(m_owned[owned]);
}

TestServerState::Answer TestServerState::personLevels(const Call &call)
{
    if (call.pathValue.isEmpty())
        return ok(array(m_levels));
    const qint64 id = integer(call.pathValue);
    return ok(array(filtered(m_levels, [id](const QJsonObject &row) {
        return row[QLatin1String("PersonId")].toInteger() == id;
    })));
}

// KX_Games

TestServerState::Answer TestServerState::addGame(const Call &call)
{
    const QString name = call.text("GameName").trimmed();
    if (name.isEmpty())
        return refused(QStringLiteral("比赛名称不能为空"));
    const QJsonObject game{
        {"Address", call.text("Address")},
        {"BCount", 0},
        {"CheckCode", call.text("CheckCode")},
        {"City", call.text("City")},
        {"Country", call.text("Country")},
        {"CreateUser", me()},
        {"Creater", call.text("Creater")},
        {"FieldId", 0},
        {"GameDate", call.text("GameDate")},
        {"GameId", nextId(m_games, "GameId")},
        {"GameName", name},
        {"GameType", call.text("GameType")},
        {"Intro", call.text("Intro")},
        {"IsLimited", call.number("IsLimited")},
        {"Lengths", 0},
        {"PCount", call.number("PCount")},
        {"PointCount", 0},
        {"Province", call.text("Province")},
        {"Station", 1},
    };
    m_games.append(game);
    return ok(game);
}

TestServerState::Answer TestServerState::editGame(const Call &call)
{
    const qsizetype index = indexOf(m_games, "GameId", call.number("GameId"));
    if (index < 0 || m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("只能修改自己创建的比赛"));
    QJsonObject &game = m_games[index];
    for (const char *key : {"GameName", "GameType", "GameDate", "Intro", "Creater", "CheckCode", "Address",
                            "Country", "Province", "City"}) {
        if (call.has(key))
            game[QLatin1String(key)] = call.text(key);
    }
    for (const char *key : {"IsLimited", "PCount"}) {
        if (call.has(key))
            game[QLatin1String(key)] = call.number(key);
    }
    return ok(game);
}

TestServerState::Answer TestServerState::setGameStation(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qint64 station = call.number("Station");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0 || m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("只能设置自己创建的比赛"));
    if (station < 1 || station > 3)
        return refused(QStringLiteral("比赛状态不正确"));
    m_games[index][QLatin1String("Station")] = station;
    // The status step reads the outcome from inside "Data".
    return ok(QJsonObject{{"Success", 1}, {"GameId", id}, {"Station", station}});
}

TestServerState::Answer TestServerState::joinedGames(const Call &)
{
    return ok(array(filtered(m_games, [this](const QJsonObject &game) {
        return hasJoined(game[QLatin1String("GameId")].toInteger());
    })));
}

TestServerState::Answer TestServerState::createdGames(const Call &)
{
    return ok(array(filtered(m_games, [this](const QJsonObject &game) {
        return game[QLatin1String("CreateUser")].toInteger() == me();
    })));
}

TestServerState::Answer TestServerState::searchGames(const Call &call)
{
    const QString name = call.text("GameName").trimmed();
    return ok(page(filtered(m_games,
                            [&](const QJsonObject &game) {
                                return game[QLatin1String("GameName")].toString().contains(
                                           name, Qt::CaseInsensitive) &&
                                       call.sameOrUnasked("Country", game[QLatin1String("Country")]) &&
                                       call.sameOrUnasked("Province", game[QLatin1String("Province")]) &&
                                       call.sameOrUnasked("City", game[QLatin1String("City")]);
                            }),
                   call.text("PageNum")));
}

TestServerState::Answer TestServerState::joinGame(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    QJsonObject &game = m_games[index];
    const QString password = game.value(QLatin1String("CheckCode")).toString();
    if (!password.isEmpty() && call.text("CheckCode") != password)
        return refused(QStringLiteral("密码不正确"));
    if (hasJoined(id))
        return ok(game);
    if (game.value(QLatin1String("Station")).toInteger() == 3)
        return refused(QStringLiteral("比赛已结束"));
    const qint64 limit = game.value(QLatin1String("PCount")).toInteger();
    const qint64 joined = game.value(QLatin1String("BCount")).toInteger();
    if (limit > 0 && joined >= limit)
        return refused(QStringLiteral("参赛人数已满"));
    QList<QJsonObject> &ranking = m_rankings[id];
    qint64 nextRow = 1;
    for (const QList<QJsonObject> &rows : std::as_const(m_rankings))
        nextRow = std::max(nextRow, nextId(rows, "IIDD"));
    ranking.append(QJsonObject{{"IIDD", nextRow},
                               {"GameId", id},
                               {"UserId", me()},
                               {"NickName", m_user.value(QLatin1String("NickName"))},
                               {"FinalRanking", qint64(ranking.size() + 1)},
                               {"Scores", 0},
                               {"Lengths", 0},
                               {"Times", 0},
                               {"IsFinished", 0},
                               {"JoinTime", now()},
                               {"StartTime", ""},
                               {"EndTime", ""},
                               {"LastPoint", 0}});
    game[QLatin1String("BCount")] = joined + 1;
    return ok(game);
}

TestServerState::Answer TestServerState::gameInfo(const Call &call)
{
    const qsizetype index = indexOf(m_games, "GameId", call.number("GameId"));
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    return ok(m_games[index]);
}

TestServerState::Answer TestServerState::gameRanking(const Call &call)
{
    return ok(array(m_rankings.value(call.number("GameId"))));
}

TestServerState::Answer TestServerState::refreshRanking(const Call &call)
{
    const qint64 id = call.number("GameId");
    if (indexOf(m_games, "GameId", id) < 0)
        return refused(QStringLiteral("比赛不存在"));
    QList<QJsonObject> &ranking = m_rankings[id];
    placeByScore(ranking);
    return ok(array(ranking));
}

TestServerState::Answer TestServerState::gamePoints(const Call &call)
{
    return ok(array(m_gamePoints.value(call.number("GameId"))));
}

// Sets the point at OrderId: the next one appends, an earlier one is replaced. There is no call that deletes
// points, so a route only grows or changes in place.
TestServerState::Answer TestServerState::addGamePoint(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    if (m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("不是比赛的创建者"));
    QList<QJsonObject> &points = m_gamePoints[id];
    const qint64 order = call.number("OrderId");
    if (order < 0 || order > points.size())
        return refused(QStringLiteral("点标顺序不对"));
    const QJsonObject point{
        {"OrderId", order}, {"Lat", call.text("Lat").toDouble()}, {"Lng", call.text("Lng").toDouble()}};
    if (order == points.size())
        points.append(point);
    else
        points[order] = point;
    return ok(point);
}

void TestServerState::placeByScore(QList<QJsonObject> &ranking)
{
    // Finishers first, each group by score.
    std::stable_sort(ranking.begin(), ranking.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto key = [](const QJsonObject &row) {
            return std::pair(row[QLatin1String("IsFinished")].toInteger() != 0,
                             row[QLatin1String("Scores")].toInteger());
        };
        return key(a) > key(b);
    });
    for (qsizetype place = 0; place < ranking.size(); ++place)
        ranking[place][QLatin1String("FinalRanking")] = qint64(place + 1);
}

// KX_JiJie

TestServerState::Answer TestServerState::addOrder(const Call &call)
{
    const QString title = call.text("Title").trimmed();
    if (title.isEmpty())
        return refused(QStringLiteral("集结令标题不能为空"));
    QJsonObject order{{"IIDD", QString::number(nextId(m_orders, "IIDD"))},
                      {"UserId", QString::number(me())},
                      {"NickName", m_user.value(QLatin1String("NickName"))},
                      {"AddDate", now()}};
    for (const char *key :
         {"Title", "ADRLat", "ADRLng", "ADRText", "ADR_Province", "ADR_City", "ADR_District", "Types",
          "JJDateTime", "Limit_Sex", "Limit_Old_From", "Limit_Old_To"})
        order[QLatin1String(key)] = call.text(key);
    m_orders.prepend(order); // newest first, as the lists show them
    return ok(order);
}

TestServerState::Answer TestServerState::ordersByRegion(const Call &call)
{
    return ok(page(filtered(m_orders,
                            [&](const QJsonObject &order) {
                                return call.sameOrUnasked("Province", order[QLatin1String("ADR_Province")]) &&
                                       call.sameOrUnasked("City", order[QLatin1String("ADR_City")]) &&
                                       call.sameOrUnasked("District", order[QLatin1String("ADR_District")]);
                            }),
                   call.text("PageNo")));
}

TestServerState::Answer TestServerState::ordersInBox(const Call &call)
{
    return ok(page(filtered(m_orders,
                            [&](const QJsonObject &order) {
                                return call.insideBox(order[QLatin1String("ADRLat")],
                                                      order[QLatin1String("ADRLng")]);
                            }),
                   call.text("PageNo")));
}

TestServerState::Answer TestServerState::orderById(const Call &call)
{
    const qsizetype index = indexOf(m_orders, "IIDD", call.number("IIDD"));
    if (index < 0)
        return refused(QStringLiteral("集结令不存在"));
    return ok(m_orders[index]);
}

// KX_Fields, KX_Points, KX_YuePao

TestServerState::Answer TestServerState::fieldsByCity(const Call &call)
{
    return ok(array(filtered(m_fields, [&](const QJsonObject &field) {
        return call.sameOrUnasked("City", field[QLatin1String("City")]);
    })));
}

TestServerState::Answer TestServerState::fieldsNear(const Call &call)
{
    QList<QJsonObject> fields = filtered(m_fields, [&](const QJsonObject &field) {
        return call.sameOrUnasked("City", field[QLatin1String("City")]);
    });
    bool validLat = false;
    bool validLng = false;
    const double lat = call.text("Lat").toDouble(&validLat);
    const double lng = call.text("Lng").toDouble(&validLng);
    if (validLat && validLng) {
        // Nearest first; at a city's scale plain degrees order the fields well enough.
        const auto distance = [&](const QJsonObject &field) {
            const double dLat = field[QLatin1String("Lat")].toDouble() - lat;
            const double dLng = field[QLatin1String("Lng")].toDouble() - lng;
            return dLat * dLat + dLng * dLng;
        };
        std::stable_sort(fields.begin(), fields.end(), [&](const QJsonObject &a, const QJsonObject &b) {
            return distance(a) < distance(b);
        });
    }
    return ok(array(fields));
}

TestServerState::Answer TestServerState::fieldPoints(const Call &call)
{
    const qint64 id = call.number("FieldId");
    return ok(array(filtered(m_points, [id](const QJsonObject &point) {
        return point[QLatin1String("FieldId")].toInteger() == id;
    })));
}

TestServerState::Answer TestServerState::addTogetherRun(const Call &call)
{
    const qint64 fieldId = call.number("FieldId");
    const qsizetype field = indexOf(m_fields, "FieldId", fieldId);
    if (field < 0)
        return refused(QStringLiteral("场地不存在"));
    QJsonArray points;
    for (const QJsonObject &point : std::as_const(m_points)) {
        if (point[QLatin1String("FieldId")].toInteger() == fieldId)
            points.append(QJsonObject{{"Lat", point[QLatin1String("Lat")]},
                                      {"Lng", point[QLatin1String("Lng")]},
                                      {"pointNo", point[QLatin1String("pointNo")]}});
    }
    return ok(QJsonObject{{"CreateTime", now()},
                          {"FieldId", fieldId},
                          {"FieldName", m_fields.at(field).value(QLatin1String("FieldName"))},
                          {"IsValue", 1},
                          {"NickName", m_user.value(QLatin1String("NickName"))},
                          {"Points", points},
                          {"Routes", 0},
                          {"Types", call.number("Types")},
                          {"UserId", me()},
                          {"YPCounts", 1},
                          {"YPID", m_nextTogetherRunId++}});
}

// The signed-in player's wallet and characters

qint64 TestServerState::me() const
{
    return m_session[QLatin1String("UserId")].toInteger();
}

QJsonObject TestServerState::myWallet() const
{
    return m_statistics.value(me())[QLatin1String("Data")].toObject();
}

void TestServerState::setMyWallet(const QJsonObject &wallet)
{
    m_statistics[me()][QLatin1String("Data")] = wallet;
}

void TestServerState::addToWallet(const QString &key, qint64 amount)
{
    QJsonObject wallet = myWallet();
    wallet[key] = wallet[key].toInteger() + amount;
    setMyWallet(wallet);
}

bool TestServerState::pay(const QString &currency, qint64 price, Answer *refusal)
{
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
    return {{"Gold", wallet[QLatin1String("GoldCoins")]},
            {"Diamond", wallet[QLatin1String("Diamonds")]},
            {"Power", wallet[QLatin1String("Powers")]}};
}

QJsonObject TestServerState::personReply(const QJsonObject &levelRow) const
{
    const QJsonObject wallet = myWallet();
    QJsonObject reply = levelRow;
    reply[QLatin1String("GoldCoins")] = wallet[QLatin1String("GoldCoins")];
    reply[QLatin1String("Diamonds")] = wallet[QLatin1String("Diamonds")];
    return reply;
}

QJsonObject TestServerState::levelRow(qint64 personId, qint64 level) const
{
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
    return indexOf(m_rankings.value(gameId), "UserId", me()) >= 0;
}

// KX_Runs

// A run without a target, started by a player who has joined a game that is under way, is that game's race.
// Its points, like a school run's, are four points of the sample lap.
TestServerState::Answer TestServerState::startRun(const Call &call)
{
    if (!call.has("Lat") || !call.has("Lng"))
        return refused(QStringLiteral("没有位置"));
    if (call.number("Level_Length") == 0 && call.number("FUserId") == 0 && hasJoinedGameUnderWay()) {
        const std::optional<QJsonArray> points = lapPointsNear(call);
        if (!points)
            return refused(QStringLiteral("没有位置"));
        return ok(startReply(*points, QStringLiteral("GameRace")));
    }
    return ok(startReply({}, QStringLiteral("Running")));
}

bool TestServerState::hasJoinedGameUnderWay() const
{
    return std::any_of(m_games.cbegin(), m_games.cend(), [this](const QJsonObject &game) {
        return game[QLatin1String("Station")].toInteger() == 2 &&
               hasJoined(game[QLatin1String("GameId")].toInteger());
    });
}

TestServerState::Answer TestServerState::startSchoolRun(const Call &call)
{
    const std::optional<QJsonArray> points = lapPointsNear(call);
    if (!points)
        return refused(QStringLiteral("没有位置"));
    QJsonObject reply = startReply(*points, QStringLiteral("IsSchool"));
    reply[QLatin1String("LenValue")] = 10;
    return ok(reply);
}

std::optional<QJsonArray> TestServerState::lapPointsNear(const Call &call)
{
    bool validLat = false;
    bool validLng = false;
    const double lat = call.text("Lat").toDouble(&validLat);
    const double lng = call.text("Lng").toDouble(&validLng);
    if (!validLat || !validLng)
        return std::nullopt;
    // Four points on the sample lap that scripts/run replays, 60, 603, 1211 and 1693 m along it: on
    // 高新南一道, on 科苑北路, at 科发路's corner with 科技路 and at its corner with 铜鼓路. A runner who
    // starts more than a kilometre away gets the same four, shifted by the runner's offset from the lap's
    // start.
    static constexpr double lapStartLat = 22.5416671;
    static constexpr double lapStartLng = 113.9436130;
    static constexpr std::pair<double, double> lapPoints[] = {{22.5416495, 113.9430269},
                                                              {22.5443358, 113.9407160},
                                                              {22.5461692, 113.9446671},
                                                              {22.5456670, 113.9489377}};
    const bool nearLap = metresApart(lat, lng, lapStartLat, lapStartLng) <= 1000;
    const double shiftLat = nearLap ? 0 : lat - lapStartLat;
    const double shiftLng = nearLap ? 0 : lng - lapStartLng;
    QJsonArray points;
    for (const auto &[pointLat, pointLng] : lapPoints)
        points.append(QJsonObject{{"Lat", pointLat + shiftLat}, {"Lng", pointLng + shiftLng}});
    return points;
}

// The runner's row takes the race's progress; the answer is the runner's place among the game's players,
// finishers first, then by the points reached and the time taken.
TestServerState::Answer TestServerState::raceProgress(const Call &call)
{
    const qint64 gameId = call.number("IIDD");
    QList<QJsonObject> &ranking = m_rankings[gameId];
    const qsizetype mine = indexOf(ranking, "UserId", me());
    if (mine < 0)
        return refused(QStringLiteral("比赛不存在"));
    QJsonObject &row = ranking[mine];
    row[QLatin1String("Lengths")] = call.number("Lengths");
    row[QLatin1String("Times")] = call.number("Times");
    row[QLatin1String("LastPoint")] = call.number("LastPoint");
    const auto progress = [](const QJsonObject &row) {
        return std::tuple(row[QLatin1String("IsFinished")].toInteger() != 0,
                          row[QLatin1String("LastPoint")].toInteger(),
                          -row[QLatin1String("Times")].toInteger());
    };
    const qint64 ahead = std::count_if(ranking.cbegin(), ranking.cend(), [&](const QJsonObject &other) {
        return progress(other) > progress(row);
    });
    return ok(ahead + 1);
}

TestServerState::Answer TestServerState::reduceDiamonds(const Call &call)
{
    const qint64 diamonds = call.number("Diamonds");
    if (diamonds <= 0)
        return refused(QStringLiteral("钻石数量不对"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"), diamonds, &refusal))
        return refusal;
    return ok(QJsonObject{{"Diamonds", myWallet()[QLatin1String("Diamonds")]}});
}

QList<TestServerState::RunReport> TestServerState::runReports() const
{
    std::lock_guard lock(m_mutex);
    return m_runReports;
}

TestServerState::Answer TestServerState::endRun(const Call &call)
{
    RunReport report;
    report.action = call.request.pathSegments().value(4);
    report.runId = call.text("S1");
    report.key = call.text("S8");
    // Ten different letters, each standing for its place's digit.
    const bool validKey =
        report.key.size() == 10 && std::all_of(report.key.cbegin(), report.key.cend(), [&](QChar c) {
            return c >= u'a' && c <= u'z' && report.key.count(c) == 1;
        });
    const auto decoded = [&](const char *name, qint64 *number) {
        const QString letters = call.text(name);
        if (letters.isEmpty() || letters.size() > 18)
            return false;
        *number = 0;
        for (const QChar letter : letters) {
            const qsizetype digit = report.key.indexOf(letter);
            if (digit < 0)
                return false;
            *number = *number * 10 + digit;
        }
        return true;
    };
    const bool withDiamonds = call.has("S9") || call.has("S10");
    if (!validKey || !decoded("S2", &report.scores) || !decoded("S3", &report.coins) ||
        !decoded("S4", &report.seconds) || !decoded("S5", &report.metres) ||
        (withDiamonds && (!decoded("S9", &report.diamonds) || !decoded("S10", &report.treasures))))
        return refused(QStringLiteral("报告无效"));

    report.again = m_reportAnswers.contains(report.key);
    if (!report.again) {
        QJsonObject wallet = myWallet();
        const auto add = [&wallet](const char *key, qint64 amount) {
            wallet[QLatin1String(key)] = wallet[QLatin1String(key)].toInteger() + amount;
        };
        const auto best = [&wallet](const char *key, qint64 value) {
            wallet[QLatin1String(key)] = std::max(wallet[QLatin1String(key)].toInteger(), value);
        };
        add("GoldCoins", report.coins);
        add("Diamonds", report.diamonds);
        add("TotalScores", report.scores);
        add("TotalLengths", report.metres);
        add("TotalSeconds", report.seconds);
        best("MaxScores", report.scores);
        best("MaxLengths", report.metres);
        best("MaxSeconds", report.seconds);
        setMyWallet(wallet);
        m_reportAnswers.insert(report.key, {{"MaxScores", wallet[QLatin1String("MaxScores")]},
                                            {"ScoreLevel", wallet[QLatin1String("ScoreLevel")]}});
    }
    m_runReports.append(report);
    if (m_log) {
        m_log(QStringLiteral(
                  "run report %1 S1=%2 key=%3: score %4, coins %5, seconds %6, metres %7, diamonds %8, "
                  "treasures %9%10")
                  .arg(report.action, report.runId, report.key)
                  .arg(report.scores)
                  .arg(report.coins)
                  .arg(report.seconds)
                  .arg(report.metres)
                  .arg(report.diamonds)
                  .arg(report.treasures)
                  .arg(report.again ? QStringLiteral(" (again)") : QString()));
    }
    return ok(m_reportAnswers.value(report.key));
}

TestServerState::Answer TestServerState::finishGame(const Call &call)
{
    if (m_log) {
        m_log(QStringLiteral("race finish IIDD=%1 StartTime=%2 EndTime=%3: metres %4, score %5, seconds %6, "
                             "last point %7")
                  .arg(call.text("IIDD"), call.text("StartTime"), call.text("EndTime"))
                  .arg(call.number("Lengths"))
                  .arg(call.number("Scores"))
                  .arg(call.number("Times"))
                  .arg(call.text("LastPoint")));
    }
    QList<QJsonObject> &ranking = m_rankings[call.number("IIDD")];
    const qsizetype mine = indexOf(ranking, "UserId", me());
    if (mine >= 0) {
        QJsonObject &row = ranking[mine];
        row[QLatin1String("IsFinished")] = 1;
        for (const char *key : {"Lengths", "Scores", "Times", "LastPoint"})
            row[QLatin1String(key)] = call.number(key);
        // A time the app could not name comes as "(null)".
        for (const char *key : {"StartTime", "EndTime"}) {
            const QString time = call.text(key);
            row[QLatin1String(key)] = time.isEmpty() || time == QLatin1String("(null)") ? now() : time;
        }
        placeByScore(ranking);
    }
    return ok(QJsonObject{});
}
