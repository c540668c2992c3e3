#include "games/SettingStatusModel.h"

#include "games/GameRoutes.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/app/BuildSettings.h"
#include "support/FakeServer.h"
#include "support/FeedbackRecorder.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Step = GameWizard::Step;

const QString statusPointsTarget = "/api/tok-1/KX_Games/GetGamePointsByGameId?GameId=3008";
const QString statusInfoTarget = "/api/tok-1/KX_Games/GetGameInfoByGameId?GameId=3008";

const QString startTitle = "设置开始";
const QString endTitle = "设置结束";
const QString busyTitle = "设置中";
const QStringList cancelOk{"取消", "确定"};

// The player's game, two players joined, at the given stage, with some values changed or removed.
QJsonObject stagedGame(const QJsonObject &changes = {}, const QStringList &removed = {})
{
    QJsonObject json{{"GameId", 3008},
                     {"GameName", "后海晨跑挑战"},
                     {"GameDate", "2024-05-11 07:00"},
                     {"Creater", "林晓峰"},
                     {"BCount", 2},
                     {"Intro", "后海滨海步道往返"},
                     {"CreateUser", 10001},
                     {"CheckCode", "8866"},
                     {"Station", 1}};
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    for (const QString &key : removed)
        json.remove(key);
    return json;
}

QJsonArray route(int points)
{
    QJsonArray rows;
    for (int order = 0; order < points; ++order)
        rows.append(QJsonObject{{"OrderId", order}, {"Lat", 22.51 + order * 0.001}, {"Lng", 113.94}});
    return rows;
}

FakeServer::Reply stationSet(qint64 station)
{
    return FakeServer::jsonReply(QJsonObject{
        {"Success", 1}, {"Data", QJsonObject{{"Success", 1}, {"GameId", 3008}, {"Station", station}}}});
}

// A status step's model over a FakeServer, with its wizard and the screens it asked for recorded.
class SettingStatusModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services->session().saveToken("tok-1", "Token");
        server.replyJson("GET", gamePointsRoute, QJsonObject{{"Success", 1}, {"Data", route(5)}});
    }

    SettingStatusModel &make(const QJsonObject &json)
    {
        told.clear();
        steps.clear();
        rankings.clear();
        server.clearReceived();
        model.reset();
        wizard = GameWizard::forCreatedGame(GameInfo(json));
        model = std::make_unique<SettingStatusModel>(GameStatusSetup{wizard}, services->server());
        told.listenTo(model.get());
        QObject::connect(model.get(), &SettingStatusModel::openStep,
                         [this](Step step) { steps.push_back(step); });
        QObject::connect(model.get(), &SettingStatusModel::openRanking,
                         [this](const GameRankingSetup &setup) { rankings.append(setup); });
        return *model;
    }

    // Waits until the model waits no more; false when it never started or never ended.
    bool settled() const
    {
        return !told.loading.isEmpty() && waitUntil([this] { return !model->isLoading(); });
    }

    QStringList targetsOf(const QString &action) const
    {
        return server.receivedTargets().filter("/KX_Games/" + action);
    }
    qint64 station() const { return wizard->gameInfo().Station(); }

    FakeServer server;
    TestServices services{server.baseUrl()};
    std::shared_ptr<GameWizard> wizard;
    std::unique_ptr<SettingStatusModel> model;
    FeedbackRecorder told;
    std::vector<Step> steps;
    QList<GameRankingSetup> rankings;
};

