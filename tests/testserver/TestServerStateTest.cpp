/*
 * Exercises the local test server end to end. Each test loads the shipped fixtures into a new
 * TestServerRoutes, installs its routes on a FakeServer, and sends HTTP GETs as the signed-in
 * player. It then reads the JSON envelope of Success, Data and ErrMsg. The fixture's helpers build
 * on one another: call builds the URL with the local token, data also expects Success 1 and
 * unwraps Data, and wallet reads the player's statistics through data. Tests compare replies and
 * wallet snapshots taken before and after calls that change the world, and some read the server's
 * own records, such as run reports and SMS codes, back from the routes object. Calls within one
 * test share a single world, so their order matters, while every test starts again from the
 * fixtures as shipped.
 */
#include "JsonGet.h"
#include "games/RouteModel.h"
#include "model/RoutePoints.h"
#include "platform/geodesy/SphericalGeodesy.h"
#include "platform/location/GpxTrack.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "testserver/TestServerRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Percent-encodes every byte of the UTF-8 form outside the unreserved set, so Chinese text, spaces
// and a plus sign reach the server as themselves. The result is pure ASCII, so reading it as
// Latin-1 loses nothing.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The local server with a fresh world of the shipped fixtures, spoken to as the signed-in player.
class TestServerWorld : public ::testing::Test
{
protected:
    // Runs before each test on a new fixture object, so no test sees changes another one made. If
    // the fixtures fail to load, the assertion stops the test here with the loader's message.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir(), &error)) << qPrintable(error);
        // Reached only when loading succeeded, because a failed ASSERT returns from SetUp, so the
        // server is never given routes over a half-loaded world.
        routes.install(server);
    }

    // target: "<Controller>/<Action>" with its query, already percent-encoded.
    QJsonObject call(const QString &target)
    {
        // The local token is the first path segment of every request. It is the same token that a
        // successful Login returns in the login test, and the rest of the path picks the
        // controller and action.
        return getJson(manager, server.baseUrl() + "/api/t0k3n-local/" + target);
    }
    // The expectation is non-fatal, so a refused call still hands back its Data, Null in the
    // refusal shape pinned below, and the test goes on. The failure message names the target and
    // the server's ErrMsg.
    QJsonValue data(const QString &target)
    {
        const QJsonObject reply = call(target);
        EXPECT_EQ(reply["Success"], 1) << qPrintable(target) << " " << qPrintable(reply["ErrMsg"].toString());
        return reply["Data"];
    }
    // The statistics sit one level down, under Data inside the reply's Data. The outer object also
    // carries the player's picture, name and sex, as the first test's cases for users 10001 and
    // 10007 show. Tests compare two such snapshots to measure what a call changed.
    QJsonObject wallet()
    {
        return data("KX_User_Static/GetUserStaticByUserId?UserId=10001")["Data"].toObject();
    }
    // Collects one integer column in row order, so tests can check both membership and ordering. A
    // row without the key adds 0, and a value that is not an array yields an empty list.
    static QList<qint64> ids(const QJsonValue &rows, const char *key)
    {
        QList<qint64> result;
        for (const QJsonValue &row : rows.toArray())
            result.append(row[key].toInteger());
        return result;
    }

    // Declared before the server. SetUp fills it from the fixtures and installs it on the server,
    // and tests read its recorded state, such as run reports and SMS codes, directly.
    TestServerRoutes routes;
    FakeServer server;
    // One manager carries every request of a test, including those the logging test sends to its
    // second server.
    QNetworkAccessManager manager;
};

// Each list names the keys that every checked row must carry with a non-null value. The first test
// pairs each list with the calls whose replies have that shape.
const QStringList friendKeys{"UserID",  "NickName", "HeadImgUrl", "PersonId", "PersonLevel", "Scores",
                             "Lengths", "Lifes",    "Times",      "Sex",      "JoinTime"};
const QStringList userKeys{
    "BMI",          "Birthday",      "City",        "Country",          "Days_Start",      "Days_Start_Date",
    "HeadImgUrl",   "Heights",       "IsBgMusic",   "IsInfoOk",         "IsMoblileVerify", "IsReciveMsg",
    "IsSchoolMode", "IsStationOpen", "Level_Lengh", "Level_Lengh_Date", "Mobile",          "MobileVerifyCode",
    "OldYears",     "Province",      "Sex",         "UserID",           "UserType",        "Weights",
    "NickName",     "OpenId",        "Privilege",   "UnionId",          "WXNickName",      "WXSex"};
const QStringList statisticsKeys{"Diamonds",
                                 "FieldCount",
                                 "GoldCoins",
                                 "LastModifyPowerTime",
                                 "LastPersonId",
                                 "LastPersonLenValue",
                                 "LastPersonLevels",
                                 "LastPersonLifeValue",
                                 "Lifes",
                                 "MaxLengths",
                                 "MaxScores",
                                 "MaxSeconds",
                                 "PersonCount",
                                 "Powers",
                                 "ScoreLevel",
                                 "The1Nums",
                                 "The2Nums",
                                 "The3Nums",
                                 "TotalLengths",
                                 "TotalScores",
                                 "TotalSeconds",
                                 "UserId"};
const QStringList gameKeys{"Address",    "BCount",     "CheckCode", "City",      "Country",
                           "CreateUser", "Creater",    "FieldId",   "GameDate",  "GameId",
                           "GameName",   "GameType",   "Intro",     "IsLimited", "Lengths",
                           "PCount",     "PointCount", "Province",  "Station"};
const QStringList rankingKeys{"EndTime",   "FinalRanking", "GameId",  "IIDD",     "IsFinished",
                              "JoinTime",  "LastPoint",    "Lengths", "NickName", "Scores",
                              "StartTime", "Times",        "UserId"};
const QStringList orderKeys{"ADRLat", "ADRLng", "ADRText", "IIDD", "JJDateTime", "Title"};
const QStringList personKeys{"Levels",   "UpMoney",  "UpType",   "LifeValue",
                             "LenValue", "PlusCoin", "PlusLife", "PlusScore"};
// Purchase and upgrade replies carry the character's level fields together with the wallet totals
// after payment and the character's id.
const QStringList purchasedPersonKeys = personKeys + QStringList{"GoldCoins", "Diamonds", "PersonId"};
const QStringList ownedPersonKeys{"BuyDateTime", "IIDD",     "LastUpdate", "LenValue",
                                  "LifeValue",   "NowLevel", "PersonId",   "UserID"};
const QStringList loginKeys{"Token",    "UserId",         "IMEICode",     "AndroidVer",
                            "AppleVer", "RewardMsgCount", "SingleReward", "WinVer"};

