/*
 * Tests the game information model on its own over a fake server. Each test drives joinGame and
 * showRanking, then reads the rows, join state, prompts, spinner texts, log and requests left
 * behind. make builds a new model for each case from a game's JSON. Before that, it clears the
 * recorded prompts, runs and rankings, and afterwards it hooks the model's openRun and openRanking
 * signals into those lists. passwordedGame gives one base game with optional changes and removals,
 * so each case states only what differs. Cases set the server's replies before calling make, and
 * wait with settled() or waitUntil before checking.
 */
#include "games/GameInfoModel.h"

#include "games/GameRoutes.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// The full target that a refresh of game 3001 sends under the fixture's token.
const QString gameInfoTarget = "/api/tok-1/KX_Games/GetGameInfoByGameId?GameId=3001";

// A passworded game that two players have joined, with some values changed or removed.
QJsonObject passwordedGame(const QJsonObject &changes = {}, const QStringList &removed = {})
{
    QJsonObject json{
        {"GameId", 3001}, {"GameName", "周末寻宝"}, {"GameDate", "2026-12-20 09:30"}, {"Creater", "跑团"},
        {"PCount", 50},   {"Intro", "绕湖一圈"},    {"CheckCode", "secret"},          {"BCount", 2},
        {"Station", 2}};
    // Changes are inserted over the defaults, so a changed key replaces its default. Removals run
    // last, so a key that is both changed and removed ends up missing.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    for (const QString &key : removed)
        json.remove(key);
    return json;
}

// A game's information model over a FakeServer, with the screens it asked for recorded.
class GameInfoModelTest : public ModelFixture<GameInfoModel>
{
protected:
    GameInfoModel &make(const QJsonObject &json, bool joined = false)
    {
        // The recorded output is cleared on every call because looping cases reuse one fixture.
        // Without this, a later case would see an earlier case's prompts and runs.
        told.clear();
        runs.clear();
        rankings.clear();
        makeModel(GameInfoSetup{.gameInfo = GameInfo(json), .joined = joined}, services->server());
        // runs and rankings record each openRun and openRanking emission of the model just made.
        QObject::connect(model.get(), &GameInfoModel::openRun,
                         [this](const RunStart &start) { runs.append(start); });
        QObject::connect(model.get(), &GameInfoModel::openRanking,
                         [this](const GameRankingSetup &setup) { rankings.append(setup); });
        return *model;
    }

    QStringList targetsOf(const QString &action) const
    {
        // filter matches substrings, so any target containing "/KX_Games/" followed by the action
        // counts, whatever its query.
        return server.receivedTargets().filter("/KX_Games/" + action);
    }

    QList<RunStart> runs;
    QList<GameRankingSetup> rankings;
};

TEST_F(GameInfoModelTest, RowsShowTheGameAndMissingValuesAsEmptyOrZero)
{
    using Row = GameInfoModel::Row;
    // The rows come as five labelled pairs in a fixed order, with PCount shown as text.
    EXPECT_EQ(make(passwordedGame()).rows(), QList<Row>({{"比赛名称", "周末寻宝"},
                                                         {"比赛时间", "2026-12-20 09:30"},
                                                         {"举办方", "跑团"},
                                                         {"人数限制", "50"},
                                                         {"比赛介绍", "绕湖一圈"}}));
    // A null or missing text shows as empty, and a missing PCount shows as "0".
    EXPECT_EQ(make({{"GameId", 1}, {"GameName", QJsonValue::Null}}).rows(),
              QList<Row>(
                  {{"比赛名称", ""}, {"比赛时间", ""}, {"举办方", ""}, {"人数限制", "0"}, {"比赛介绍", ""}}));
}

