/*
 * Tests SettingStatusModel over a FakeServer. Each test builds a game with stagedGame and hands it
 * to make(), which wraps it in a fresh GameWizard and model. It then drives changeStatus,
 * showRanking or tapStep and checks four things: the button title, the stage stored in the wizard,
 * the requests the server received, and the prompts and spinner text gathered in told. The model
 * and the test share the wizard, so a stage the model writes back shows in station(). Replies are
 * registered before the model is made or tapped, because a tap sends its request at once.
 */
#include "games/SettingStatusModel.h"

#include "games/GameRoutes.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/app/BuildSettings.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Step = GameWizard::Step;

// The exact target the model sends to read game 3008 back. Both the lost-start check and the
// ranking button expect it.
const QString statusInfoTarget = "/api/tok-1/KX_Games/GetGameInfoByGameId?GameId=3008";

// The status button's title at each stage, and the button pair every status prompt carries, in
// this order.
const QString startTitle = "设置开始";
const QString endTitle = "设置结束";
const QString busyTitle = "设置中";
const QStringList cancelOk{"取消", "确定"};

// The player's game, two players joined, at the given stage, with some values changed or removed.
QJsonObject stagedGame(const QJsonObject &changes = {}, const QStringList &removed = {})
{
    // The base game: id 3008, two players (BCount 2), and Station 1, which the cases below treat
    // as being set up.
    QJsonObject json{{"GameId", 3008},
                     {"GameName", "后海晨跑挑战"},
                     {"GameDate", "2024-05-11 07:00"},
                     {"Creater", "林晓峰"},
                     {"BCount", 2},
                     {"Intro", "后海滨海步道往返"},
                     {"CreateUser", 10001},
                     {"CheckCode", "8866"},
                     {"Station", 1}};
    // Changes are inserted over the base and replace keys of the same name. Removals run
    // afterwards, so a key that is both changed and removed ends up absent.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    for (const QString &key : removed)
        json.remove(key);
    return json;
}

// An envelope and a Data that both report Success 1 with the given stage. This is the shape that
// counts as a stage being set.
FakeServer::Reply stationSet(qint64 station)
{
    return FakeServer::jsonReply(QJsonObject{
        {"Success", 1}, {"Data", QJsonObject{{"Success", 1}, {"GameId", 3008}, {"Station", station}}}});
}

// A status step's model over a FakeServer, with its wizard and the screens it asked for recorded.
class SettingStatusModelTest : public ModelFixture<SettingStatusModel>
{
protected:
    // Clears every record and destroys the previous model before building the new one. This lets
    // loops call make once per case without an earlier model's signals or requests showing up in
    // the next case.
    SettingStatusModel &make(const QJsonObject &json)
    {
        told.clear();
        steps.clear();
        rankings.clear();
        server.clearReceived();
        model.reset();
        wizard = GameWizard::forCreatedGame(GameInfo(json));
        // The model gets the shared wizard, so gameInfo() reflects whatever either side sets.
        makeModel(GameStatusSetup{wizard}, services->server());
        QObject::connect(model.get(), &SettingStatusModel::openStep,
                         [this](Step step) { steps.push_back(step); });
        QObject::connect(model.get(), &SettingStatusModel::openRanking,
                         [this](const GameRankingSetup &setup) { rankings.append(setup); });
        return *model;
    }

    // QStringList::filter keeps each target that contains "/KX_Games/" plus the action as a
    // substring, whatever query follows.
    QStringList targetsOf(const QString &action) const
    {
        return server.receivedTargets().filter("/KX_Games/" + action);
    }
    // Reads the stage from the wizard rather than the model, so a test checks what the model
    // actually wrote back.
    qint64 station() const { return wizard->gameInfo().Station(); }

    std::shared_ptr<GameWizard> wizard;
    std::vector<Step> steps;
    QList<GameRankingSetup> rankings;
};