TEST_F(TestServerWorld, EveryCallAnswersWithDataOfTheShapeItsReadersExpect)
{
    // One call and the shape its reply must have.
    struct Case
    {
        QString target;
        // The JSON type that Data itself must have, checked even when at selects a key inside it.
        QJsonValue::Type type;
        QString at = {};       // a key inside Data whose value is checked instead of Data itself
        QStringList keys = {}; // of that object, or of every element of that (non-empty) array
    };
    // Short aliases keep the table readable. JSON numbers are doubles, so a Number case means Data
    // is a bare number, as for Logout or AddFriend.
    const auto Object = QJsonValue::Object;
    const auto Array = QJsonValue::Array;
    const auto Number = QJsonValue::Double;
    // In order: the calls that change the world leave it fit for the ones after them.
    const QList<Case> cases = {
        {"KX_Users/Login?IMEICode=imei-local-0001", Object, "", loginKeys},
        {"KX_Users/Login?wxCode=071abc&IMEI=device-1", Object, "", loginKeys},
        {"KX_Users/Logout", Number},
        {"KX_Users/GetByUserId/10001", Object, "", userKeys},
        {"KX_Users/GetLoginInfoByUserId",
         Object,
         "",
         {"FriendCount", "FriendInfos", "User", "UserStatic", "SchoolRun"}},
        {"KX_Users/GetLoginInfoByUserId", Object, "FriendInfos", friendKeys},
        {"KX_Users/GetLoginInfoByUserId", Object, "User", userKeys},
        {"KX_Users/GetLoginInfoByUserId",
         Object,
         "SchoolRun",
         {"UserId", "Sex", "SchoolId", "MinSpeed", "MaxSpeed", "Lengths", "IsNeedPhoto"}},
        {"KX_Users/UpdateUserInfo?Weights=60&Heights=170&BirthDay=1992-06-18%2000:06:00&OldYears=32", Number},
        {"KX_Users/GetMobileVerify?Mobile=13912345678", Number},
        {"KX_Users/UpdateMobile?Mobile=13912345678&VerifyCode=1234", Number},
        {"KX_Users/QuerySignReward", Object},
        {"KX_Users/GetSignReward", Object},
        {"KX_Users/GetRewardMsgLists?PageNum=1",
         Array,
         "",
         {"IIDD", "UserId", "FromUserId", "NickName", "HeadImgUrl", "AddDate", "ReWardType", "RewardValues",
          "Msg"}},
        {"KX_Users/GetTheReward?IIDD=701", Object, "", {"GoldCoins", "Diamonds", "Powers"}},
        {"KX_User_Static/GetUserStaticByUserId?UserId=10001", Object, "", {"HeadImgUrl", "NickName", "Sex"}},
        {"KX_User_Static/GetUserStaticByUserId?UserId=10007", Object, "Data", statisticsKeys},
        {"KX_User_Static/BuyGold?Gold=%2B1000", Object, "", {"Gold", "Diamond"}},
        {"KX_User_Static/BuyDiamond?Diamond=%2B50", Object, "", {"Diamond"}},
        {"KX_User_Static/BuyPower?Power=10", Object, "", {"Diamond"}},
        {"KX_User_Friends/GetFriendInfos", Array, "", friendKeys},
        {"KX_User_Friends/GetUserByLatLng?minLat=0&minLng=0&maxLat=300&maxLng=300&Sex=&OldYears=&LastTime=",
         Array,
         "",
         {"HeadImgUrl", "LastTime", "Lat", "Lng", "Mobile", "NickName", "OldYears", "Sex", "UserID"}},
        {"KX_User_Friends/AddFriend?FromUserId=10001&ToUserId=10007&Message=10007", Number},
        {"KX_Persons/Get", Array, "", {"NeedMoneys", "PersonId", "PersonName", "TheOrder"}},
        {"KX_User_Person/ShowPerson?PersonId=1", Object, "", personKeys},
        {"KX_User_Person/ShowPerson?PersonId=3", Object, "", personKeys},
        {"KX_User_Person/GetUserPersonByUserId?userid=10001&PersonId=1", Object, "", ownedPersonKeys},
        {"KX_User_Person/GetByUserId?userid=10001", Array, "", ownedPersonKeys},
        {"KX_User_Person/UpgradePerson?PersonId=1", Object, "", purchasedPersonKeys},
        {"KX_User_Person/BuyPerson?PersonId=2", Object, "", purchasedPersonKeys},
        {"KX_User_Person/SelectPerson?PersonId=2", Object},
        {"KX_Person_Levels/Get", Array, "", personKeys},
        {"KX_Person_Levels/Get/2", Array, "", personKeys},
        {"KX_JiJie/"
         "AddJiJie?Title=Dawn%20run&ADRLat=22.54&ADRLng=113.95&ADRText=Nanshan&ADR_Province=&ADR_City=&"
         "ADR_District=&Types=&JJDateTime=2024-04-20%2007:00&Limit_Sex=1&Limit_Old_From=0&Limit_Old_To=100",
         Object, "", orderKeys},
        {"KX_JiJie/GetJiJieByShengShiQu?Province=&City=&District=&PageNo=1", Array, "", orderKeys},
        {"KX_JiJie/GetJiJieByLatLng?minLat=0&minLng=0&maxLat=180&maxLng=180&PageNo=1", Array, "", orderKeys},
        {"KX_JiJie/GetJiJieByIIDD?IIDD=501", Object, "", orderKeys},
        {"KX_Games/"
         "AddGame?GameName=Lunch%20run&GameType=open&GameDate=2024-05-01%2012:00&Intro=x&IsLimited=1&"
         "PCount=20&Creater=Lin&CheckCode=0520&Address=Nanshan&Country=&Province=&City=",
         Object, "", gameKeys},
        {"KX_Games/EditGame?GameId=3003&GameName=Noon%20run&GameDate=2024-05-02%2012:00&Intro=y&IsLimited=0&"
         "Creater=Lin&CheckCode=520&Address=Nanshan&Country=&Province=&City=",
         Object, "", gameKeys},
        {"KX_Games/SetGameStation?GameId=3003&Station=2", Object, "", {"Success"}},
        {"KX_Games/MyJoinedGames", Array, "", gameKeys},
        {"KX_Games/MyCreatedGames", Array, "", gameKeys},
        {"KX_Games/SearchGames?GameName=&Country=&Province=&City=&PageNum=1", Array, "", gameKeys},
        {"KX_Games/JoinGame?GameId=3005&CheckCode=", Object, "", gameKeys},
        {"KX_Games/GetGameInfoByGameId?GameId=3001", Object, "", gameKeys},
        {"KX_Games/GetGameRankingByGameId?GameId=3004", Array, "", rankingKeys},
        {"KX_Games/RefreshFinalRanking?GameId=3004", Array, "", rankingKeys},
        {"KX_Games/GetGamePointsByGameId?GameId=3001", Array, "", {"OrderId", "Lat", "Lng"}},
        {"KX_Games/AddGamePoints?GameId=3008&OrderId=0&Lat=22.512345&Lng=113.941234",
         Object,
         "",
         {"OrderId", "Lat", "Lng"}},
        {"KX_Fields/GetFieldsByLngLat?City=&Lng=113.95&Lat=22.54", Array, "", {"FieldId", "FieldName"}},
        {"KX_Fields/GetFieldsByCity?City=", Array, "", {"FieldId", "FieldName"}},
        {"KX_Points/Get?FieldId=1", Array, "", {"Lat", "Lng", "pointNo"}},
        {"KX_YuePao/AddYuePao?Types=2&FieldId=1&startPointNo=A0",
         Object,
         "",
         {"CreateTime", "FieldId", "FieldName", "IsValue", "NickName", "Points", "Routes", "Types", "UserId",
          "YPCounts", "YPID"}},
    };
    // Runs the calls strictly in table order. The login calls come before Logout, and the
    // purchases come after the reward and gold calls that fund them.
    for (const Case &c : cases) {
        // Tags every failure in this iteration with the call and the checked key, since one test
        // covers all the cases.
        SCOPED_TRACE(qPrintable(c.target + " " + c.at));
        const QJsonObject reply = call(c.target);
        EXPECT_EQ(reply["Success"], 1) << qPrintable(reply["ErrMsg"].toString());
        EXPECT_EQ(reply["ErrMsg"], "");
        // An ASSERT inside the loop ends the whole test at the first wrong type, because indexing
        // a Data of the wrong type would only give follow-on failures.
        ASSERT_EQ(reply["Data"].type(), c.type);
        const QJsonValue checked = c.at.isEmpty() ? reply["Data"] : reply["Data"][c.at];
        // An object is wrapped as a one-element array, so objects and arrays go through the same
        // key loop. An object can therefore never be empty, while an empty array fails on the next
        // line instead of passing with no key checked.
        const QJsonArray rows = checked.isArray() ? checked.toArray() : QJsonArray{checked};
        EXPECT_FALSE(rows.isEmpty());
        for (const QJsonValue &row : rows) {
            // A missing key reads as undefined, and both that and an explicit null fail, naming
            // the key.
            for (const QString &key : c.keys)
                EXPECT_FALSE(row[key].isUndefined() || row[key].isNull()) << qPrintable(key);
        }
    }
}