TEST_F(SettingStatusModelTest, RowsAndQrCodeFollowTheWizardsGame)
{
    SettingStatusModel &status = make(stagedGame({{"BCount", "12"}}));
    EXPECT_EQ(status.rows(),
              QStringList({"后海晨跑挑战", "2024-05-11 07:00", "林晓峰", "12人", "后海滨海步道往返"}));
    EXPECT_EQ(status.qrLink(), platform::BuildSettings::shareSite() + "/Home/show?Type=Game&Value=3008");

    int changes = 0;
    QObject::connect(&status, &SettingStatusModel::gameChanged, [&changes] { ++changes; });
    wizard->setGameInfo(GameInfo(stagedGame(
        {{"GameName", QJsonValue::Null}, {"GameDate", "2024-06-01 08:00"}}, {"Creater", "Intro", "BCount"})));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(status.rows(), QStringList({"", "2024-06-01 08:00", "", "0人", ""}));

    wizard->setGameInfo(GameInfo(stagedGame({}, {"GameId"})));
    EXPECT_EQ(status.qrLink(), "") << "no game id, no code";
}

// What the status button says and does at each stage, and what each outcome of the change leaves. A refused
// or failed change leaves the stage, and so the title, as they were; the spinner closes every time.
TEST_F(SettingStatusModelTest, StatusTransitions)
{
    struct Case
    {
        const char *name;
        QJsonValue station;
        QString title;
        QString confirmation = {};       // the question asked before the change, if any
        std::optional<qint64> sent = {}; // the stage asked of the server; none: nothing is sent
        QString titleAfterSuccess = {};
    };
    const QList<Case> cases{
        {.name = "being set up", .station = 1, .title = startTitle, .sent = 2, .titleAfterSuccess = endTitle},
        {.name = "no stage yet", .station = 0, .title = startTitle, .sent = 2, .titleAfterSuccess = endTitle},
        {.name = "stage as text",
         .station = "1",
         .title = startTitle,
         .sent = 2,
         .titleAfterSuccess = endTitle},
        {.name = "started",
         .station = 2,
         .title = endTitle,
         .confirmation = "结束比赛后不能再开始，确定结束吗？",
         .sent = 3,
         .titleAfterSuccess = endTitle},
        {.name = "ended", .station = 3, .title = endTitle},
        {.name = "unknown stage", .station = 7, .title = endTitle},
    };
    struct Outcome
    {
        const char *name;
        std::function<FakeServer::Reply(qint64 sent)> reply;
        bool set;
    };
    const QList<Outcome> outcomes{
        {"success", stationSet, true},
        {"refusal",
         [](qint64) {
             return FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "不行"}});
         },
         false},
        {"refusal with a code",
         [](qint64) {
             return FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}});
         },
         false},
    };
    for (const Case &test : cases) {
        for (const Outcome &outcome : outcomes) {
            SCOPED_TRACE(std::string(test.name) + ", " + outcome.name);
            server.reply("GET", gameStationRoute, outcome.reply(test.sent.value_or(0)));
            SettingStatusModel &status = make(stagedGame({{"Station", test.station}}));
            EXPECT_EQ(status.statusButtonTitle(), test.title);
            status.changeStatus();

            if (!test.sent) {
                ASSERT_EQ(told.prompts.size(), 1);
                EXPECT_EQ(told.prompts.first().title, "提示");
                EXPECT_EQ(told.prompts.first().message, "设置已结束");
                EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
                EXPECT_TRUE(told.loading.isEmpty());
                EXPECT_TRUE(server.receivedTargets().isEmpty());
                break; // nothing was sent, so no outcome follows
            }
            if (!test.confirmation.isEmpty()) {
                ASSERT_EQ(told.prompts.size(), 1);
                EXPECT_EQ(told.prompts.first().title, "提示");
                EXPECT_EQ(told.prompts.first().message, test.confirmation);
                EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
                EXPECT_FALSE(status.isLoading()) << "nothing is sent before the answer";
                ASSERT_TRUE(told.answer(0, 1));
                told.prompts.clear();
            }
            EXPECT_EQ(status.statusButtonTitle(), busyTitle);
            status.changeStatus(); // while the change is under way
            ASSERT_TRUE(settled());

            const QString stationTarget =
                QString("/api/tok-1/KX_Games/SetGameStation?GameId=3008&Station=%1").arg(*test.sent);
            EXPECT_EQ(targetsOf("SetGameStation"), QStringList({stationTarget}));
            EXPECT_EQ(targetsOf("GetGamePointsByGameId"),
                      test.confirmation.isEmpty() ? QStringList({statusPointsTarget}) : QStringList());
            EXPECT_EQ(status.statusButtonTitle(), outcome.set ? test.titleAfterSuccess : test.title);
            EXPECT_EQ(station(), outcome.set ? *test.sent : ServerValue::toInteger(test.station));
            EXPECT_EQ(told.loading.last(), "") << "the spinner closes";
            if (outcome.set) {
                EXPECT_TRUE(told.prompts.isEmpty());
            } else {
                ASSERT_EQ(told.prompts.size(), 1);
                EXPECT_EQ(told.prompts.first().title, "提示");
                EXPECT_EQ(told.prompts.first().message, "设置状态失败");
                EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
            }
        }
    }
}