// The password reaches the server whole, percent-encoded, and never shows in the log; a game without a
// password box sends none, whatever was typed.
TEST_F(GameInfoModelTest, JoinSendsTheGameIdAndTheTypedPassword)
{
    struct Case
    {
        const char *name;
        QJsonValue checkCode;
        QString typed;
        QString target;
    };
    // Reserved characters and the space are percent-encoded, and the Chinese goes as UTF-8 bytes.
    // "0012" keeps its zeros. An empty typed password still sends "CheckCode=". A game with an
    // empty CheckCode sends nothing of what was typed.
    const QList<Case> cases{
        {.name = "symbols and Chinese",
         .checkCode = "secret",
         .typed = "a&b=c#d+e 深圳?",
         .target =
             "/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode=a%26b%3Dc%23d%2Be%20%E6%B7%B1%E5%9C%B3%3F"},
        {.name = "leading zeros",
         .checkCode = "0012",
         .typed = "0012",
         .target = "/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode=0012"},
        {.name = "nothing typed",
         .checkCode = "secret",
         .typed = "",
         .target = "/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode="},
        {.name = "no password box",
         .checkCode = "",
         .typed = "typed anyway",
         .target = "/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode="},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        // A failed join logs its request: neither the typed password nor the game's shows in it.
        server.reply("GET", joinGameRoute, serverError());
        LogCapture log;
        // Only the game's CheckCode changes per case. It is empty in the no-password-box case.
        make(passwordedGame({{"CheckCode", test.checkCode}})).joinGame(test.typed);
        ASSERT_TRUE(settled());
        EXPECT_EQ(targetsOf("JoinGame"), QStringList({test.target}));
        // An empty typed password would be found in any log, so only non-empty ones are checked.
        if (!test.typed.isEmpty()) {
            EXPECT_FALSE(log.text().contains(test.typed)) << log.text().toStdString();
        }
        // "secret" is the game's stored password in three of the cases, and it must not appear
        // even when something else was typed.
        EXPECT_FALSE(log.text().contains("secret"));
    }
}