TEST_F(SettingStatusModelTest, RowsAndQrCodeFollowTheWizardsGame)
{
    // BCount is given here as the text "12" and still shows as "12人", so the row reads numbers
    // given as text.
    SettingStatusModel &status = make(stagedGame({{"BCount", "12"}}));
    EXPECT_EQ(status.rows(),
              QStringList({"后海晨跑挑战", "2024-05-11 07:00", "林晓峰", "12人", "后海滨海步道往返"}));
    // The link is the share site plus a path carrying the game id, 3008 here.
    EXPECT_EQ(status.qrLink(), platform::BuildSettings::shareSite() + "/Home/show?Type=Game&Value=3008");

    int changes = 0;
    QObject::connect(&status, &SettingStatusModel::gameChanged, [&changes] { ++changes; });
    // One setGameInfo call nulls the name, changes the date and drops three keys. It must emit
    // gameChanged exactly once, and the rows then show empty text for the null or missing fields
    // and "0人" for a missing count.
    wizard->setGameInfo(GameInfo(stagedGame(
        {{"GameName", QJsonValue::Null}, {"GameDate", "2024-06-01 08:00"}}, {"Creater", "Intro", "BCount"})));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(status.rows(), QStringList({"", "2024-06-01 08:00", "", "0人", ""}));

    // Without a GameId there is nothing to encode, so qrLink is empty.
    wizard->setGameInfo(GameInfo(stagedGame({}, {"GameId"})));
    EXPECT_EQ(status.qrLink(), "") << "no game id, no code";
}

