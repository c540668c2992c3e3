/*
 * Checks, against a local FakeServer, the request targets HttpRequest sends, how often
 * state-changing calls arrive when answers are lost, how the token is read, which reply shapes
 * reach callers, what failures log, and how feedback is posted. The fixture answers every three-
 * and four-segment API path with a success envelope and stores the token "abc", so targets read
 * "/api/abc/controller/action". everyOperation lists each operation with the exact target it must
 * send. The target test runs the rows one by one through targetOf, and the loss test reuses the
 * same list to fire only the state-changing calls at once.
 */
#include "net/HttpRequest.h"

#include "net/ServerValue.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QMap>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Completed = ServerConnection::Completed;

// The region and place names the forms send, as their UTF-8 bytes in per-cent form.
const QString china = "%E4%B8%AD%E5%9B%BD";              // 中国
const QString guangdong = "%E5%B9%BF%E4%B8%9C%E7%9C%81"; // 广东省
const QString shenzhen = "%E6%B7%B1%E5%9C%B3%E5%B8%82";  // 深圳市
const QString nanshan = "%E5%8D%97%E5%B1%B1%E5%8C%BA";   // 南山区
const QString bay = "%E6%B7%B1%E5%9C%B3%E6%B9%BE";       // 深圳湾

class HttpRequestTest : public ::testing::Test
{
protected:
    // Runs before each test; if the server were not listening, every wait below would only time
    // out.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        // Each wildcard matches one segment: three cover "/api/token/controller/action", and four
        // cover paths with an extra segment such as GetByUserId/15 or
        // KX_Runs/KX_Games/UpdateLastPoint. The query string plays no part in the match.
        server.replyJson("GET", "/api/*/*/*", R"({"Success":1})");
        server.replyJson("GET", "/api/*/*/*/*", R"({"Success":1})");
        // Stores the token that every expected target carries as its second segment;
        // TokenIsReadAfreshForEveryCall overwrites it per case.
        services->session().saveToken(QStringLiteral("abc"), QStringLiteral("Token"));
    }

    // Runs one operation to its reply and gives the target the server received.
    QString targetOf(const std::function<void(QObject *, Completed)> &operation)
    {
        // Cleared first, so the one-target check sees only this operation's request.
        server.clearReceived();
        std::optional<QJsonValue> reply;
        // The reply arrives asynchronously, so the completion only stores the body and the wait
        // below spins until it is set.
        operation(&context, [&](const ServerReply &value) { reply = value.body(); });
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply.value_or(QJsonValue()), QJsonValue(QJsonObject{{"Success", 1}}));
        const QStringList targets = server.receivedTargets();
        // Exactly one request must arrive. value(0) gives an empty string when none did, so the
        // caller's comparison fails instead of reading out of range.
        EXPECT_EQ(targets.size(), 1);
        return targets.value(0);
    }

    const HttpRequest &api() { return services->server(); }

    FakeServer server;
    // Members are built in declaration order, and services takes server.baseUrl(), so server must
    // stay declared before it.
    TestServices services{server.baseUrl()};
    // Owner object handed to every operation; it lives as long as the test.
    QObject context;
};

// A run report's figures, already in the key's letters.
using RunEnd = RunsApi::RunEnd;
RunEnd runEnd(RunEnd::Kind kind, bool withDiamonds)
{
    // Each text is passed through unchanged: runId, scores, golds, times and metres appear as S1
    // to S5, key as S8, and diamonds and treasures as S9 and S10 when withDiamonds is set. S6,
    // sent empty, and S7, sent as 1, are not set here.
    return {.kind = kind,
            .runId = "8801",
            .scores = "wu",
            .golds = "yq",
            .times = "wy",
            .metres = "yqqq",
            .key = "qwertyuiop",
            .withDiamonds = withDiamonds,
            .diamonds = "i",
            .treasures = "r"};
}

// An operation whose caller judges the whole reply, heard as the envelope it is.
ServerConnection::Received whole(Completed completed)
{
    // Wraps the body back into a ServerReply, so EndRun and FinishGame, which report through a
    // Received callback, can feed the tests' Completed callbacks.
    return [completed](const QJsonValue &body) { completed(*ServerReply::fromBody(body)); };
}

struct OperationCase
{
    const char *name;
    // Takes the owner object and the completion; the loss test passes nullptr as the completion.
    std::function<void(QObject *, Completed)> operation;
    QString target; // exactly as the server receives it
};