// Every way the server can answer a join: what the player is told, what the button shows, and what the next
// tap does. A refusal is told in the screen's words whatever the server gives as its reason, which reaches
// the log only. The spinner is gone each time.
TEST_F(GameInfoModelTest, JoinOutcomes)
{
    const QStringList cancelOk{"取消", "确定"};
    const QStringList okOnly{"确定"};
    struct Case
    {
        const char *name;
        // Defaults to a passworded game. Only the no-password cases set it empty.
        QJsonValue checkCode = "secret";
        QJsonObject reply;
        QString title = {};
        QString message = {};
        QStringList buttons = {};
        int tag = 0;
        bool joined = false;
    };
    // Success counts when it is 1, "1" or true. Any refusal in a passworded game reads as a wrong
    // password whatever ErrMsg says. In a game without a password, a refusal reads as a failed
    // join with a lone OK button. Tag 20 marks only the success prompt.
    const QList<Case> cases{
        {.name = "success",
         .reply = {{"Success", 1}},
         .message = "加入成功",
         .buttons = cancelOk,
         .tag = 20,
         .joined = true},
        {.name = "success as text",
         .reply = {{"Success", "1"}},
         .message = "加入成功",
         .buttons = cancelOk,
         .tag = 20,
         .joined = true},
        {.name = "success as true",
         .reply = {{"Success", true}},
         .message = "加入成功",
         .buttons = cancelOk,
         .tag = 20,
         .joined = true},
        {.name = "wrong password",
         .reply = {{"Success", 0}, {"ErrMsg", "WrongCheckCode"}},
         .title = "警告",
         .message = "密码不正确",
         .buttons = cancelOk},
        {.name = "refused without a reason",
         .reply = {{"Success", 0}},
         .title = "警告",
         .message = "密码不正确",
         .buttons = cancelOk},
        {.name = "full, with a password",
         .reply = {{"Success", 0}, {"ErrMsg", "比赛人数已满"}},
         .title = "警告",
         .message = "密码不正确",
         .buttons = cancelOk},
        {.name = "a reason that is a number, with a password",
         .reply = {{"Success", 0}, {"ErrMsg", 12}},
         .title = "警告",
         .message = "密码不正确",
         .buttons = cancelOk},
        {.name = "refused, no password",
         .checkCode = "",
         .reply = {{"Success", "0"}},
         .title = "警告",
         .message = "加入比赛失败",
         .buttons = okOnly},
        {.name = "not signed in, no password",
         .checkCode = "",
         .reply = {{"Success", 0}, {"ErrMsg", "NotLogin"}},
         .title = "警告",
         .message = "加入比赛失败",
         .buttons = okOnly},
        {.name = "a reason that is a number, no password",
         .checkCode = "",
         .reply = {{"Success", 0}, {"ErrMsg", 12}},
         .title = "警告",
         .message = "加入比赛失败",
         .buttons = okOnly},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        server.replyJson("GET", joinGameRoute, test.reply);
        LogCapture log;
        GameInfoModel &info = make(passwordedGame({{"CheckCode", test.checkCode}}));
        // Before joining, the button shows the not-joined image.
        EXPECT_EQ(info.joinButtonImage(), "按钮_19.png");
        // Every case types the same password; only the reply differs.
        info.joinGame("1234");
        ASSERT_TRUE(settled());

        ASSERT_EQ(told.prompts.size(), 1);
        const platform::Prompt &prompt = told.prompts.first();
        EXPECT_EQ(prompt.title, test.title);
        EXPECT_EQ(prompt.message, test.message);
        EXPECT_EQ(prompt.buttonTitles(), test.buttons);
        EXPECT_EQ(prompt.tag, test.tag);
        EXPECT_EQ(info.isJoined(), test.joined);
        EXPECT_EQ(info.joinButtonImage(), test.joined ? "按钮_12.png" : "按钮_19.png");
        EXPECT_EQ(told.loading.last(), "") << "the spinner closes";
        EXPECT_EQ(server.receivedTargets().size(), 1) << "an answer needs no check";
        const QJsonValue reason = test.reply.value("ErrMsg");
        // Only a text reason is looked for in the log, since a numeric ErrMsg has no string to
        // find.
        if (reason.isString()) {
            EXPECT_TRUE(log.text().contains(reason.toString())) << "the reason is logged";
        }

        // Joined, the next tap starts the race; refused, it tries again.
        server.clearReceived();
        info.joinGame("1234");
        if (test.joined) {
            // Once joined, the tap emits openRun for a race of game 3001 straight away and sends
            // no request.
            EXPECT_EQ(runs, QList<RunStart>({RunStart{.mode = GameMode::Race, .gameId = 3001}}));
            EXPECT_FALSE(info.isLoading());
        } else {
            EXPECT_TRUE(runs.isEmpty());
            ASSERT_TRUE(settled());
            // When refused, the second tap sends a new JoinGame, the only one since the clear.
            EXPECT_EQ(targetsOf("JoinGame").size(), 1);
        }
    }
}