// What the status button says and does at each stage, and what each outcome of a start leaves. A game being
// set up is started at once, with nothing asked before; a refused start leaves the stage, and so the title,
// as they were; the spinner closes every time. A started game's button does nothing, an ended one's says so.
TEST_F(SettingStatusModelTest, StatusTransitions)
{
    // The stage is given either as a number or as text, because both are read the same way. Stages
    // 0, 3 and 7 all show endTitle.
    struct Case
    {
        const char *name;
        QJsonValue station;
        QString title;
        bool starts = false;
        QString told = {}; // what a tap that sends nothing says, if anything
    };
    const QList<Case> cases{
        {.name = "being set up", .station = 1, .title = startTitle, .starts = true},
        {.name = "stage as text", .station = "1", .title = startTitle, .starts = true},
        {.name = "started", .station = 2, .title = busyTitle},
        {.name = "started, as text", .station = "2", .title = busyTitle},
        {.name = "ended", .station = 3, .title = endTitle, .told = "设置已结束"},
        {.name = "no stage", .station = 0, .title = endTitle, .told = "设置已结束"},
        {.name = "unknown stage", .station = 7, .title = endTitle, .told = "设置已结束"},
    };
    struct Outcome
    {
        const char *name;
        FakeServer::Reply reply;
        bool set;
    };
    // Only a reply whose envelope and Data both succeed counts as a start. An ErrMsg refusal, even
    // one that looks like a code, and a Data Success of 0 are all failures.
    const QList<Outcome> outcomes{
        {"success", stationSet(2), true},
        {"refusal", FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "不行"}}), false},
        {"refusal with a code", FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         false},
        {"refused inside Data",
         FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Success", 0}}}}), false},
    };
    const QString stationTarget = "/api/tok-1/KX_Games/SetGameStation?GameId=3008&Station=2";
    // Every case meets every outcome. A case that sends nothing breaks out after its first
    // outcome, because its reply is never used.
    for (const Case &test : cases) {
        for (const Outcome &outcome : outcomes) {
            SCOPED_TRACE(std::string(test.name) + ", " + outcome.name);
            // Registered before make, so the request sent by the first changeStatus gets this
            // outcome.
            server.reply("GET", gameStationRoute, outcome.reply);
            SettingStatusModel &status = make(stagedGame({{"Station", test.station}}));
            EXPECT_EQ(status.statusButtonTitle(), test.title);
            status.changeStatus();

            if (!test.starts) {
                EXPECT_EQ(status.statusButtonTitle(), test.title);
                EXPECT_TRUE(told.loading.isEmpty());
                // Waits up to 100 ms for a request that must never come.
                EXPECT_FALSE(server.waitForRequests(1, 100)) << "nothing is sent";
                // toInteger turns a stage given as text, such as "2", into the integer the wizard
                // holds, so both forms compare alike.
                EXPECT_EQ(station(), ServerValue::toInteger(test.station));
                if (test.told.isEmpty()) {
                    EXPECT_TRUE(told.prompts.isEmpty());
                } else {
                    ASSERT_EQ(told.prompts.size(), 1);
                    EXPECT_EQ(told.prompts.first().title, "提示");
                    EXPECT_EQ(told.prompts.first().message, test.told);
                    EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
                }
                break; // nothing was sent, so no outcome follows
            }
            // Only the spinner shows that the start is under way. The title changes only when the
            // reply says the stage was set.
            EXPECT_EQ(status.statusButtonTitle(), startTitle) << "the title stays while the start runs";
            EXPECT_TRUE(status.isLoading());
            // This second tap must not send anything; the single target checked after settling
            // proves it.
            status.changeStatus(); // while the start is under way
            ASSERT_TRUE(settled());

            EXPECT_EQ(server.receivedTargets(), QStringList({stationTarget})) << "the start, once, alone";
            EXPECT_EQ(status.statusButtonTitle(), outcome.set ? endTitle : startTitle);
            EXPECT_EQ(station(), outcome.set ? 2 : 1);
            // The last loading text is empty on success and on every failure alike.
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

// A start whose answer is lost may have been made: it is never sent again, and the game is read. The steps
// show the game as the server holds it; a stage other than the one asked is told as a failure, and an unread
// game as a result that is unknown.
TEST_F(SettingStatusModelTest, ALostChangeOfStageIsReadBack)
{
    // game is the reply to the read-back, and station is the stage the wizard should end at.
    // message is the single prompt expected; when it is empty, no prompt is expected.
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
    // The prompt shown when the read-back cannot confirm what the server holds.
    const QString unknown = "网络不稳定，结果未能确认，请稍后查看";
    // Each read game has BCount 5 against the local 2, so the count later shows whether the wizard
    // took the server's game. Game 3009 is refused even though its stage is 2, because it is not
    // this game.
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
    // Each way a station reply can be lost, from the fixture, is tried against each read-back
    // result.
    for (const LostReply &lost : lostReplies) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(lost.name) + ", " + check.name);
            server.reply("GET", gameStationRoute, lost.reply);
            server.reply("GET", gameInfoRoute, check.game);
            SettingStatusModel &status = make(stagedGame());
            status.changeStatus();
            status.changeStatus(); // a second tap while the change is under way
            ASSERT_TRUE(settled());

            // After settling, no further request arrives within 300 ms, so neither the start nor
            // the read is retried.
            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            EXPECT_EQ(targetsOf("SetGameStation").size(), 1);
            EXPECT_EQ(targetsOf("GetGameInfoByGameId"), QStringList({statusInfoTarget}));
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            EXPECT_EQ(station(), check.station);
            // endTitle shows only when the read-back proved stage 2; every other result leaves
            // startTitle.
            EXPECT_EQ(status.statusButtonTitle(), check.station == 2 ? endTitle : startTitle);
            if (check.station == 2) {
                status.changeStatus(); // a started game's button does nothing
                EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 100));
            }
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

// Against a server that cannot be reached, the start fails plainly. The model shows the ordinary
// failure prompt, without the confirming spinner text used for a lost reply, and keeps stage 1.
TEST_F(SettingStatusModelTest, AStartThatCannotBeSentFails)
{
    TestServices offline{goneServerUrl()};
    offline->session().saveToken("tok-1", "Token");
    wizard = GameWizard::forCreatedGame(GameInfo(stagedGame()));
    // Built directly rather than through make, so told has to be cleared and attached to this
    // model by hand.
    SettingStatusModel status(GameStatusSetup{wizard}, offline->server());
    told.clear();
    told.listenTo(&status);
    status.changeStatus();
    // Waits for both the single prompt and the spinner's end, since either may come first.
    ASSERT_TRUE(waitUntil([&] { return told.prompts.size() == 1 && !status.isLoading(); }));
    EXPECT_EQ(told.prompts.last().message, "设置状态失败");
    EXPECT_FALSE(told.loading.contains("网络不稳定，正在确认结果..."));
    EXPECT_EQ(station(), 1);
    EXPECT_EQ(status.statusButtonTitle(), startTitle);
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
    // Builds a body with Data's Success and the envelope's Success given separately; the envelope
    // defaults to 1.
    const auto nested = [](const QJsonValue &success, const QJsonValue &envelope = 1) {
        return QJsonObject{{"Success", envelope},
                           {"Data", QJsonObject{{"Success", success}, {"Station", 2}}}};
    };
    // Data's Success counts only as 1, "1" or true, and overrides the envelope both ways. The
    // envelope decides when Data is missing, is not an object, or lacks Success. An empty body is
    // false.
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
        // fromBody must accept every body here, the empty one included, so only stationWasSet
        // decides.
        const std::optional<ServerReply> reply = ServerReply::fromBody(test.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(SettingStatusModel::stationWasSet(*reply), test.set);
    }
}