// Every operation of the server's calls, with the target it sends.
std::vector<OperationCase> everyOperation(const HttpRequest &R)
{
    // Targets are compared byte for byte, so each string fixes the parameter order and names, the
    // path segments, the token's place, and the per-cent encoding of spaces, slashes, '+', '#',
    // '=', '&' and non-ASCII text.
    return {
        // KX_Users
        {"token request",
         [&](QObject *c, Completed d) { R.users().getTokenRequestWithImeiCode(c, "IMEI-42", d); },
         "/api/token/KX_Users/Login?IMEICode=IMEI-42"},
        {"token request CFP",
         [&](QObject *c, Completed d) {
             // The overload with both trailing callbacks set to null must build the same kind of
             // target as the shorter call.
             R.users().getTokenRequestWithImeiCode(c, "A1B2", d, nullptr, nullptr);
         },
         "/api/token/KX_Users/Login?IMEICode=A1B2"},
        {"WeChat login",
         [&](QObject *c, Completed d) { R.users().LoginWithwxCode(c, "wx-code", "imei-1", d); },
         "/api/abc/KX_Users/Login?wxCode=wx-code&IMEI=imei-1"},
        {"logout", [&](QObject *c, Completed d) { R.users().logoutWithCompleted(c, d); },
         "/api/abc/KX_Users/Logout"},
        {"user by id (path segment)",
         [&](QObject *c, Completed d) { R.users().getUserinformationByUserID(c, 15, d); },
         "/api/abc/KX_Users/GetByUserId/15"},
        {"path segment holding a slash",
         [&](QObject *c, Completed d) { R.users().getUserinformationByUserID(c, "a/b", d); },
         "/api/abc/KX_Users/GetByUserId/a%2Fb"},
        {"login information (id not sent)",
         [&](QObject *c, Completed d) {
             // 15 is passed, yet the expected target carries no query at all.
             R.users().getTheInformationAfterSuccessfulLoginWithUserID(c, 15, d);
         },
         "/api/abc/KX_Users/GetLoginInfoByUserId"},
        {"user information",
         [&](QObject *c, Completed d) {
             // The time's space and colon appear as %20 and %3A in BirthDay.
             R.users().settingUserInfomationWithWeigths(c, 60, 170, "1990-01-02 08:00", 20, d);
         },
         "/api/abc/KX_Users/UpdateUserInfo?Weights=60&Heights=170&BirthDay=1990-01-02%2008%3A00&OldYears=20"},
        {"SMS code, mobile as text",
         [&](QObject *c, Completed d) { R.users().getMobileCheckCodeWithMobile(c, "13800138000", d); },
         "/api/abc/KX_Users/GetMobileVerify?Mobile=13800138000"},
        {"SMS code, mobile as 64-bit integer",
         [&](QObject *c, Completed d) { R.users().getMobileCheckCodeWithMobile(c, qint64(13800138000), d); },
         "/api/abc/KX_Users/GetMobileVerify?Mobile=13800138000"},
        {"SMS code, mobile with country code",
         [&](QObject *c, Completed d) { R.users().getMobileCheckCodeWithMobile(c, "+8613800138000", d); },
         "/api/abc/KX_Users/GetMobileVerify?Mobile=%2B8613800138000"},
        {"mobile change keeps the code's leading zero",
         [&](QObject *c, Completed d) { R.users().updateMobileWithMobile(c, "13800138000", "012345", d); },
         "/api/abc/KX_Users/UpdateMobile?Mobile=13800138000&VerifyCode=012345"},
        {"sign-in reward query",
         [&](QObject *c, Completed d) { R.users().QuerySignRewardWithCompleted(c, d); },
         "/api/abc/KX_Users/QuerySignReward"},
        {"sign-in reward", [&](QObject *c, Completed d) { R.users().getSignRewardWithCompleted(c, d); },
         "/api/abc/KX_Users/GetSignReward"},
        {"reward messages", [&](QObject *c, Completed d) { R.users().getRewardMsgListWithPageNum(c, 2, d); },
         "/api/abc/KX_Users/GetRewardMsgLists?PageNum=2"},
        {"reward, id read out of a record",
         [&](QObject *c, Completed d) {
             QJsonObject reward{{"IIDD", 88}};
             // The QJsonValue read from the object is passed as is, and its number 88 is written
             // with no decimal point.
             R.users().getTheRewardWithIIDD(c, reward["IIDD"], d);
         },
         "/api/abc/KX_Users/GetTheReward?IIDD=88"},
        // KX_User_Static
        {"statistics",
         [&](QObject *c, Completed d) {
             // A JSON text "15" is written without quotes, just like a plain number.
             R.userStatic().getUserStaticInfoRequestWithUserId(c, QJsonValue("15"), d);
         },
         "/api/abc/KX_User_Static/GetUserStaticByUserId?UserId=15"},
        {"buy gold", [&](QObject *c, Completed d) { R.userStatic().buyGoldWithGold(c, "1000", d); },
         "/api/abc/KX_User_Static/BuyGold?Gold=1000"},
        {"buy diamonds", [&](QObject *c, Completed d) { R.userStatic().buyDiamondWithDiamond(c, "60", d); },
         "/api/abc/KX_User_Static/BuyDiamond?Diamond=60"},
        {"buy stamina", [&](QObject *c, Completed d) { R.userStatic().buyPowerWithPower(c, "5", d); },
         "/api/abc/KX_User_Static/BuyPower?Power=5"},
        // KX_User_Friends
        {"friends",
         [&](QObject *c, Completed d) { R.userFriends().getUserFriendInfoRequestWithCompleted(c, d); },
         "/api/abc/KX_User_Friends/GetFriendInfos"},
        {"runners nearby",
         [&](QObject *c, Completed d) {
             // Coordinates passed as texts are sent exactly as given, unlike StartRun's doubles,
             // which are written with six decimals.
             R.userFriends().getRunnersInfoWithMinLat(c, "22.5", "113.9", "22.6", "114.1", "1", "20", "7", d);
         },
         "/api/abc/KX_User_Friends/"
         "GetUserByLatLng?minLat=22.5&minLng=113.9&maxLat=22.6&maxLng=114.1&Sex=1&OldYears=20"
         "&LastTime=7"},
        {"friend request with Chinese and &",
         [&](QObject *c, Completed d) {
             // '&' inside a value must become %26 so it cannot split the query, and the space must
             // become %20 rather than '+'.
             R.userFriends().addFriendWithFromUserId(c, 15, 16, "你好 & welcome", d);
         },
         "/api/abc/KX_User_Friends/"
         "AddFriend?FromUserId=15&ToUserId=16&Message=%E4%BD%A0%E5%A5%BD%20%26%20welcome"},
        // KX_Persons, KX_User_Person, KX_Person_Levels
        {"characters", [&](QObject *c, Completed d) { R.persons().getAllPersonInfoWithCompleted(c, d); },
         "/api/abc/KX_Persons/Get"},
        {"shown character (user id not sent)",
         [&](QObject *c, Completed d) { R.userPerson().getSelectedUserPersonInfoWithUserId(c, 7, 2, d); },
         "/api/abc/KX_User_Person/ShowPerson?PersonId=2"},
        {"current character",
         [&](QObject *c, Completed d) { R.userPerson().getCurrentPersonInfoWithUserId(c, 15, 3, d); },
         "/api/abc/KX_User_Person/GetUserPersonByUserId?userid=15&PersonId=3"},
        {"user's characters",
         [&](QObject *c, Completed d) { R.userPerson().getUserAllPersonInfoWithUserID(c, "15", d); },
         "/api/abc/KX_User_Person/GetByUserId?userid=15"},
        {"select character",
         [&](QObject *c, Completed d) { R.userPerson().selectPersonWithPersonId(c, "3", d); },
         "/api/abc/KX_User_Person/SelectPerson?PersonId=3"},
        {"upgrade character",
         [&](QObject *c, Completed d) { R.userPerson().getUpgradePersonWithPersonId(c, "3", d); },
         "/api/abc/KX_User_Person/UpgradePerson?PersonId=3"},
        {"buy character", [&](QObject *c, Completed d) { R.userPerson().buyPersonWithPersonId(c, "4", d); },
         "/api/abc/KX_User_Person/BuyPerson?PersonId=4"},
        {"levels", [&](QObject *c, Completed d) { R.personLevels().getPersonLevelWithCompleted(c, d); },
         "/api/abc/KX_Person_Levels/Get"},
        {"levels of a character (path segment)",
         [&](QObject *c, Completed d) { R.personLevels().getPersonLevelWithPersonId(c, "2", d); },
         "/api/abc/KX_Person_Levels/Get/2"},
        // KX_JiJie
        {"new gathering order",
         [&](QObject *c, Completed d) {
             // The place names come out as the per-cent forms defined above, and the time's space
             // and colon as %20 and %3A.
             R.jiJie().createJijieWithTitle(c, "周末跑", "22.54", "114.05", "深圳湾公园", "广东省", "深圳市",
                                            "南山区", "1", "2024-05-01 07:30", "0", "18", "40", d);
         },
         "/api/abc/KX_JiJie/AddJiJie?Title=%E5%91%A8%E6%9C%AB%E8%B7%91&ADRLat=22.54&ADRLng=114.05"
         "&ADRText=%E6%B7%B1%E5%9C%B3%E6%B9%BE%E5%85%AC%E5%9B%AD&ADR_Province=" +
             guangdong + "&ADR_City=" + shenzhen + "&ADR_District=" + nanshan +
             "&Types=1&JJDateTime=2024-05-01%2007%3A30&Limit_Sex=0&Limit_Old_From=18&Limit_Old_To=40"},
        {"gathering orders by region in Chinese",
         [&](QObject *c, Completed d) {
             // The region names are texts and the page number is an int; both end up in the query
             // in call order.
             R.jiJie().getJijielingWithProvince(c, "广东省", "深圳市", "南山区", 1, d);
         },
         "/api/abc/KX_JiJie/GetJiJieByShengShiQu?Province=" + guangdong + "&City=" + shenzhen +
             "&District=" + nanshan + "&PageNo=1"},
        {"gathering orders in a box",
         [&](QObject *c, Completed d) {
             R.jiJie().getJijielingWithMinLat(c, "22.5", "113.9", "22.6", "114.1", 3, d);
         },
         "/api/abc/KX_JiJie/GetJiJieByLatLng?minLat=22.5&minLng=113.9&maxLat=22.6&maxLng=114.1&PageNo=3"},
        {"gathering order", [&](QObject *c, Completed d) { R.jiJie().getJijieOrderInfoWithIIDD(c, "9", d); },
         "/api/abc/KX_JiJie/GetJiJieByIIDD?IIDD=9"},
        // KX_Games
        {"new game with # = & + in its texts",
         [&](QObject *c, Completed d) {
             // Designated initializers fill the game form. The expected target shows '#' as %23,
             // '=' as %3D, '&' as %26 and '+' as %2B, so none of them is read as URL syntax.
             R.games().createGameInfoWithGameName(c,
                                                  {.gameName = "Run #1",
                                                   .gameType = "2",
                                                   .gameDate = "2024-06-01",
                                                   .intro = "a=b&c+d",
                                                   .isLimited = 1,
                                                   .pCount = 20,
                                                   .creater = "Tom",
                                                   .checkCode = "0123",
                                                   .address = "深圳湾",
                                                   .country = "中国",
                                                   .province = "广东省",
                                                   .city = "深圳市"},
                                                  d);
         },
         "/api/abc/KX_Games/AddGame?GameName=Run%20%231&GameType=2&GameDate=2024-06-01&Intro=a%3Db%26c%2Bd"
         "&IsLimited=1&PCount=20&Creater=Tom&CheckCode=0123&Address=" +
             bay + "&Country=" + china + "&Province=" + guangdong + "&City=" + shenzhen},
        {"game edit keeps the password's leading zero and sends the group and count",
         [&](QObject *c, Completed d) {
             // The check code is passed as text, so its leading zero survives, and the non-ASCII
             // group name is per-cent encoded like the place names. GameId leads the query, ahead
             // of the form's fields.
             R.games().editGameWithGameId(c, 42,
                                          {.gameName = "Hunt",
                                           .gameType = "A组",
                                           .gameDate = "2024-06-01",
                                           .intro = "intro",
                                           .isLimited = 0,
                                           .pCount = 30,
                                           .creater = "Tom",
                                           .checkCode = "0123",
                                           .address = "addr",
                                           .country = "中国",
                                           .province = "广东省",
                                           .city = "深圳市"},
                                          d);
         },
         "/api/abc/KX_Games/"
         "EditGame?GameId=42&GameName=Hunt&GameType=A%E7%BB%84&GameDate=2024-06-01&Intro=intro"
         "&IsLimited=0&PCount=30&Creater=Tom&CheckCode=0123&Address=addr&Country=" +
             china + "&Province=" + guangdong + "&City=" + shenzhen},
        {"game status, id from a record",
         [&](QObject *c, Completed d) { R.games().setGameStationWithGameId(c, QJsonValue("42"), 2, d); },
         "/api/abc/KX_Games/SetGameStation?GameId=42&Station=2"},
        {"game status, id as integer",
         [&](QObject *c, Completed d) { R.games().setGameStationWithGameId(c, qint64(42), 2, d); },
         "/api/abc/KX_Games/SetGameStation?GameId=42&Station=2"},
        {"joined games", [&](QObject *c, Completed d) { R.games().getDidAddGameWithCompleted(c, d); },
         "/api/abc/KX_Games/MyJoinedGames"},
        {"created games", [&](QObject *c, Completed d) { R.games().getTheCreatedGameWithCompleted(c, d); },
         "/api/abc/KX_Games/MyCreatedGames"},
        {"game search",
         [&](QObject *c, Completed d) {
             // The space in the game name becomes %20, and the page number closes the query.
             R.games().searchTheCreatedGameWithGameName(c, "city run", "中国", "广东省", "深圳市", 1, d);
         },
         "/api/abc/KX_Games/SearchGames?GameName=city%20run&Country=" + china + "&Province=" + guangdong +
             "&City=" + shenzhen + "&PageNum=1"},
        {"join game", [&](QObject *c, Completed d) { R.games().joinGameWithGameId(c, 42, "0123", d); },
         "/api/abc/KX_Games/JoinGame?GameId=42&CheckCode=0123"},
        {"game information", [&](QObject *c, Completed d) { R.games().getGameInfoWithGameId(c, 12, d); },
         "/api/abc/KX_Games/GetGameInfoByGameId?GameId=12"},
        {"game status", [&](QObject *c, Completed d) { R.games().getMyGameStatusWithGameId(c, 12, d); },
         "/api/abc/KX_Games/GetGameInfoByGameId?GameId=12"},
        {"missing game id",
         [&](QObject *c, Completed d) { R.games().getGameInfoWithGameId(c, QJsonValue(), d); },
         "/api/abc/KX_Games/GetGameInfoByGameId?GameId=(null)"},
        {"large game id",
         [&](QObject *c, Completed d) { R.games().getGameInfoWithGameId(c, QJsonValue(123456789012.0), d); },
         "/api/abc/KX_Games/GetGameInfoByGameId?GameId=123456789012"},
        {"game ranking", [&](QObject *c, Completed d) { R.games().getGameRankingWithGameId(c, "12", d); },
         "/api/abc/KX_Games/GetGameRankingByGameId?GameId=12"},
        {"final ranking", [&](QObject *c, Completed d) { R.games().refreshFianlRankingWithGameId(c, 42, d); },
         "/api/abc/KX_Games/RefreshFinalRanking?GameId=42"},
        {"a game's route points",
         [&](QObject *c, Completed d) { R.games().GetGamePointsByGameId(c, "3001", d, nullptr); },
         "/api/abc/KX_Games/GetGamePointsByGameId?GameId=3001"},
        {"a route point, six decimals, southern and western",
         [&](QObject *c, Completed d) {
             // Doubles are written with six decimals and keep their minus signs: -33.8688 becomes
             // -33.868800.
             R.games().AddGamePoints(c, "3001", 4, -33.8688, -151.2093, d, nullptr);
         },
         "/api/abc/KX_Games/AddGamePoints?GameId=3001&OrderId=4&Lat=-33.868800&Lng=-151.209300"},
        // KX_Fields, KX_Points, KX_YuePao
        {"fields near",
         [&](QObject *c, Completed d) { R.fields().getFieldsWithCity(c, "深圳市", "114.05", "22.54", d); },
         "/api/abc/KX_Fields/GetFieldsByLngLat?City=" + shenzhen + "&Lng=114.05&Lat=22.54"},
        {"fields of a city in Chinese",
         [&](QObject *c, Completed d) { R.fields().createYuePaoInfoWithCity(c, "深圳市", d); },
         "/api/abc/KX_Fields/GetFieldsByCity?City=" + shenzhen},
        {"field points", [&](QObject *c, Completed d) { R.points().getFieldPiontWithFieldId(c, "5", d); },
         "/api/abc/KX_Points/Get?FieldId=5"},
        {"new together run",
         [&](QObject *c, Completed d) { R.yuePao().createYuePaoInfoWithType(c, "1", "5", "3", d); },
         "/api/abc/KX_YuePao/AddYuePao?Types=1&FieldId=5&startPointNo=3"},
        // KX_Runs and the payments of a run
        {"start of a run, six decimals",
         [&](QObject *c, Completed d) { R.runs().StartRun(c, 22.54321, 113.951234, 1, 7, 3000, 0, d); },
         "/api/abc/KX_Runs/StartRun?Lat=22.543210&Lng=113.951234&RunType=1&RunMode=1&FUserId=7"
         "&Level_Length=3000&IsSchool=0"},
        {"start of a run, western and southern, 64-bit friend",
         [&](QObject *c, Completed d) {
             // qint64(1) << 40 is 1099511627776, beyond 32 bits, so the friend id must be carried
             // as a 64-bit number all the way to the query.
             R.runs().StartRun(c, -33.8688, -151.2093, 1, qint64(1) << 40, 5000, 0, d);
         },
         "/api/abc/KX_Runs/StartRun?Lat=-33.868800&Lng=-151.209300&RunType=1&RunMode=1"
         "&FUserId=1099511627776&Level_Length=5000&IsSchool=0"},
        {"start of a school run",
         [&](QObject *c, Completed d) { R.runs().startRunForSchool(c, 22.5, 113.9, 1, 0, 2000, 1, d); },
         "/api/abc/KX_Runs/startRunForSchool?Lat=22.500000&Lng=113.900000&RunType=1&RunMode=1&FUserId=0"
         "&Level_Length=2000&IsSchool=1"},
        {"game race progress",
         [&](QObject *c, Completed d) { R.runs().UpdateLastPoint(c, QJsonValue(), 1234, 600, 3, d); },
         "/api/abc/KX_Runs/KX_Games/UpdateLastPoint?IIDD=(null)&Lengths=1234&Times=600&LastPoint=3"},
        {"run report with diamonds",
         [&](QObject *c, Completed d) {
             // The trailing nullptr leaves EndRun's last callback unset, and whole() adapts the
             // test's completion.
             R.runs().EndRun(c, runEnd(RunEnd::Kind::Run, true), whole(d), nullptr);
         },
         "/api/abc/KX_Runs/EndRun?S1=8801&S2=wu&S3=yq&S4=wy&S5=yqqq&S6=&S7=1&S8=qwertyuiop&S9=i&S10=r"},
        {"school run report",
         [&](QObject *c, Completed d) {
             // A school report without diamonds goes to EndRunForSchool and stops after S8, with
             // no S9 or S10.
             R.runs().EndRun(c, runEnd(RunEnd::Kind::School, false), whole(d), nullptr);
         },
         "/api/abc/KX_Runs/EndRunForSchool?S1=8801&S2=wu&S3=yq&S4=wy&S5=yqqq&S6=&S7=1&S8=qwertyuiop"},
        {"together run report",
         [&](QObject *c, Completed d) {
             // The together kind goes to EndRunForYuePao and, with diamonds, adds S9 and S10.
             R.runs().EndRun(c, runEnd(RunEnd::Kind::Together, true), whole(d), nullptr);
         },
         "/api/abc/KX_Runs/EndRunForYuePao?S1=8801&S2=wu&S3=yq&S4=wy&S5=yqqq&S6=&S7=1&S8=qwertyuiop&S9=i"
         "&S10=r"},
        {"game race finish",
         [&](QObject *c, Completed d) {
             // An undefined QJsonValue for the end time is written as (null), as in the
             // missing-game-id and race-progress rows.
             R.games().FinishGame(c, "G-1", "2024-05-18 07:00:00", QJsonValue(), 5000, 16523, 1500, 3,
                                  whole(d), nullptr, RunsApi::runTimeout);
         },
         "/api/abc/KX_Games/FinishGame?IIDD=G-1&StartTime=2024-05-18%2007%3A00%3A00&EndTime=(null)"
         "&Lengths=5000&Scores=16523&Times=1500&LastPoint=3"},
        {"diamond payment", [&](QObject *c, Completed d) { R.userStatic().ReduceDiamonds(c, 25, d); },
         "/api/abc/KX_User_Static/ReduceDiamonds?Diamonds=25"},
    };
}