// A join whose answer is lost may have been taken: it is never sent again, and the games the player has
// joined say whether it was. Joined, the screen goes on as after a success and shows the game afresh; not
// joined, the player may try again; unread, the player is told the result is unknown. Never a password's
// message.
TEST_F(GameInfoModelTest, ALostJoinIsCheckedAgainstTheJoinedGames)
{
    // The refreshed game differs only in BCount, 3, so a refresh shows as BCount going from 2 to
    // 3.
    const QJsonObject fresh = passwordedGame({{"BCount", 3}});
    // Game 3002 appears in both joined lists, but listing a different game does not count as
    // joining this one.
    const QJsonObject other = passwordedGame({{"GameId", 3002}});
    struct Check
    {
        const char *name;
        FakeServer::Reply joined;
        bool isJoined = false;
        QString message;
    };
    // "Joined" means this game appears among the listed games, and "nothing joined" has no Data. A
    // refused or failing list leaves the result unknown.
    const QList<Check> checks{
        {.name = "joined",
         .joined = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonArray{other, fresh}}}),
         .isJoined = true,
         .message = "加入成功"},
        {.name = "not joined",
         .joined = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonArray{other}}}),
         .message = "加载错误，未能加入比赛，请重试"},
        {.name = "nothing joined",
         .joined = FakeServer::jsonReply(QJsonObject{{"Success", 1}}),
         .message = "加载错误，未能加入比赛，请重试"},
        {.name = "the list refused",
         .joined = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         .message = "网络不稳定，结果未能确认，请稍后查看"},
        {.name = "the list failing",
         .joined = serverError(),
         .message = "网络不稳定，结果未能确认，请稍后查看"},
    };
    // The refresh reply is set once for every case, but only the joined outcome asks for it.
    server.replyJson("GET", gameInfoRoute, QJsonObject{{"Success", 1}, {"Data", fresh}});
    // Every kind of lost answer is crossed with each of the five checks.
    for (const LostReply &lost : lostReplies) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(lost.name) + ", " + check.name);
            server.clearReceived();
            server.reply("GET", joinGameRoute, lost.reply);
            server.reply("GET", joinedGamesRoute, check.joined);
            GameInfoModel &info = make(passwordedGame());
            info.joinGame("1234");
            info.joinGame("1234"); // a second tap while the join is under way
            // Waits for a prompt and for loading to end, since the check runs only after the lost
            // join.
            ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() && !info.isLoading(); }));

            // Waits 300 ms for one more request and expects none, so neither the join nor the
            // check is repeated.
            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            EXPECT_EQ(targetsOf("JoinGame").size(), 1);
            EXPECT_EQ(server.receivedTargets().filter(joinedGamesTarget).size(), 1);
            // The spinner showed the confirming text while the check ran.
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            ASSERT_EQ(told.prompts.size(), 1);
            EXPECT_EQ(told.prompts.first().message, check.message);
            EXPECT_EQ(info.isJoined(), check.isJoined);
            EXPECT_EQ(targetsOf("GetGameInfoByGameId").size(), check.isJoined ? 1 : 0);
            // BCount reads 3 only after the joined case's refresh and stays 2 otherwise.
            EXPECT_EQ(info.gameInfo().BCount(), check.isJoined ? 3 : 2);
            // Only the joined outcome carries joinedPromptTag; the others carry 0.
            EXPECT_EQ(told.prompts.first().tag, check.isJoined ? GameInfoModel::joinedPromptTag : 0);
        }
    }
}

TEST_F(GameInfoModelTest, AJoinThatCannotBeSentSaysLoadError)
{
    // Services built over goneServerUrl(), apart from the fixture's, with a token saved so the
    // join is attempted.
    TestServices offline{goneServerUrl()};
    offline->session().saveToken("tok-1", "Token");
    GameInfoModel info(GameInfoSetup{.gameInfo = GameInfo(passwordedGame())}, offline->server());
    // told is hooked to this model by hand, since make is not used.
    told.listenTo(&info);
    info.joinGame("1234");
    ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() && !info.isLoading(); }));
    EXPECT_EQ(told.prompts.first().message, "加载错误");
    EXPECT_FALSE(told.loading.contains("网络不稳定，正在确认结果...")) << "nothing left, nothing to check";
    EXPECT_FALSE(info.isJoined());
}