// A change whose answer is lost may have been made: it is never sent again, and the game is read. The steps
// show the game as the server holds it; a stage other than the one asked is told as a failure, and an unread
// game as a result that is unknown.
TEST_F(SettingStatusModelTest, ALostChangeOfStageIsReadBack)
{
    struct Check
    {
        const char *name;
        FakeServer::Reply game;
        qint64 station;
        QString message = {};
    };
    const auto game = [](const QJsonObject &json) {
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", json}});
    };
    const QString unknown = "网络不稳定，结果未能确认，请稍后查看";
    const QList<Check> checks{
        {.name = "started", .game = game(stagedGame({{"Station", 2}, {"BCount", 5}})), .station = 2},
        {.name = "not started",
         .game = game(stagedGame({{"BCount", 5}})),
         .station = 1,
         .message = "设置状态失败"},
        {.name = "the game failing", .game = serverError(), .station = 1, .message = unknown},
        {.name = "another game",
         .game = game(stagedGame({{"GameId", 3009}, {"Station", 2}})),
         .station = 1,
         .message = unknown},
    };
    for (const LostReply &lost : lostReplies) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(lost.name) + ", " + check.name);
            server.reply("GET", gameStationRoute, lost.reply);
            server.reply("GET", gameInfoRoute, check.game);
            SettingStatusModel &status = make(stagedGame());
            status.changeStatus();
            status.changeStatus(); // a second tap while the change is under way
            ASSERT_TRUE(settled());

            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            EXPECT_EQ(targetsOf("SetGameStation").size(), 1);
            EXPECT_EQ(targetsOf("GetGameInfoByGameId"), QStringList({statusInfoTarget}));
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            EXPECT_EQ(station(), check.station);
            EXPECT_EQ(status.statusButtonTitle(), check.station == 2 ? endTitle : startTitle);
            // The server's game, its players included, once it was read.
            EXPECT_EQ(wizard->gameInfo().BCount(), check.message != unknown ? 5 : 2);
            if (check.message.isEmpty()) {
                EXPECT_TRUE(told.prompts.isEmpty());
            } else {
                ASSERT_EQ(told.prompts.size(), 1);
                EXPECT_EQ(told.prompts.first().title, "提示");
                EXPECT_EQ(told.prompts.first().message, check.message);
            }
        }
    }
}

TEST_F(SettingStatusModelTest, AChangeThatCannotBeSentFails)
{
    TestServices offline{goneServerUrl()};
    offline->session().saveToken("tok-1", "Token");
    wizard = GameWizard::forCreatedGame(GameInfo(stagedGame({{"Station", 2}})));
    SettingStatusModel status(GameStatusSetup{wizard}, offline->server());
    told.clear();
    told.listenTo(&status);
    status.changeStatus();
    ASSERT_TRUE(told.answer(0, 1)); // 确定: the game ends
    ASSERT_TRUE(waitUntil([&] { return told.prompts.size() == 2 && !status.isLoading(); }));
    EXPECT_EQ(told.prompts.last().message, "设置状态失败");
    EXPECT_FALSE(told.loading.contains("网络不稳定，正在确认结果..."));
    EXPECT_EQ(station(), 2);
}