TEST_F(TestServerWorld, LoginNeedsAKnownDeviceCodeOrAWeChatCode)
{
    // Each query with the Success it must give. Only the fixture's device code signs in, or a
    // non-empty WeChat code together with a non-empty IMEI. An unknown code, the literal "(null)"
    // and empty values are refused with a non-empty message.
    const QList<std::pair<QString, int>> cases = {
        {"IMEICode=imei-local-0001", 1},
        {"IMEICode=imei-local-0002", 0},
        {"IMEICode=(null)", 0},
        {"IMEICode=", 0},
        {"wxCode=071abc&IMEI=device-1", 1},
        {"wxCode=&IMEI=device-1", 0},
        {"wxCode=071abc&IMEI=", 0},
    };
    for (const auto &[query, success] : cases) {
        const QJsonObject reply = call("KX_Users/Login?" + query);
        EXPECT_EQ(reply["Success"], success) << qPrintable(query);
        if (success) {
            // Either kind of login returns the token used in every URL here, the fixture's device
            // code for the next login, and 24 waiting reward messages, the same 24 the reward test
            // lists as ids 701 to 724.
            EXPECT_EQ(reply["Data"]["Token"], "t0k3n-local");
            EXPECT_EQ(reply["Data"]["IMEICode"], "imei-local-0001") << "the code of the next login";
            EXPECT_EQ(reply["Data"]["RewardMsgCount"], 24);
        } else {
            EXPECT_FALSE(reply["ErrMsg"].toString().isEmpty());
        }
    }
}

TEST_F(TestServerWorld, PurchasesChangeTheWalletTheMenuReadsNext)
{
    // One purchase and the change it must make to gold, diamonds and powers, each measured as
    // after minus before. For example, the first row gains 1000 gold for 10 diamonds.
    struct Case
    {
        QString target;
        qint64 gold, diamonds, powers;
    };
    // clang-format off
    const QList<Case> cases = {
        {"KX_User_Static/BuyGold?Gold=%2B1000",        1000,  -10, 0},
        {"KX_User_Static/BuyGold?Gold=+2000",          2000,  -18, 0}, // an unescaped plus arrives as a blank
        {"KX_User_Static/BuyPower?Power=10",              0,  -10, 5},
        {"KX_User_Static/BuyDiamond?Diamond=%2B100",      0,  100, 0},
        {"KX_User_Person/BuyPerson?PersonId=2",           0, -300, 0},
        {"KX_User_Person/UpgradePerson?PersonId=1",       0,  -80, 0}, // level 3 to 4 is paid in diamonds
        {"KX_User_Person/UpgradePerson?PersonId=2",   -2000,    0, 0}, // level 1 to 2 in gold
        {"KX_User_Static/ReduceDiamonds?Diamonds=25",     0,  -25, 0}, // a revive during a run
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.target));
        // Snapshots taken around each call isolate its effect, so no case needs the starting
        // balances. The cases still share one world, so each sees the balances the earlier ones
        // left.
        const QJsonObject before = wallet();
        const QJsonObject reply = data(c.target).toObject();
        const QJsonObject after = wallet();
        EXPECT_EQ(after["GoldCoins"].toInteger() - before["GoldCoins"].toInteger(), c.gold);
        EXPECT_EQ(after["Diamonds"].toInteger() - before["Diamonds"].toInteger(), c.diamonds);
        EXPECT_EQ(after["Powers"].toInteger() - before["Powers"].toInteger(), c.powers);
        // Some replies name the new balance Diamond and others Diamonds. Whichever is present must
        // equal the balance the wallet then reports.
        EXPECT_EQ(reply.contains("Diamond") ? reply["Diamond"] : reply["Diamonds"], after["Diamonds"]);
    }
    // Character 2 reached level 2 through its one upgrade after purchase. LastPersonLevels shows
    // 4, the level character 1 reached, so buying character 2 did not make it the current
    // character.
    EXPECT_EQ(data("KX_User_Person/ShowPerson?PersonId=2")["Levels"], 2);
    EXPECT_EQ(wallet()["LastPersonLevels"], 4) << "the current character was upgraded";
}