TEST_F(GameInfoModelTest, AJoinedGameStartsItsRaceWithoutARequest)
{
    // A GameId given as the text "3001" still starts the race for game 3001, and joined=true makes
    // the tap start it at once.
    GameInfoModel &info = make(passwordedGame({{"GameId", "3001"}}), true);
    EXPECT_EQ(info.joinButtonImage(), "按钮_12.png");
    info.joinGame("ignored");
    const RunStart race{.mode = GameMode::Race, .gameId = 3001};
    EXPECT_EQ(runs, QList<RunStart>({race}));
    EXPECT_EQ(info.runStart(), race);
    EXPECT_EQ(info.runStart().levelLength, 0) << "a race, not a free run without a target";
    EXPECT_TRUE(told.loading.isEmpty());
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

TEST_F(GameInfoModelTest, ASecondTapWhileJoiningSendsNothing)
{
    // The refusal is delayed 100 ms so the second tap lands while the first request is still open.
    server.reply("GET", joinGameRoute, {.body = R"({"Success": 0})", .delayMs = 100});
    GameInfoModel &info = make(passwordedGame());
    info.joinGame("1");
    info.joinGame("2");
    ASSERT_TRUE(settled());
    // Only the first typed password, "1", is sent.
    EXPECT_EQ(targetsOf("JoinGame"), QStringList({"/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode=1"}));
    // One prompt in all: the second tap neither sends a request nor tells the player anything.
    EXPECT_EQ(told.prompts.size(), 1);
}

// A join reply with Data has the game asked for again: a game object replaces the record, anything else keeps
// it, id and all. The refresh is not logged (it carries the password).
TEST_F(GameInfoModelTest, AJoinWithDataRefreshesTheGame)
{
    // The fresh game differs in count, name and password, so a replacement shows in both gameInfo
    // and rows.
    const QJsonObject fresh =
        passwordedGame({{"BCount", 3}, {"GameName", "周末寻宝(新)"}, {"CheckCode", "fresh-secret"}});
    struct Case
    {
        const char *name;
        QJsonObject refreshReply;
        bool replaced;
    };
    const QList<Case> cases{
        {"a game", {{"Success", 1}, {"Data", fresh}}, true},
        {"no Data", {{"Success", 1}}, false},
        {"Data null", {{"Success", 1}, {"Data", QJsonValue::Null}}, false},
        {"Data an array", {{"Success", 1}, {"Data", QJsonArray{fresh}}}, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        // A successful join with non-null Data sets off the game request.
        server.replyJson("GET", joinGameRoute, QJsonObject{{"Success", 1}, {"Data", 1}});
        server.replyJson("GET", gameInfoRoute, test.refreshReply);
        LogCapture log;
        GameInfoModel &info = make(passwordedGame({{"BCount", 0}}));
        int changes = 0;
        // Counts gameInfoChanged emissions: one when the record is replaced, none otherwise.
        QObject::connect(&info, &GameInfoModel::gameInfoChanged, [&changes] { ++changes; });
        info.joinGame("secret");
        ASSERT_TRUE(settled());

        EXPECT_EQ(targetsOf("GetGameInfoByGameId"), QStringList({gameInfoTarget}));
        EXPECT_EQ(info.gameInfo(), GameInfo(test.replaced ? fresh : passwordedGame({{"BCount", 0}})));
        EXPECT_EQ(changes, test.replaced ? 1 : 0);
        EXPECT_EQ(info.rows().first().value, test.replaced ? "周末寻宝(新)" : "周末寻宝");
        // The typed "secret" is also inside "fresh-secret", so this one check covers both
        // passwords.
        EXPECT_FALSE(log.text().contains("secret")) << log.text().toStdString();
    }
}

// The refusal's words follow the box the player typed into, not a record refreshed since: a server that
// leaves the password out of its game (or sends it empty) still has a wrong password told as one.
TEST_F(GameInfoModelTest, ARefusalAfterARefreshStillSaysTheWrongPassword)
{
    const QList<QJsonObject> refreshed{passwordedGame({{"CheckCode", ""}}),
                                       passwordedGame({}, {"CheckCode"})};
    for (const QJsonObject &fresh : refreshed) {
        SCOPED_TRACE(fresh.contains("CheckCode") ? "password empty" : "password left out");
        // A refused join that still carries Data sets off the refresh too, as the next check
        // shows.
        server.replyJson("GET", joinGameRoute, QJsonObject{{"Success", 0}, {"Data", 1}});
        server.replyJson("GET", gameInfoRoute, QJsonObject{{"Success", 1}, {"Data", fresh}});
        GameInfoModel &info = make(passwordedGame());
        info.joinGame("1111");
        ASSERT_TRUE(settled());
        // After the refresh the held record has an empty or missing password.
        ASSERT_EQ(info.gameInfo(), GameInfo(fresh));
        told.clear();
        // A second attempt after the prompts are cleared. The reply set above is still a refusal.
        info.joinGame("2222");
        ASSERT_TRUE(settled());
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "警告");
        EXPECT_EQ(told.prompts.first().message, "密码不正确");
        // The Cancel and OK buttons of a passworded game, even though the refreshed record has no
        // password.
        EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList({"取消", "确定"}));
    }
}

