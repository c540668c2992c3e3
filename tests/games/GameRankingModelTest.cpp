/*
 * Checks GameRankingModel over a FakeServer: how a ranking row's JSON becomes the texts shown, how
 * load, reload and refresh ask for game 3001's ranking, and what they announce. The fixture counts
 * rankingsChanged signals in listsShown, so a test can wait for the nth list and check that a
 * failure or a stale reply adds none. The told recorder from ModelFixture is read for the spinner
 * texts, the prompts and the withdrawn prompts. Replies are set on the server before the call that
 * asks.
 */
#include "games/GameRankingModel.h"

#include "games/GameRoutes.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The one request target each ranking request for game 3001 is expected to reach, with the token
// saved as tok-1.
const QString rankingTarget = "/api/tok-1/KX_Games/GetGameRankingByGameId?GameId=3001";

// A finished player whose score is 100 − place and whose UserId is 500 + place, so rows differ by
// place.
QJsonObject player(const QString &name, int place)
{
    return {{"NickName", name}, {"FinalRanking", place}, {"Scores", 100 - place}, {"Lengths", 800},
            {"Times", 300},     {"IsFinished", 1},       {"UserId", 500 + place}};
}

QJsonObject rankingReply(const QJsonArray &rows)
{
    return {{"Success", 1}, {"Data", rows}};
}

QStringList namesOf(const QList<GameRankingInfo> &rankings)
{
    QStringList names;
    for (const GameRankingInfo &ranking : rankings)
        names.append(ranking.NickName());
    return names;
}

// A ranking model of game 3001 over a FakeServer, counting the lists it announced.
class GameRankingModelTest : public ModelFixture<GameRankingModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        makeModel(GameRankingSetup{.gameID = 3001, .gameInfo = GameInfo()}, services->server());
        // Each rankingsChanged counts as one list shown; failures are checked by this count
        // staying still.
        QObject::connect(model.get(), &GameRankingModel::rankingsChanged, [this] { ++listsShown; });
    }

    bool listsShownReach(int count) const
    {
        // Waits until at least count lists were announced, and gives false if that does not
        // happen.
        return waitUntil([&] { return listsShown >= count; });
    }

    int listsShown = 0;
};