// The rows run one at a time, each against a cleared record, and SCOPED_TRACE names the failing
// row.
TEST_F(HttpRequestTest, EveryOperationSendsItsExactTarget)
{
    for (const OperationCase &row : everyOperation(api())) {
        SCOPED_TRACE(row.name);
        // The strings are converted so that gtest can print both targets when they differ.
        EXPECT_EQ(targetOf(row.operation).toStdString(), row.target.toStdString());
    }
}

// The calls that change what the server holds, by action. Each leaves once, however its answer is lost:
// the server would do it again on a second arrival. The run reports and a race's finish are not among them:
// they carry what the server recognises a second time by, and the outbox sends them again itself.
const QStringList stateChangingActions = {
    "Logout",    "UpdateUserInfo", "GetMobileVerify", "UpdateMobile", "GetSignReward",     "GetTheReward",
    "AddGame",   "EditGame",       "SetGameStation",  "JoinGame",     "AddGamePoints",     "AddJiJie",
    "AddFriend", "SelectPerson",   "UpgradePerson",   "BuyPerson",    "BuyGold",           "BuyDiamond",
    "BuyPower",  "ReduceDiamonds", "AddYuePao",       "StartRun",     "startRunForSchool", "UpdateLastPoint"};

// For every state-changing call, each target must be received exactly as often as it was sent,
// even when the answer never arrives whole.
TEST_F(HttpRequestTest, AStateChangingCallLeavesOnceWhenItsAnswerIsLost)
{
    const struct
    {
        const char *name;
        // Either an empty answer after a delay followed by a close, or a close after the first
        // five bytes of the body.
        FakeServer::Reply reply;
    } losses[] = {
        {.name = "silent, then closed", .reply = {.body = "{}", .delayMs = 200, .closeWithoutAnswer = true}},
        {.name = "closed mid-answer", .reply = {.body = R"({"Success":1,"Data":{}})", .cutAfterBytes = 5}},
    };
    for (const auto &loss : losses) {
        SCOPED_TRACE(loss.name);
        // Both path shapes now answer with the loss, so every state-changing call meets it.
        server.reply("GET", "/api/*/*/*", loss.reply);
        server.reply("GET", "/api/*/*/*/*", loss.reply);
        server.clearReceived();
        // All at once, each on a connection of its own; then time enough for any resend to arrive.
        QMap<QString, int> sent;
        // Counts the calls fired, which is how many requests the server must see at least.
        int changing = 0;
        for (const OperationCase &row : everyOperation(api())) {
            // The action is the last path segment. For four-segment paths such as GetByUserId/15
            // that segment is the id, which the list never holds, so those rows are skipped.
            const QString action = QUrl(row.target).path().section(u'/', -1);
            if (!stateChangingActions.contains(action))
                continue;
            // Fired with no completion and not awaited, so all the requests are in flight
            // together.
            row.operation(&context, nullptr);
            // Identical targets add up: the two SetGameStation rows, and likewise the two
            // identical GetMobileVerify rows, send the same target, and each pair must arrive
            // exactly twice.
            ++sent[row.target];
            ++changing;
        }
        // Every fired request must arrive at least once.
        ASSERT_TRUE(server.waitForRequests(changing));
        // Then waits up to one second for an extra request; the result is ignored because the map
        // comparison below catches any resend.
        server.waitForRequests(changing + 1, 1000);
        QMap<QString, int> received;
        for (const QString &target : server.receivedTargets())
            ++received[target];
        // Equal maps mean no target was dropped or repeated.
        EXPECT_EQ(received, sent);
    }
}