TEST_F(GameInfoModelTest, AJoinWithoutDataAsksForNothingMore)
{
    server.replyJson("GET", joinGameRoute, R"({"Success": 1, "Data": null})");
    make(passwordedGame()).joinGame("secret");
    ASSERT_TRUE(settled());
    // Data null brings no game request, so only the join was sent.
    EXPECT_EQ(server.receivedTargets().size(), 1);
}

// After a join the refresh brings the players' count, and the ranking button then opens the ranking.
TEST_F(GameInfoModelTest, TheRefreshedCountOpensTheRanking)
{
    server.replyJson("GET", joinGameRoute, QJsonObject{{"Success", 1}, {"Data", 1}});
    server.replyJson("GET", gameInfoRoute,
                     QJsonObject{{"Success", 1}, {"Data", passwordedGame({{"BCount", 1}})}});
    GameInfoModel &info = make(passwordedGame({{"BCount", 0}}));
    info.showRanking();
    // value(0) gives a default prompt when there is none, so a missing alert fails on its message
    // instead of reading out of range.
    EXPECT_EQ(told.prompts.value(0).message, "无法获得比赛详情");
    info.joinGame("secret");
    // The join's refresh brings BCount 1, which lets the ranking through.
    ASSERT_TRUE(settled());
    told.clear();
    info.showRanking();
    ASSERT_TRUE(settled());
    EXPECT_EQ(rankings.size(), 1);
    EXPECT_TRUE(told.prompts.isEmpty());
}

TEST_F(GameInfoModelTest, RankingButton)
{
    const QJsonObject fresh = passwordedGame({{"BCount", 9}, {"GameName", "新名字"}});
    struct Case
    {
        const char *name;
        QJsonObject game;
        std::optional<FakeServer::Reply> reply = {}; // none: no request is expected
        QList<GameRankingSetup> opened = {};
        QString alert = {};
    };
    // A BCount of 0 or a missing BCount refuses without any request. Otherwise the game is
    // fetched: a game in the reply opens the ranking with it, a refused reply opens it with the
    // record already held, and a failure alerts.
    const QList<Case> cases{
        {.name = "nobody joined", .game = passwordedGame({{"BCount", 0}}), .alert = "无法获得比赛详情"},
        {.name = "count missing", .game = passwordedGame({}, {"BCount"}), .alert = "无法获得比赛详情"},
        {.name = "the game afresh",
         .game = passwordedGame(),
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", fresh}}),
         .opened = {{3001, GameInfo(fresh)}}},
        {.name = "no game in the reply",
         .game = passwordedGame(),
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}}),
         .opened = {{3001, GameInfo(passwordedGame())}}},
        {.name = "failure", .game = passwordedGame(), .reply = serverError(), .alert = "无法获得比赛详情"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.clearReceived();
        if (test.reply)
            server.reply("GET", gameInfoRoute, *test.reply);
        GameInfoModel &info = make(test.game);
        info.showRanking();
        info.showRanking(); // a second tap while waiting
        if (test.reply) {
            ASSERT_TRUE(settled());
            // Exactly one request, despite the two taps.
            EXPECT_EQ(server.receivedTargets(), QStringList({gameInfoTarget}));
        } else {
            // A refusal made without a request shows no spinner.
            EXPECT_TRUE(told.loading.isEmpty());
        }
        EXPECT_EQ(rankings.size(), test.opened.size());
        // Compares only up to the shorter list, since the size check above already reports a
        // difference in length.
        for (qsizetype index = 0; index < qMin(rankings.size(), test.opened.size()); ++index) {
            EXPECT_EQ(rankings.at(index).gameID, test.opened.at(index).gameID);
            EXPECT_EQ(rankings.at(index).gameInfo, test.opened.at(index).gameInfo);
        }
        QStringList alerts;
        for (const platform::Prompt &prompt : told.prompts) {
            EXPECT_EQ(prompt.title, "");
            EXPECT_EQ(prompt.buttonTitles(), QStringList({"确定"}));
            alerts.append(prompt.message);
        }
        // The second tap of a refused game is refused again.
        EXPECT_EQ(alerts, test.alert.isEmpty() ? QStringList() : QStringList(test.reply ? 1 : 2, test.alert));
    }
}

} // namespace