TEST_F(SettingStatusModelTest, AStartNeedsARouteOfFivePoints)
{
    struct Case
    {
        const char *name;
        FakeServer::Reply points;
        QString message; // empty: the start is sent
    };
    const QString tooFew = "未建满5个点不可上传哦...";
    const auto body = [](const QJsonObject &json) { return FakeServer::jsonReply(json); };
    const QList<Case> cases{
        {"four points", body({{"Success", 1}, {"Data", route(4)}}), tooFew},
        {"no points", body({{"Success", 1}, {"Data", QJsonArray()}}), tooFew},
        {"no Data", body({{"Success", 1}}), tooFew},
        {"Data null", body({{"Success", 1}, {"Data", QJsonValue::Null}}), tooFew},
        {"Data an object",
         body({{"Success", 1}, {"Data", QJsonObject{{"0", 1}, {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}}}}),
         tooFew},
        {"refused", body({{"Success", 0}, {"ErrMsg", "比赛不存在"}}), tooFew},
        {"failure", serverError(), "设置状态失败"},
        {"five points", body({{"Success", 1}, {"Data", route(5)}}), ""},
        {"eight points", body({{"Success", 1}, {"Data", route(8)}}), ""},
    };
    server.reply("GET", gameStationRoute, stationSet(2));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.reply("GET", gamePointsRoute, test.points);
        SettingStatusModel &status = make(stagedGame());
        status.changeStatus();
        ASSERT_TRUE(settled());
        EXPECT_EQ(targetsOf("GetGamePointsByGameId"), QStringList({statusPointsTarget}));
        if (test.message.isEmpty()) {
            EXPECT_EQ(targetsOf("SetGameStation").size(), 1);
            EXPECT_TRUE(told.prompts.isEmpty());
            EXPECT_EQ(station(), 2);
            continue;
        }
        EXPECT_TRUE(targetsOf("SetGameStation").isEmpty());
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "提示");
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(),
                  test.message == tooFew ? QStringList({"确定"}) : cancelOk);
        EXPECT_EQ(status.statusButtonTitle(), startTitle);
        EXPECT_EQ(station(), 1);
    }
}