TEST_F(HttpRequestTest, TokenIsReadAfreshForEveryCall)
{
    // One fixed call whose target differs between cases only in the token segment.
    const auto gameInfo = [&](QObject *c, Completed d) { api().games().getGameInfoWithGameId(c, 12, d); };
    const struct
    {
        // The token as stored. An undefined value is written as (null), and a text with '/' and
        // '+' is per-cent encoded so it stays a single path segment.
        QJsonValue stored;
        QString segment;
    } cases[] = {
        {QJsonValue(), "(null)"},
        {"abc", "abc"},
        {"x/y+z", "x%2Fy%2Bz"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.segment.toStdString());
        // Saved between calls on the same HttpRequest, so the target follows the new token only if
        // it is read at each call.
        services->session().saveToken(row.stored, QStringLiteral("Token"));
        EXPECT_EQ(targetOf(gameInfo).toStdString(),
                  ("/api/" + row.segment + "/KX_Games/GetGameInfoByGameId?GameId=12").toStdString());
    }
}

// A slow server is waited for as long as the phone platform waits by default (60 s): a reply after seven
// seconds still arrives.
TEST_F(HttpRequestTest, ASlowReplyStillArrives)
{
    // The 7 s delay fits inside the 15 s wait below, so the test fails only if the client gives up
    // before 7 s.
    server.reply("GET", "/api/*/KX_Games/GetGameInfoByGameId",
                 {.body = R"({"Success":1,"Data":7})", .delayMs = 7000});
    std::optional<QJsonValue> reply;
    bool failed = false;
    QObject context;
    api().games().getGameInfoWithGameId(
        &context, 12, [&](const ServerReply &value) { reply = value.body(); },
        [&](const platform::HttpError &) { failed = true; });
    // Stops on either outcome, so an early failure is reported at once by the check below.
    ASSERT_TRUE(waitUntil([&] { return reply || failed; }, 15000));
    EXPECT_FALSE(failed);
    // ServerValue::at reads the envelope's "Data" member.
    EXPECT_EQ(ServerValue::at(*reply, "Data"), QJsonValue(7));
}