TEST_F(GameRankingModelTest, RowTexts)
{
    using Row = GameRankingModel::Row;
    struct Case
    {
        const char *name;
        QJsonObject json;
        Row row;
    };
    const QList<Case> cases{
        {"finished",
         {{"FinalRanking", 1},
          {"NickName", "小明"},
          {"Scores", 120},
          {"Lengths", 850},
          {"Times", 300},
          {"IsFinished", 1}},
         {"1", "小明", "120分", "850m", "300s", "已完成"}},
        {"numbers as text",
         {{"FinalRanking", "2"},
          {"NickName", "小红"},
          {"Scores", "120"},
          {"Lengths", "850"},
          {"Times", "300"},
          {"IsFinished", "0"}},
         {"2", "小红", "120分", "850m", "300s", "未完成"}},
        {"finished as any other number", {{"IsFinished", 2}}, {"0", "", "0分", "0m", "0s", "已完成"}},
        {"missing values", {}, {"0", "", "0分", "0m", "0s", "未完成"}},
        {"null values",
         {{"NickName", QJsonValue::Null}, {"Scores", QJsonValue::Null}, {"IsFinished", QJsonValue::Null}},
         {"0", "", "0分", "0m", "0s", "未完成"}},
        {"values of the wrong kind",
         {{"NickName", QJsonArray{1}}, {"Scores", QJsonObject{}}, {"Times", "abc"}},
         {"0", "", "0分", "0m", "0s", "未完成"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const Row row = GameRankingModel::rowTexts(GameRankingInfo(test.json));
        EXPECT_EQ(row, test.row);
        // Null or mistyped values must never come out as the word "null" in any text.
        for (const QString &text : {row.finalRanking, row.nickName, row.scores, row.lengths, row.times})
            EXPECT_FALSE(text.contains("null"));
    }
}

TEST_F(GameRankingModelTest, LoadShowsTheRankingInTheServersOrder)
{
    server.replyJson("GET", gameRankingRoute,
                     rankingReply({player("甲", 1), player("乙", 2), player("丙", 3)}));
    model->load();
    ASSERT_TRUE(listsShownReach(1));
    EXPECT_EQ(server.receivedTargets(), QStringList({rankingTarget}));
    EXPECT_EQ(namesOf(model->rankings()), QStringList({"甲", "乙", "丙"}));
    EXPECT_EQ(model->rowAt(1).finalRanking, "2");
    // Index 3 is past the three rows, and it gives an empty Row instead of failing.
    EXPECT_EQ(model->rowAt(3), GameRankingModel::Row()) << "a row that is not there";
    EXPECT_TRUE(told.loading.isEmpty()) << "the first load shows no spinner";
    EXPECT_TRUE(told.prompts.isEmpty());
}

// The reload replaces the list with its reply, whatever the reply holds.
TEST_F(GameRankingModelTest, AReloadReplacesTheList)
{
    struct Case
    {
        const char *name;
        QJsonObject reply;
        QStringList names;
    };
    const QList<Case> cases{
        {"new rows", rankingReply({player("丁", 1)}), {"丁"}},
        {"no Data", {{"Success", 1}}, {}},
        {"Data null", {{"Success", 1}, {"Data", QJsonValue::Null}}, {}},
        {"Data an object", {{"Success", 1}, {"Data", player("戊", 1)}}, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Both the counter and the recorder are reset so each case counts only its own two lists.
        listsShown = 0;
        told.clear();
        server.replyJson("GET", gameRankingRoute, rankingReply({player("甲", 1), player("乙", 2)}));
        model->load();
        ASSERT_TRUE(listsShownReach(1));

        server.replyJson("GET", gameRankingRoute, test.reply);
        model->reload();
        // reload marks the model loading at once, before any reply comes in.
        EXPECT_TRUE(model->isLoading()) << "the spinner shows";
        ASSERT_TRUE(listsShownReach(2));
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(namesOf(model->rankings()), test.names);
        EXPECT_TRUE(told.prompts.isEmpty());
    }
}

// A failure says so and keeps the rows shown; the spinner closes.
TEST_F(GameRankingModelTest, AFailedReloadKeepsTheRows)
{
    server.replyJson("GET", gameRankingRoute, rankingReply({player("甲", 1)}));
    model->load();
    ASSERT_TRUE(listsShownReach(1));

    // A 502 status makes every reload from here on fail.
    server.reply("GET", gameRankingRoute, {.status = 502, .body = "{}"});
    for (int attempt = 0; attempt < 2; ++attempt) {
        model->reload();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    }
    EXPECT_EQ(namesOf(model->rankings()), QStringList({"甲"}));
    // Neither failure announced a list, so the count stays at the first load's one.
    EXPECT_EQ(listsShown, 1);
    ASSERT_EQ(told.prompts.size(), 2);
    EXPECT_EQ(told.prompts.last().title, "");
    EXPECT_EQ(told.prompts.last().message, "加载错误");
    EXPECT_EQ(told.prompts.last().buttonTitles(), QStringList({"确定"}));
    // Each new failure withdraws the prompt before it, so two failures withdraw two prompts.
    EXPECT_EQ(told.withdrawn.size(), 2) << "each failure takes the one before off the screen";
}

TEST_F(GameRankingModelTest, AFailedLoadSaysSo)
{
    server.reply("GET", gameRankingRoute, {.status = 500, .body = "{}"});
    model->load();
    ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
    EXPECT_EQ(told.prompts.first().message, "加载错误");
    EXPECT_TRUE(model->rankings().isEmpty());
    EXPECT_TRUE(told.loading.isEmpty());
}

// A refresh that overtakes the first load gives the refresh's list once: the load's reply, held back by the
// server until the refresh's list is shown, is not heard.
TEST_F(GameRankingModelTest, ARefreshOvertakingTheLoadGivesOneList)
{
    // Shared with the server's thread, which may outlive this test's body when it fails.
    struct Gate
    {
        // The server's handler waits on release; set_value lets the held first reply go out.
        std::promise<void> released;
        std::shared_future<void> release = released.get_future().share();
        std::atomic<int> requests = 0;
        std::atomic<bool> loadAnswered = false;
    };
    // Held by a shared_ptr so the handler's copy keeps the gate alive even after the test body
    // returns.
    const auto gate = std::make_shared<Gate>();
    server.route("GET", gameRankingRoute, [gate](const FakeServer::Request &) {
        // The first request, from load, waits up to 30 seconds to be let go; every later request
        // gets the one-row 丙 list at once.
        if (++gate->requests == 1) {
            gate->release.wait_for(std::chrono::seconds(30));
            gate->loadAnswered = true;
            return FakeServer::jsonReply(rankingReply({player("甲", 1), player("乙", 2)}));
        }
        return FakeServer::jsonReply(rankingReply({player("丙", 1)}));
    });
    model->load();
    // Waiting for the load's request to arrive makes the reload the second request, so the reload
    // is answered first.
    ASSERT_TRUE(server.waitForRequests(1));
    model->reload();
    ASSERT_TRUE(listsShownReach(1));
    EXPECT_EQ(namesOf(model->rankings()), QStringList({"丙"}));

    // Once the load's reply has gone out, one more refresh: only its list follows.
    gate->released.set_value();
    // Waits until the held reply has been returned to the server, so that it has gone out before
    // the next refresh.
    ASSERT_TRUE(waitUntil([&] { return gate->loadAnswered.load(); }));
    model->reload();
    ASSERT_TRUE(listsShownReach(2));
    // The list is still 丙 after two lists, so the late 甲/乙 reply from the load was never shown.
    EXPECT_EQ(namesOf(model->rankings()), QStringList({"丙"}));
    EXPECT_EQ(listsShown, 2);
    EXPECT_FALSE(model->isLoading());
}

TEST_F(GameRankingModelTest, RefreshWaitsBeforeItAsks)
{
    server.replyJson("GET", gameRankingRoute, rankingReply({player("甲", 1)}));
    // refresh first waits, then reloads: nothing is loading right after the call.
    model->refresh();
    EXPECT_FALSE(model->isLoading()) << "nothing happens before the delay";
    ASSERT_TRUE(listsShownReach(1));
    EXPECT_EQ(server.receivedTargets(), QStringList({rankingTarget}));
    // The spinner is shown with the default loading text and is then cleared with "".
    EXPECT_EQ(told.loading, QStringList({platform::ScreenModel::defaultLoadingText(), ""}));
}

} // namespace