// A double tap on "设置开始" starts the game once: the second tap, whether it comes while the start runs or
// after it was made, neither sends the start again nor goes further.
TEST_F(SettingStatusModelTest, ADoubleTapStartsTheGameOnce)
{
    // The first tap's start succeeds and sets stage 2.
    server.reply("GET", gameStationRoute, stationSet(2));
    SettingStatusModel &status = make(stagedGame());
    status.changeStatus();
    ASSERT_TRUE(settled());
    EXPECT_EQ(station(), 2);
    // Only Station is replaced in the wizard's game; the other fields are kept.
    EXPECT_EQ(wizard->gameInfo().GameName(), "后海晨跑挑战") << "the rest of the game stays";
    EXPECT_EQ(status.statusButtonTitle(), endTitle);

    // At stage 2, the second tap sends nothing, shows no spinner and asks nothing.
    status.changeStatus();
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_FALSE(status.isLoading());
    // Waits for a second request that must not come; the single recorded target is the first
    // start.
    EXPECT_FALSE(server.waitForRequests(2, 100));
    EXPECT_EQ(server.receivedTargets(),
              QStringList({"/api/tok-1/KX_Games/SetGameStation?GameId=3008&Station=2"}));
    EXPECT_EQ(station(), 2);
}

TEST_F(SettingStatusModelTest, RankingButton)
{
    // Its count and name differ from the staged game, so the opened ranking shows which game it
    // was given.
    const QJsonObject fresh = stagedGame({{"BCount", 9}, {"GameName", "新名字"}});
    struct Case
    {
        const char *name;
        QJsonObject game;
        // Without a reply, the game is refused locally: a count of 0 or a missing count sends no
        // request.
        std::optional<FakeServer::Reply> reply = {}; // none: no request is expected
        std::optional<GameInfo> opened = {};
        bool refused = false;
    };
    // A Data that is an array holds no game, so the ranking opens with the wizard's own game. A
    // server error is refused with the prompt.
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
            // The second tap comes before the reply, and only one read target may be recorded.
            status.showRanking(); // a second tap while the game is asked for
            ASSERT_TRUE(settled());
            EXPECT_EQ(server.receivedTargets(), QStringList({statusInfoTarget}));
        } else {
            EXPECT_TRUE(told.loading.isEmpty());
            EXPECT_TRUE(server.receivedTargets().isEmpty());
        }
        ASSERT_EQ(rankings.size(), test.opened ? 1 : 0);
        if (test.opened) {
            // Every opened ranking carries id 3008.
            EXPECT_EQ(rankings.first().gameID, 3008);
            EXPECT_EQ(rankings.first().gameInfo, *test.opened);
        }
        ASSERT_EQ(told.prompts.size(), test.refused ? 1 : 0);
        if (test.refused) {
            // Unlike the status prompts, this refusal has no title and a single button.
            EXPECT_EQ(told.prompts.first().title, "");
            EXPECT_EQ(told.prompts.first().message, "无法获得比赛详情");
            EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"确定"}));
        }
    }
}

TEST_F(SettingStatusModelTest, StepBar)
{
    // The game is at stage 2. Detail opens the form step, and tapping Status, this step's own
    // button, opens nothing.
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
        // Cleared per row, so each row compares only the signal its own tap emitted.
        steps.clear();
        status.tapStep(row.tapped);
        EXPECT_EQ(steps, row.opened ? std::vector<Step>{*row.opened} : std::vector<Step>());
    }
}

} // namespace