// Callers get the server's envelope or nothing: an object (even one without "Success") or an empty body is
// a reply, any other JSON a failure.
TEST_F(HttpRequestTest, OnlyTheEnvelopeReachesTheCaller)
{
    const struct
    {
        const char *body;
        bool received;
        bool empty;
    } cases[] = {
        {R"({"Success":0,"ErrMsg":"NotLogin"})", true, false},
        {"{}", true, false},
        {"", true, true},
        {"[1,2]", false, false},
        {"7", false, false},
        {R"("ok")", false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.body);
        // Replaces the answer for this route before each case.
        server.replyJson("GET", "/api/*/KX_Games/GetGameInfoByGameId", row.body);
        std::optional<ServerReply> reply;
        std::optional<platform::HttpError> error;
        api().games().getGameInfoWithGameId(
            &context, 12, [&](const ServerReply &received) { reply = received; },
            [&](const platform::HttpError &failure) { error = failure; });
        ASSERT_TRUE(waitUntil([&] { return reply || error; }));
        EXPECT_EQ(reply.has_value(), row.received);
        if (reply) {
            // Only the empty body gives an empty reply; {} is a reply that is not empty.
            EXPECT_EQ(reply->isEmpty(), row.empty);
        }
        if (error) {
            // Each non-object JSON body fails with InvalidJson and never reaches the completion.
            EXPECT_EQ(error->code, platform::HttpError::Code::InvalidJson);
        }
    }
}