TEST_F(TestServerWorld, RefusesWhatTheWalletCannotPayAndChargesNothing)
{
    const QJsonObject before = wallet();
    // The refusals below are chosen around this balance: 1000 and 830 diamonds exceed it, and 521
    // is exactly one more than it holds.
    ASSERT_EQ(before["Diamonds"], 520);
    const QList<std::pair<QString, QString>> cases = {
        {"KX_User_Person/BuyPerson?PersonId=4", "钻石不足"},   // 1000 diamonds
        {"KX_User_Static/BuyGold?Gold=%2B100000", "钻石不足"}, // 830 diamonds
        {"KX_User_Static/BuyPower?Power=15", "没有这个商品"},
        {"KX_User_Person/BuyPerson?PersonId=1", "已拥有该角色"},
        {"KX_User_Person/UpgradePerson?PersonId=3", "您还未拥有此角色"},
        {"KX_User_Person/SelectPerson?PersonId=3", "您还未拥有此角色"},
        {"KX_User_Static/ReduceDiamonds?Diamonds=521", "钻石不足"},
        {"KX_User_Static/ReduceDiamonds?Diamonds=-5", "钻石数量不对"},
    };
    // A refusal must be exactly Success 0, a null Data and the expected message text, with no
    // extra key.
    for (const auto &[target, why] : cases) {
        const QJsonObject reply = call(target);
        EXPECT_EQ(reply, QJsonObject({{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", why}}))
            << qPrintable(target);
    }
    // Comparing the whole statistics object shows that no refused call charged anything or changed
    // powers or the current character's fields.
    EXPECT_EQ(wallet(), before);
}

TEST_F(TestServerWorld, EachRunStartsWithItsOwnIdAndASchoolRunWithItsTrack)
{
    // The shared position and run kind. The starts below vary only FUserId, the target length and
    // the school flag.
    const QString place = "Lat=22.543210&Lng=113.951234&RunType=1&RunMode=1";
    const QJsonObject first =
        data("KX_Runs/StartRun?" + place + "&FUserId=7&Level_Length=3000&IsSchool=0").toObject();
    const QJsonObject second =
        data("KX_Runs/StartRun?" + place + "&FUserId=0&Level_Length=3000&IsSchool=0").toObject();
    // Two starts that differ only in FUserId must still get distinct run ids.
    EXPECT_NE(first["RunId"].toString(), second["RunId"].toString());
    EXPECT_FALSE(first["StartTime"].toString().isEmpty());
    EXPECT_EQ(first["Points"], QJsonArray{}) << "a free run has no points";

    // A school run's points are those of the sample lap, moved along when the runner is far from it.
    const QJsonObject school =
        data("KX_Runs/startRunForSchool?" + place + "&FUserId=0&Level_Length=2000&IsSchool=1").toObject();
    const QJsonArray lap = school["Points"].toArray();
    ASSERT_EQ(lap.size(), 4);
    // The runner starts near the lap, so its first and last points come back unmoved, as the exact
    // equality requires.
    EXPECT_EQ(lap[0], QJsonObject({{"Lat", 22.5416495}, {"Lng", 113.9430269}}));
    EXPECT_EQ(lap[3], QJsonObject({{"Lat", 22.5456670}, {"Lng", 113.9489377}}));
    EXPECT_EQ(school["LenValue"], 10);
    // The start time must parse in exactly this pattern, with seconds and a 24-hour clock.
    EXPECT_TRUE(QDateTime::fromString(school["StartTime"].toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // About one degree of latitude north of the first request, the lap comes back shifted toward
    // the runner. The 1e-9 degree tolerance pins the shift of the second point exactly.
    const QJsonArray moved =
        data(
            "KX_Runs/startRunForSchool?Lat=23.5416671&Lng=113.9536130&FUserId=0&Level_Length=2000&IsSchool=1")
            ["Points"]
                .toArray();
    ASSERT_EQ(moved.size(), 4);
    EXPECT_NEAR(moved[1]["Lat"].toDouble(), 23.5443358, 1e-9);
    EXPECT_NEAR(moved[1]["Lng"].toDouble(), 113.9507160, 1e-9);
    // A start with no Lat and Lng is refused with a message, and no run is started.
    EXPECT_EQ(call("KX_Runs/StartRun?RunType=1")["ErrMsg"], "没有位置");

    // A run without a target, from a player in a game under way (林晓峰 is in 3001), is that game's race over
    // the same points.
    const QJsonObject race =
        data("KX_Runs/StartRun?" + place + "&FUserId=0&Level_Length=0&IsSchool=0").toObject();
    // Compared point for point, so the race's route is the school lap itself, not merely one of
    // the same length.
    EXPECT_EQ(race["Points"].toArray(), lap);

    // A race's progress, only in a game the player has joined, is answered with the runner's place. Its
    // action has two parts. In 3008 nobody has started yet; in 3001 two have finished.
    EXPECT_EQ(data("KX_Runs/KX_Games/UpdateLastPoint?IIDD=3008&Lengths=800&Times=300&LastPoint=2"), 1);
    EXPECT_EQ(data("KX_Runs/KX_Games/UpdateLastPoint?IIDD=3001&Lengths=800&Times=300&LastPoint=2"), 2);
    EXPECT_EQ(
        call("KX_Runs/KX_Games/UpdateLastPoint?IIDD=(null)&Lengths=800&Times=300&LastPoint=2")["ErrMsg"],
        "比赛不存在");
}

// The school's points are fixes of the sample lap that scripts/run replays, in the order the lap passes them,
// at the metres along it that the server names; a lap made anew without moving them fails here.
TEST_F(TestServerWorld, TheSchoolPointsAreFixesOfTheSampleLap)
{
    // Reads the lap from the resource bundle. A file that fails to parse stops the test with the
    // parser's message.
    const platform::GpxTrack track = platform::GpxTrack::fromFile(":/resources/tracks/sample.gpx");
    ASSERT_TRUE(track.isValid()) << track.errorString().toStdString();
    const platform::Coordinate start = track.points().front().coordinate;
    // Starts at the lap's first fix, printed with seven decimals like the server's points, so the
    // runner is near the lap and the points come back unmoved.
    const QJsonArray points =
        data(QString("KX_Runs/startRunForSchool?Lat=%1&Lng=%2&FUserId=0&Level_Length=2000&IsSchool=1")
                 .arg(start.latitude, 0, 'f', 7)
                 .arg(start.longitude, 0, 'f', 7))["Points"]
            .toArray();
    // How far along the lap each returned point lies, each allowed 5 m either way.
    const double metresAlong[] = {60, 603, 1211, 1693};
    ASSERT_EQ(points.size(), std::size(metresAlong));
    // Both variables persist across points, so each point is searched for only from the previous
    // point's fix onward. A point lying earlier on the lap than the one before it is never found
    // and fails the assertion.
    double metres = 0;
    size_t fix = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const platform::Coordinate point{points[i]["Lat"].toDouble(), points[i]["Lng"].toDouble()};
        // Advances until some fix lies within 5 cm of the point, adding the length of each leg
        // passed. For example, a point matching the third fix gets the first leg plus the second,
        // and a point matching the first fix would get 0.
        while (fix < track.points().size() &&
               platform::SphericalGeodesy::metres(track.points()[fix].coordinate, point) > 0.05) {
            // The index moves before its leg is added, so a leg is added only when a next fix
            // exists. Running off the end leaves fix equal to the size, which the assertion below
            // reports.
            if (++fix < track.points().size())
                metres += platform::SphericalGeodesy::metres(track.points()[fix - 1].coordinate,
                                                             track.points()[fix].coordinate);
        }
        ASSERT_LT(fix, track.points().size()) << "point " << i << " is no later fix of the lap";
        EXPECT_NEAR(metres, metresAlong[i], 5) << "point " << i;
    }
}

TEST_F(TestServerWorld, ARunReportIsReadBackThroughItsKeyAndCountsOncePerKey)
{
    const QJsonObject before = wallet();
    // Key "qwertyuiop": q 0, w 1, e 2, r 3, t 4, y 5, u 6, i 7, o 8, p 9.
    const QString numbers = "S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop";
    // S1 is the run id and S8 the key. Under it, S2 "wuyer" reads 16523 as the score, S3 "yqwe"
    // 5012 coins, S4 "wyqq" 1500 seconds and S5 "yqqq" 5000 metres. S9 "i" gives 7 diamonds and
    // S10 "r" 3 treasures, exactly the gains checked below.
    const QJsonObject first = data("KX_Runs/EndRun?S1=9001&" + numbers + "&S9=i&S10=r").toObject();
    const QJsonObject after = wallet();
    EXPECT_EQ(after["GoldCoins"].toInteger() - before["GoldCoins"].toInteger(), 5012);
    EXPECT_EQ(after["Diamonds"].toInteger() - before["Diamonds"].toInteger(), 7);
    EXPECT_EQ(after["TotalScores"].toInteger() - before["TotalScores"].toInteger(), 16523);
    EXPECT_EQ(after["TotalLengths"].toInteger() - before["TotalLengths"].toInteger(), 5000);
    EXPECT_EQ(after["TotalSeconds"].toInteger() - before["TotalSeconds"].toInteger(), 1500);
    // A score of 16523 is below the stored best, so MaxScores stays and the reply repeats the
    // existing best and score level.
    EXPECT_EQ(after["MaxScores"], before["MaxScores"]) << "35880 stays the best";
    EXPECT_EQ(first, QJsonObject({{"MaxScores", before["MaxScores"]}, {"ScoreLevel", before["ScoreLevel"]}}));

    // The same key again, with the token renewed: answered alike, counted nothing.
    EXPECT_EQ(data("KX_Runs/EndRun?S1=9001&" + numbers + "&S9=i&S10=r").toObject(), first);
    EXPECT_EQ(wallet(), after);

    // A best run raises the bests; a school run and a race carry no diamonds.
    data("KX_Runs/EndRunForSchool?S1=9002&S2=cdefgh&S3=b&S4=ba&S5=bcd&S6=&S7=1&S8=abcdefghij");
    EXPECT_EQ(wallet()["MaxScores"], 234567);
    // Under the reversed key "zyxwvutsrq", S2 "yz" reads 10 as the score. With no S9 sent, this
    // report's diamonds are 0.
    data("KX_Runs/EndRun?S1=9003&S2=yz&S3=y&S4=y&S5=y&S6=&S7=1&S8=zyxwvutsrq");
    // S1 may be the literal "(null)". Under key "bcdefghijk", S9 "c" reads 1, the diamonds
    // recorded for this report.
    data("KX_Runs/EndRunForYuePao?S1=(null)&S2=b&S3=b&S4=b&S5=b&S6=&S7=1&S8=bcdefghijk&S9=c&S10=b");

    // Every accepted report is recorded in call order, the repeat included, so five calls give
    // five reports.
    const QList<TestServerState::RunReport> reports = routes.runReports();
    ASSERT_EQ(reports.size(), 5);
    EXPECT_EQ(reports[0].action, "EndRun");
    EXPECT_EQ(reports[0].runId, "9001");
    EXPECT_EQ(reports[0].key, "qwertyuiop");
    EXPECT_EQ(QList<qint64>({reports[0].scores, reports[0].coins, reports[0].seconds, reports[0].metres,
                             reports[0].diamonds, reports[0].treasures}),
              QList<qint64>({16523, 5012, 1500, 5000, 7, 3}));
    // Only the second report, a repeat of the first, is flagged as again. The school report after
    // it is not.
    EXPECT_EQ(QList<bool>({reports[0].again, reports[1].again, reports[2].again}),
              QList<bool>({false, true, false}));
    EXPECT_EQ(reports[2].action, "EndRunForSchool");
    EXPECT_EQ(reports[2].seconds, 10);
    EXPECT_EQ(reports[3].scores, 10);
    EXPECT_EQ(reports[3].diamonds, 0);
    EXPECT_EQ(reports[4].action, "EndRunForYuePao");
    EXPECT_EQ(reports[4].diamonds, 1);
    EXPECT_EQ(reports[4].runId, "(null)");
}

TEST_F(TestServerWorld, AReportThatItsKeyCannotReadIsRefusedAndCountsNothing)
{
    const QJsonObject before = wallet();
    // Each target breaks one rule the server checks. The key must be ten distinct lowercase
    // letters, and each number must be non-empty and spelled only with key letters. The school
    // report also needs S5, and the YuePao report needs S10.
    const QStringList targets = {
        "KX_Runs/EndRun?S1=1&S2=w&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuio&S9=w&S10=w",     // nine letters
        "KX_Runs/EndRun?S1=1&S2=w&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuioq&S9=w&S10=w",    // a letter twice
        "KX_Runs/EndRun?S1=1&S2=w&S3=w&S4=w&S5=w&S6=&S7=1&S8=QWERTYUIOP&S9=w&S10=w",    // capitals
        "KX_Runs/EndRun?S1=1&S2=a&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuiop&S9=w&S10=w",    // not in the key
        "KX_Runs/EndRun?S1=1&S2=12&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuiop&S9=w&S10=w",   // plain digits
        "KX_Runs/EndRun?S1=1&S2=&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuiop&S9=w&S10=w",     // empty
        "KX_Runs/EndRunForSchool?S1=1&S2=w&S3=w&S4=w&S6=&S7=1&S8=qwertyuiop",           // no S5
        "KX_Runs/EndRunForYuePao?S1=1&S2=w&S3=w&S4=w&S5=w&S6=&S7=1&S8=qwertyuiop&S9=w", // no S10
    };
    for (const QString &target : targets)
        EXPECT_EQ(call(target)["ErrMsg"], "报告无效") << qPrintable(target);
    // Refused reports change no balance and are never recorded, not even as attempts.
    EXPECT_EQ(wallet(), before);
    EXPECT_TRUE(routes.runReports().isEmpty());
}

TEST_F(TestServerWorld, ARaceFinishIsAnsweredAndLogged)
{
    QStringList logged;
    // A second routes object with a log sink and its own server, so its lines can be collected
    // while the fixture's server is left alone.
    TestServerRoutes logging;
    logging.setLog([&logged](const QString &line) { logged.append(line); });
    QString error;
    ASSERT_TRUE(logging.loadFixtures(TestServerRoutes::defaultFixturesDir(), &error)) << qPrintable(error);
    FakeServer other;
    logging.install(other);
    // Mirrors call, but targets the second server and leaves the reply unchecked.
    const auto send = [&](const QString &target) {
        return getJson(manager, other.baseUrl() + "/api/t0k3n-local/" + target);
    };

    // Sends no S9 or S10, so its log lines show 0 diamonds and 0 treasures. Sending it twice marks
    // the second line as again.
    const QString report = "KX_Runs/EndRun?S1=9001&S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop";
    EXPECT_EQ(send(report)["Success"], 1);
    EXPECT_EQ(send(report)["Success"], 1);
    // A finish naming the literal "(null)" game is still answered with success and an empty object
    // as Data, and it is only logged.
    EXPECT_EQ(send("KX_Games/FinishGame?IIDD=(null)&StartTime=2024-05-18%2007%3A00%3A00&EndTime=(null)"
                   "&Lengths=5000&Scores=16523&Times=1500&LastPoint=3"),
              QJsonObject({{"Success", 1}, {"Data", QJsonObject{}}, {"ErrMsg", ""}}));
    // A finish in a game the player is in makes the player's row a finished one, placed by its score.
    EXPECT_EQ(send("KX_Games/FinishGame?IIDD=3008&StartTime=2024-05-18%2007%3A00%3A00&EndTime=(null)"
                   "&Lengths=5000&Scores=16523&Times=1500&LastPoint=5")["Success"],
              1);
    // The first ranking row of 3008 is now the player's, placed first by the score just sent. It
    // carries the sent StartTime and a non-empty EndTime even though "(null)" was sent.
    const QJsonObject first = send("KX_Games/GetGameRankingByGameId?GameId=3008")["Data"][0].toObject();
    EXPECT_EQ(first["NickName"], "林晓峰");
    EXPECT_EQ(first["FinalRanking"], 1);
    EXPECT_EQ(first["IsFinished"], 1);
    EXPECT_EQ(first["Scores"], 16523);
    EXPECT_EQ(first["StartTime"], "2024-05-18 07:00:00");
    EXPECT_FALSE(first["EndTime"].toString().isEmpty());
    // Both reports and both finishes are logged in call order. The percent-encoded times appear
    // decoded, and the literal "(null)" values appear unchanged.
    EXPECT_EQ(logged,
              QStringList({"run report EndRun S1=9001 key=qwertyuiop: score 16523, coins 5012, seconds "
                           "1500, metres 5000, diamonds 0, treasures 0",
                           "run report EndRun S1=9001 key=qwertyuiop: score 16523, coins 5012, seconds "
                           "1500, metres 5000, diamonds 0, treasures 0 (again)",
                           "race finish IIDD=(null) StartTime=2024-05-18 07:00:00 EndTime=(null): "
                           "metres 5000, score 16523, seconds 1500, last point 3",
                           "race finish IIDD=3008 StartTime=2024-05-18 07:00:00 EndTime=(null): "
                           "metres 5000, score 16523, seconds 1500, last point 5"}));
}

TEST_F(TestServerWorld, AnAddedFriendAppearsInBothFriendListsInScoreOrder)
{
    // Precondition: 10007 is not yet among the player's friends.
    ASSERT_FALSE(ids(data("KX_User_Friends/GetFriendInfos"), "UserID").contains(10007));
    EXPECT_EQ(data("KX_User_Friends/AddFriend?FromUserId=10001&ToUserId=10007&Message=10007"), 1);
    // A second add of the same friend still succeeds, and the count check below shows it adds no
    // second row.
    EXPECT_EQ(data("KX_User_Friends/AddFriend?FromUserId=10001&ToUserId=10007&Message=10007"), 1);
    // An unknown target user is refused outright.
    EXPECT_EQ(call("KX_User_Friends/AddFriend?FromUserId=10001&ToUserId=99999&Message=99999")["Success"], 0);

    const QJsonArray friends = data("KX_User_Friends/GetFriendInfos").toArray();
    const QJsonObject loginInfo = data("KX_Users/GetLoginInfoByUserId").toObject();
    // Login info must carry the very same friend list, and its count must match that list's
    // length.
    EXPECT_EQ(loginInfo["FriendInfos"], friends);
    EXPECT_EQ(loginInfo["FriendCount"], friends.size());
    EXPECT_EQ(ids(friends, "UserID").count(10007), 1);
    // Rows are sorted by score, highest first; rows with equal scores may come in either order.
    for (qsizetype i = 1; i < friends.size(); ++i)
        EXPECT_GE(friends[i - 1]["Scores"].toInteger(), friends[i]["Scores"].toInteger());
    const QJsonObject added = friends[ids(friends, "UserID").indexOf(10007)].toObject();
    EXPECT_EQ(added["NickName"], "周敏");
    EXPECT_EQ(added["Lifes"], "24") << "sent as text, like the other rows";
}

// The runners filter narrows the list: Sex is 1 or 2, OldYears an age band from 1 (0~10) to 6 (over 50).
TEST_F(TestServerWorld, TheRunnersFilterNarrowsTheList)
{
    // The expected ids for each filter, in list order. An empty value means that filter is unused,
    // and a filter matching nobody gives an empty list rather than a refusal.
    const struct
    {
        QString sex;
        QString oldYears;
        QList<qint64> ids;
    } cases[] = {
        {"", "", {10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011}},
        {"1", "", {10003, 10005, 10006, 10008, 10010}},
        {"1", "4", {10003, 10008}},
        {"2", "6", {}},
        {"", "6", {10010}},
        {"2", "1", {10011}},
        {"2", "3", {10002, 10004, 10007}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE((each.sex + "/" + each.oldYears).toStdString());
        // The box spans every fixture position, so only Sex and OldYears narrow the list. Even
        // unfiltered, the list leaves out the player's own id 10001.
        EXPECT_EQ(ids(data("KX_User_Friends/GetUserByLatLng?minLat=0&minLng=0&maxLat=300&maxLng=300&Sex=" +
                           each.sex + "&OldYears=" + each.oldYears + "&LastTime="),
                      "UserID"),
                  each.ids);
    }
}

TEST_F(TestServerWorld, AGameIsJoinedOnlyWithItsPasswordLeadingZerosKept)
{
    const QString join = "KX_Games/JoinGame?GameId=%1&CheckCode=%2";
    // A wrong password is refused with a message, and the game is not joined, as the MyJoinedGames
    // check below confirms.
    const QJsonObject wrong = call(join.arg(3002).arg("1111"));
    EXPECT_EQ(wrong["Success"], 0);
    EXPECT_EQ(wrong["ErrMsg"], "密码不正确");
    // The password is compared as text, so "520" does not match "0520".
    EXPECT_EQ(call(join.arg(3003).arg("520"))["Success"], 0) << "the password of 3003 is 0520";
    EXPECT_FALSE(ids(data("KX_Games/MyJoinedGames"), "GameId").contains(3002));

    // Joining 3002 with its password gives BCount 2, and the second join below leaves it at 2.
    EXPECT_EQ(data(join.arg(3002).arg("2468"))["BCount"], 2);
    EXPECT_EQ(data(join.arg(3003).arg("0520"))["GameId"], 3003);
    EXPECT_EQ(data(join.arg(3002).arg("2468"))["BCount"], 2) << "joining twice counts once";
    // In id order, 3002 and 3003 now sit beside 3001, 3004 and 3008, which the fixtures' player
    // had already joined.
    EXPECT_EQ(ids(data("KX_Games/MyJoinedGames"), "GameId"), QList<qint64>({3001, 3002, 3003, 3004, 3008}));
    EXPECT_TRUE(ids(data("KX_Games/GetGameRankingByGameId?GameId=3002"), "UserId").contains(10001));
    // An unknown game is refused even with an empty password.
    EXPECT_EQ(call(join.arg(9999).arg(""))["Success"], 0);
}

TEST_F(TestServerWorld, CreatedGamesAndOrdersShowInTheListsThatFollow)
{
    const QString name = "西丽湖晨跑寻宝";
    // The name, creator and places are percent-encoded so that they are stored and returned as the
    // same Chinese text. The game type is written already encoded.
    const QJsonObject game =
        data("KX_Games/AddGame?GameName=" + encoded(name) +
             "&GameType=%E5%85%AC%E5%BC%80%E7%BB%84&GameDate=2024-05-01%2007:00&Intro=&IsLimited=1&PCount=20"
             "&Creater=" +
             encoded("林晓峰") + "&CheckCode=007&Address=&Country=" + encoded("中国") +
             "&Province=" + encoded("广东省") + "&City=" + encoded("深圳市"))
            .toObject();
    const qint64 id = game["GameId"].toInteger();
    EXPECT_EQ(game["GameName"], name);
    // The password "007" comes back as text with its leading zeros.
    EXPECT_EQ(game["CheckCode"], "007");
    EXPECT_EQ(game["Station"], 1);
    EXPECT_TRUE(ids(data("KX_Games/MyCreatedGames"), "GameId").contains(id));
    // Searching by part of the name within the same country, province and city finds only the new
    // game.
    EXPECT_EQ(ids(data("KX_Games/SearchGames?GameName=" + encoded("西丽湖") + "&Country=" + encoded("中国") +
                       "&Province=" + encoded("广东省") + "&City=" + encoded("深圳市") + "&PageNum=1"),
                  "GameId"),
              QList<qint64>{id});
    // The creator may move the station, and the game info read back shows the new value.
    EXPECT_EQ(data(QString("KX_Games/SetGameStation?GameId=%1&Station=2").arg(id))["Success"], 1);
    EXPECT_EQ(data(QString("KX_Games/GetGameInfoByGameId?GameId=%1").arg(id))["Station"], 2);
    EXPECT_EQ(call("KX_Games/SetGameStation?GameId=3001&Station=3")["Success"], 0) << "someone else's game";

    const QJsonObject order =
        data("KX_JiJie/AddJiJie?Title=" + encoded("周日塘朗山") + "&ADRLat=22.5712&ADRLng=113.9938&ADRText=" +
             encoded("塘朗山郊野公园") + "&ADR_Province=" + encoded("广东省") +
             "&ADR_City=" + encoded("深圳市") + "&ADR_District=" + encoded("南山区") +
             "&Types=&JJDateTime=2024-04-21%2007:00&Limit_Sex=1&Limit_Old_From=0&Limit_Old_To=100")
            .toObject();
    // The newest order heads the first page, in exactly the shape AddJiJie returned.
    EXPECT_EQ(data("KX_JiJie/GetJiJieByShengShiQu?Province=&City=&District=&PageNo=1")[0], order);
    EXPECT_EQ(data("KX_JiJie/GetJiJieByIIDD?IIDD=" + order["IIDD"].toString())["ADRText"], "塘朗山郊野公园");
    // A small box around the new order's position finds that order alone.
    EXPECT_EQ(data("KX_JiJie/GetJiJieByLatLng?minLat=22.57&minLng=113.99&maxLat=22.58&maxLng=114&PageNo=1"),
              QJsonArray{order});
    // With the new order added, page 1 holds ten rows and page 2 the remaining five, fifteen in
    // all, so page 3 is empty.
    EXPECT_EQ(data("KX_JiJie/GetJiJieByShengShiQu?Province=&City=&District=&PageNo=2").toArray().size(), 5)
        << "the shipped orders fill more than a page of ten";
    EXPECT_EQ(data("KX_JiJie/GetJiJieByShengShiQu?Province=&City=&District=&PageNo=3"), QJsonArray());
}

// The shipped routes are ones the route editor itself could have laid: in order, each leg 100 to 300 m.
TEST_F(TestServerWorld, TheShippedRoutesKeepTheEditorsDistances)
{
    const QString points = "KX_Games/GetGamePointsByGameId?GameId=%1";
    // Each game with its expected point count. 3003 and 3008 have no route yet, and an empty route
    // must still read as a list.
    const QList<std::pair<int, int>> routes{{3001, 8}, {3004, 5}, {3003, 0}, {3008, 0}};
    for (const auto &[game, count] : routes) {
        SCOPED_TRACE(game);
        const QJsonValue rows = data(points.arg(game));
        EXPECT_EQ(rows.toArray().size(), count);
        // Reading must succeed even for an empty list. The ASSERT ends the test at the first game
        // whose rows do not read.
        const std::optional<QList<platform::Coordinate>> places = RoutePoints::fromRows(rows);
        ASSERT_TRUE(places) << "the rows are a list";
        RouteModel route;
        for (const platform::Coordinate &place : *places)
            EXPECT_TRUE(route.add(place)) << "a leg outside 100-300 m before place " << route.count();
        EXPECT_EQ(route.count(), count) << "every row read, in order";
    }
    // An unknown game gives an empty list, not a refusal.
    EXPECT_EQ(data(points.arg(9999)), QJsonArray());
}

TEST_F(TestServerWorld, AGamesCreatorSetsItsRouteOnePointAtATime)
{
    const QString add = "KX_Games/AddGamePoints?GameId=%1&OrderId=%2&Lat=%3&Lng=%4";
    struct Step
    {
        QString target;
        QString refusal; // empty when the point is set
    };
    // OrderId may replace an existing point or append exactly at the end. On the empty route, 1 is
    // refused and 0 is added, then 1 and 2 are appended and 1 is replaced. With three points, -1
    // and 4 are refused, because 3 would be the only valid append. 3001 belongs to someone else,
    // and 9999 does not exist.
    const Step steps[] = {
        {add.arg(3003).arg(1).arg("22.540000").arg("113.950000"), "点标顺序不对"},
        {add.arg(3003).arg(0).arg("22.540000").arg("113.950000"), ""},
        {add.arg(3003).arg(1).arg("22.541500").arg("113.950000"), ""},
        {add.arg(3003).arg(2).arg("22.543000").arg("113.950000"), ""},
        {add.arg(3003).arg(1).arg("22.541600").arg("113.950100"), ""},
        {add.arg(3003).arg(-1).arg("22.540000").arg("113.950000"), "点标顺序不对"},
        {add.arg(3003).arg(4).arg("22.540000").arg("113.950000"), "点标顺序不对"},
        {add.arg(3001).arg(8).arg("22.540000").arg("113.950000"), "不是比赛的创建者"},
        {add.arg(9999).arg(0).arg("22.540000").arg("113.950000"), "比赛不存在"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(qPrintable(step.target));
        const QJsonObject reply = call(step.target);
        EXPECT_EQ(reply["Success"], step.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(reply["ErrMsg"], step.refusal);
    }
    // The replaced point 1 keeps its place in the order and takes the position of the later
    // request.
    const QJsonArray expected{
        QJsonObject{{"OrderId", 0}, {"Lat", 22.54}, {"Lng", 113.95}},
        QJsonObject{{"OrderId", 1}, {"Lat", 22.5416}, {"Lng", 113.9501}},
        QJsonObject{{"OrderId", 2}, {"Lat", 22.543}, {"Lng", 113.95}},
    };
    EXPECT_EQ(data("KX_Games/GetGamePointsByGameId?GameId=3003"), expected);
    // The refused request left 3001's eight points untouched.
    EXPECT_EQ(data("KX_Games/GetGamePointsByGameId?GameId=3001").toArray().size(), 8) << "refused, unchanged";
}

// Ten rewards a page; a claimed one leaves its page, and the rows after it move up.
TEST_F(TestServerWorld, AClaimedRewardReachesTheWalletAndLeavesTheList)
{
    // Inclusive range of ids, so 701 to 710 gives ten ids.
    const auto idsFrom = [](qint64 first, qint64 last) {
        QList<qint64> range;
        for (qint64 id = first; id <= last; ++id)
            range.append(id);
        return range;
    };
    const auto page = [this](int number) {
        return ids(data(QStringLiteral("KX_Users/GetRewardMsgLists?PageNum=%1").arg(number)), "IIDD");
    };
    // The 24 rewards fill pages of ten as 10, 10 and 4, and page 4 is empty.
    ASSERT_EQ(page(1), idsFrom(701, 710));
    ASSERT_EQ(page(2), idsFrom(711, 720));
    ASSERT_EQ(page(3), idsFrom(721, 724));
    EXPECT_EQ(page(4), QList<qint64>());

    const QJsonObject before = wallet();
    // Reward 702 adds 20 diamonds. The reply carries the three new balances, and the other two
    // stay as they were.
    const QJsonObject diamondsReply = data("KX_Users/GetTheReward?IIDD=702").toObject();
    EXPECT_EQ(diamondsReply["Diamonds"], before["Diamonds"].toInteger() + 20);
    EXPECT_EQ(diamondsReply["GoldCoins"], before["GoldCoins"]);
    EXPECT_EQ(diamondsReply["Powers"], before["Powers"]);
    // Reward 707 adds 2000 gold.
    EXPECT_EQ(data("KX_Users/GetTheReward?IIDD=707")["GoldCoins"], before["GoldCoins"].toInteger() + 2000);
    const QJsonObject after = wallet();
    EXPECT_EQ(after["Diamonds"], before["Diamonds"].toInteger() + 20);
    EXPECT_EQ(after["GoldCoins"], before["GoldCoins"].toInteger() + 2000);

    // With 702 and 707 gone, the later rows move up: page 1 takes in 711 and 712, and page 3 keeps
    // only 723 and 724.
    EXPECT_EQ(page(1), (QList<qint64>{701, 703, 704, 705, 706, 708, 709, 710, 711, 712}));
    EXPECT_EQ(page(3), idsFrom(723, 724));
    // The login's message count drops from 24 to 22, one for each claimed reward.
    EXPECT_EQ(data("KX_Users/Login?IMEICode=imei-local-0001")["RewardMsgCount"], 22);
    // A claimed reward is refused on the second try, and the wallet check below shows nothing was
    // added.
    EXPECT_EQ(call("KX_Users/GetTheReward?IIDD=702")["Success"], 0) << "claimed once only";
    EXPECT_EQ(wallet()["Diamonds"], after["Diamonds"]);
}

TEST_F(TestServerWorld, SelectingACharacterMakesItTheCurrentOne)
{
    // Buys diamonds first so that character 3 is affordable. A new character starts at level 1.
    data("KX_User_Static/BuyDiamond?Diamond=%2B1000");
    EXPECT_EQ(data("KX_User_Person/BuyPerson?PersonId=3")["Levels"], 1);
    EXPECT_EQ(data("KX_User_Person/SelectPerson?PersonId=3")["LastPersonId"], 3);
    const QJsonObject current = wallet();
    EXPECT_EQ(current["LastPersonId"], 3);
    EXPECT_EQ(current["LastPersonLevels"], 1);
    const QJsonObject loginInfo = data("KX_Users/GetLoginInfoByUserId").toObject();
    // Login info's UserStatic is the same object the wallet call returns.
    EXPECT_EQ(loginInfo["UserStatic"], current);
    // The menu's ranking draws the player's own row with the character chosen.
    QJsonObject ownRow;
    // The player's own row is among FriendInfos, and it reports the selected character and that
    // character's level.
    for (const QJsonValue row : loginInfo["FriendInfos"].toArray()) {
        if (row["UserID"] == 10001)
            ownRow = row.toObject();
    }
    EXPECT_EQ(ownRow["PersonId"], 3);
    EXPECT_EQ(ownRow["PersonLevel"], 1);
    // Selecting an unowned character is refused and leaves the current one unchanged.
    EXPECT_EQ(call("KX_User_Person/SelectPerson?PersonId=4")["Success"], 0) << "not owned";
    EXPECT_EQ(wallet(), current);
}

} // namespace

// The SMS code "sent" is logged for whoever plays against the server, and only that code, sent as text for
// that number, changes the user's number; it is used once.
TEST_F(TestServerWorld, AMobileChangeNeedsTheCodeLoggedForThatNumber)
{
    const QString mobile = "13912345678";
    {
        // LogCapture collects log lines only while in scope, so this block captures just the
        // verification request.
        LogCapture log;
        EXPECT_EQ(data("KX_Users/GetMobileVerify?Mobile=" + mobile), 1);
        EXPECT_TRUE(log.lines().contains("SMS code for 13912345678: " + routes.smsCodeSentTo(mobile)))
            << qPrintable(log.text());
    }
    // Read from the routes' own record. A number that was never sent a code has an empty one.
    const QString code = routes.smsCodeSentTo(mobile);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_TRUE(routes.smsCodeSentTo("13900000000").isEmpty());
    // The wrong number is refused, and so is the right code with a leading zero, since codes
    // compare as text. The right pair is accepted once and refused when reused. Refusals still
    // come with Success 1, carrying "ErrCode" as Data, since data() expects Success 1.
    const QList<std::pair<QString, QJsonValue>> cases = {
        {"Mobile=13900000000&VerifyCode=" + code, "ErrCode"},
        {"Mobile=" + mobile + "&VerifyCode=0" + code, "ErrCode"},
        {"Mobile=" + mobile + "&VerifyCode=" + code, 1},
        {"Mobile=" + mobile + "&VerifyCode=" + code, "ErrCode"},
    };
    for (const auto &[query, expected] : cases) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(data("KX_Users/UpdateMobile?" + query), expected);
    }
    // The new number is stored and read back as a number rather than text.
    EXPECT_EQ(data("KX_Users/GetByUserId/10001")["Mobile"].toInteger(), 13912345678LL);
    // The accepted code is cleared, so it cannot be used again.
    EXPECT_TRUE(routes.smsCodeSentTo(mobile).isEmpty());
}