// The stage was set when "Data" says so, whatever the envelope says; when "Data" says nothing, the envelope
// decides.
TEST_F(SettingStatusModelTest, ReadingWhetherTheStageWasSet)
{
    struct Case
    {
        const char *name;
        QJsonObject body;
        bool set;
    };
    const auto nested = [](const QJsonValue &success, const QJsonValue &envelope = 1) {
        return QJsonObject{{"Success", envelope},
                           {"Data", QJsonObject{{"Success", success}, {"Station", 2}}}};
    };
    const QList<Case> cases{
        {"1", nested(1), true},
        {"\"1\"", nested("1"), true},
        {"true", nested(true), true},
        {"0", nested(0), false},
        {"0 in an envelope of 1", nested(0, 1), false},
        {"1 in an envelope of 0", nested(1, 0), true},
        {"text", nested("abc"), false},
        {"2", nested(2), false},
        {"false", nested(false), false},
        {"Data without Success, envelope 1", {{"Success", 1}, {"Data", QJsonObject{{"Station", 2}}}}, true},
        {"Data an array, envelope 1",
         {{"Success", 1}, {"Data", QJsonArray{QJsonObject{{"Success", 1}}}}},
         true},
        {"Data an array, envelope 0",
         {{"Success", 0}, {"Data", QJsonArray{QJsonObject{{"Success", 1}}}}},
         false},
        {"Data missing, envelope 1", {{"Success", 1}}, true},
        {"Data missing, envelope \"1\"", {{"Success", "1"}}, true},
        {"Data missing, envelope 0", {{"Success", 0}}, false},
        {"nothing at all", {}, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<ServerReply> reply = ServerReply::fromBody(test.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(SettingStatusModel::stationWasSet(*reply), test.set);
    }
}

// The stage the server set is the wizard's: the next tap asks to end the game instead of starting it again.
TEST_F(SettingStatusModelTest, NoResendAfterASuccessfulStart)
{
    server.reply("GET", gameStationRoute, stationSet(2));
    SettingStatusModel &status = make(stagedGame());
    status.changeStatus();
    ASSERT_TRUE(settled());
    EXPECT_EQ(station(), 2);
    EXPECT_EQ(wizard->gameInfo().GameName(), "后海晨跑挑战") << "the rest of the game stays";

    status.changeStatus();
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().message, "结束比赛后不能再开始，确定结束吗？");
    ASSERT_TRUE(told.answer(0, 0)); // 取消
    EXPECT_FALSE(status.isLoading());
    EXPECT_EQ(targetsOf("SetGameStation").size(), 1);
    EXPECT_EQ(targetsOf("GetGamePointsByGameId").size(), 1);
}

TEST_F(SettingStatusModelTest, RankingButton)
{
    const QJsonObject fresh = stagedGame({{"BCount", 9}, {"GameName", "新名字"}});
    struct Case
    {
        const char *name;
        QJsonObject game;
        std::optional<FakeServer::Reply> reply = {}; // none: no request is expected
        std::optional<GameInfo> opened = {};
        bool refused = false;
    };
    const QList<Case> cases{
        {.name = "nobody joined", .game = stagedGame({{"BCount", 0}}), .refused = true},
        {.name = "count missing", .game = stagedGame({}, {"BCount"}), .refused = true},
        {.name = "the game afresh",
         .game = stagedGame(),
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", fresh}}),
         .opened = GameInfo(fresh)},
        {.name = "no game in the reply",
         .game = stagedGame(),
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonArray{fresh}}}),
         .opened = GameInfo(stagedGame())},
        {.name = "failure", .game = stagedGame(), .reply = serverError(), .refused = true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        if (test.reply)
            server.reply("GET", gameInfoRoute, *test.reply);
        SettingStatusModel &status = make(test.game);
        status.showRanking();
        if (test.reply) {
            status.showRanking(); // a second tap while the game is asked for
            ASSERT_TRUE(settled());
            EXPECT_EQ(server.receivedTargets(), QStringList({statusInfoTarget}));
        } else {
            EXPECT_TRUE(told.loading.isEmpty());
            EXPECT_TRUE(server.receivedTargets().isEmpty());
        }
        ASSERT_EQ(rankings.size(), test.opened ? 1 : 0);
        if (test.opened) {
            EXPECT_EQ(rankings.first().gameID, 3008);
            EXPECT_EQ(rankings.first().gameInfo, *test.opened);
        }
        ASSERT_EQ(told.prompts.size(), test.refused ? 1 : 0);
        if (test.refused) {
            EXPECT_EQ(told.prompts.first().title, "");
            EXPECT_EQ(told.prompts.first().message, "无法获得比赛详情");
            EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"确定"}));
        }
    }
}

TEST_F(SettingStatusModelTest, StepBar)
{
    const struct
    {
        Step tapped;
        std::optional<Step> opened;
    } rows[] = {
        {Step::Form, Step::Form},
        {Step::Detail, Step::Form},
        {Step::Route, Step::Route},
        {Step::Status, std::nullopt},
    };
    SettingStatusModel &status = make(stagedGame({{"Station", 2}}));
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.tapped));
        steps.clear();
        status.tapStep(row.tapped);
        EXPECT_EQ(steps, row.opened ? std::vector<Step>{*row.opened} : std::vector<Step>());
    }
}

} // namespace