TEST_F(HttpRequestTest, FailureIsLoggedWithoutTokenOrValuesAndDroppedByCompletedOnlyCalls)
{
    // Collects the log text for the checks below.
    LogCapture log;
    // A distinctive token, so its absence from the log can be checked.
    services->session().saveToken(QStringLiteral("s3cret-token"), QStringLiteral("Token"));
    server.reply("GET", "/api/*/KX_User_Static/GetUserStaticByUserId",
                 FakeServer::Reply{500, "application/json", "{}"});
    // 401 for the Login action, which both the token request and the code login use.
    server.reply("GET", "/api/*/KX_Users/Login", FakeServer::Reply{401, "application/json", "{}"});

    bool called = false;
    // Given only a completion, this call on failure runs no callback and only logs.
    api().userStatic().getUserStaticInfoRequestWithUserId(&context, 15,
                                                          [&](const ServerReply &) { called = true; });
    api().users().getTokenRequestWithImeiCode(&context, "imei-secret",
                                              [&](const ServerReply &) { called = true; });
    std::optional<platform::HttpError> error;
    api().users().LoginWithwxCode(
        &context, "wx-secret", "imei-secret", [&](const ServerReply &) { called = true; },
        [&](const platform::HttpError &failure) { error = failure; });

    // Waits for the failure callback and for three log lines: one for the statistics call and one
    // for each of the two Login calls.
    ASSERT_TRUE(waitUntil([&] {
        const QString text = log.text();
        return error && text.contains("GetUserStaticByUserId failed") &&
               text.count("KX_Users/Login failed") == 2;
    }));
    EXPECT_FALSE(called);
    // The failure carries the server's HTTP status.
    EXPECT_EQ(error->httpStatus, 401);
    const QString text = log.text();
    // The token's path segment is logged as <token>.
    EXPECT_TRUE(text.contains("/api/<token>/KX_User_Static/GetUserStaticByUserId failed"))
        << text.toStdString();
    // The log must hold neither the token, nor the IMEI and code values sent in queries, nor the
    // fake server's host.
    for (const char *secret : {"s3cret-token", "imei-secret", "wx-secret", "127.0.0.1"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

TEST_F(HttpRequestTest, FeedbackPostsSwappedKeysLogsOnlyAndOutlivesItsCaller)
{
    LogCapture log;
    // The success body comes with a text/html type; the next test shows that an application/json
    // type is refused.
    server.reply("POST", "/api/*/KX_Advices/GiveAdvice",
                 FakeServer::Reply{200, "text/html", R"({"Success":1})"});
    bool called = false;
    // Deleted right after the call: the request must still be sent and its outcome logged, while
    // none of the three callbacks runs.
    auto *screen = new QObject;
    api().advices().sendFeedbackWithAdivce(
        screen, "A", "B", [&](const ServerReply &) { called = true; },
        [&](const platform::HttpError &) { called = true; }, [&](qint64, qint64, qint64) { called = true; });
    delete screen;

    // Waits for the marker this call logs when it reads the reply as JSON.
    ASSERT_TRUE(waitUntil([&] { return log.text().contains("成JSON:"); }));
    EXPECT_FALSE(called);
    const QList<FakeServer::Request> requests = server.receivedRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target.toStdString(), "/api/abc/KX_Advices/GiveAdvice");
    EXPECT_EQ(requests[0].contentType(), "application/json");
    // The two texts are posted under swapped keys: "B", the second, under "1", and "A", the first,
    // under "2".
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).object(), (QJsonObject{{"1", "B"}, {"2", "A"}}));
}

// The same success body, but typed application/json: the call logs an error and runs no callback.
TEST_F(HttpRequestTest, FeedbackRefusesJsonRepliesAndLogsNoToken)
{
    LogCapture log;
    server.reply("POST", "/api/*/KX_Advices/GiveAdvice",
                 FakeServer::Reply{200, "application/json", R"({"Success":1})"});
    bool called = false;
    api().advices().sendFeedbackWithAdivce(
        &context, "A", "B", [&](const ServerReply &) { called = true; },
        [&](const platform::HttpError &) { called = true; });

    // Waits for the error marker this call logs.
    ASSERT_TRUE(waitUntil([&] { return log.text().contains("收拾收拾Error:"); }));
    EXPECT_FALSE(called);
    // The error line leaves out both the stored token "abc" and the action name.
    EXPECT_FALSE(log.text().contains("abc"));
    EXPECT_FALSE(log.text().contains("GiveAdvice"));
}

} // namespace
