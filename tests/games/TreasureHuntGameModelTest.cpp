/*
 * Tests the treasure-hunt game list model with no screen: it talks to a fake server, and its
 * signals are collected in a Told record. The model keeps three pages, joined, created and search,
 * and fills each with a GET to its own address. Selecting a tab empties that page at once and the
 * reply fills it, so one shown list counts as two changes. The tests cover the request addresses,
 * keeping only the latest reply of a page, how failures and empty replies are told, the screen a
 * row tap opens for each page and Station value, refreshing when the screen reappears, and turning
 * a game's JSON into row texts.
 */
#include "games/TreasureHuntGameModel.h"

#include "app/AppServices.h"
#include "games/GameRoutes.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using Page = TreasureHuntGameModel::Page;

// What every search sends after the game's name: 中国, 广东省, 深圳市 and the first page.
const QString searchRegion = "&Country=%E4%B8%AD%E5%9B%BD&Province=%E5%B9%BF%E4%B8%9C%E7%9C%81"
                             "&City=%E6%B7%B1%E5%9C%B3%E5%B8%82&PageNum=1";

// Builds one game as a list reply carries it, with Station 1 by default. An undefined station
// leaves the key out. QJsonValue() is Null, not Undefined, so passing it still inserts a null
// Station.
QJsonObject listedGame(qint64 id, const QJsonValue &station = 1)
{
    QJsonObject game{{"GameId", id},
                     {"GameName", QStringLiteral("寻宝赛%1").arg(id)},
                     {"GameDate", "2024-04-06 07:30"},
                     {"PCount", 50},
                     {"BCount", 3},
                     {"Address", "深圳湾公园"},
                     {"CheckCode", "2468"}};
    if (!station.isUndefined())
        game.insert("Station", station);
    return game;
}

// Every game in the array keeps the given order and has Station 1.
QJsonArray games(std::initializer_list<qint64> ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(listedGame(id));
    return array;
}

// Data may be any JSON kind, which lets the failure cases send texts, objects or null.
QJsonObject listReply(const QJsonValue &data)
{
    return {{"Success", 1}, {"Data", data}};
}

// What the model told its view, besides what it told the player.
struct Told
{
    QList<Page> selected;
    // The pages passed to gamesChanged. Emptying a page and filling it are each counted.
    QList<Page> changed;
    QList<GameInfoSetup> gameInfos;
    QList<GameFormSetup> forms;
    QList<GameStatusSetup> statuses;

    // Sums every screen-opening signal, so a case expecting one screen also proves that no other
    // screen opened.
    int opened() const { return int(gameInfos.size() + forms.size() + statuses.size()); }
};

class TreasureHuntGameModelTest : public ModelFixture<TreasureHuntGameModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        remake();
    }

    // A new screen's model; nothing told yet.
    void remake()
    {
        // Each call builds a new model on the services' server, so looping cases share neither
        // pages nor pending replies.
        makeModel(services->server());
        view = {};
        // Clears the fixture's record of feedback to the player, matching the fresh view record.
        told.clear();
        TreasureHuntGameModel *m = model.get();
        QObject::connect(m, &TreasureHuntGameModel::pageSelected,
                         [this](Page page) { view.selected.append(page); });
        QObject::connect(m, &TreasureHuntGameModel::gamesChanged,
                         [this](Page page) { view.changed.append(page); });
        QObject::connect(m, &TreasureHuntGameModel::openGameInfo,
                         [this](const GameInfoSetup &setup) { view.gameInfos.append(setup); });
        QObject::connect(m, &TreasureHuntGameModel::openGameForm,
                         [this](const GameFormSetup &setup) { view.forms.append(setup); });
        QObject::connect(m, &TreasureHuntGameModel::openGameStatus,
                         [this](const GameStatusSetup &setup) { view.statuses.append(setup); });
    }

    QList<qint64> ids(Page page) const
    {
        QList<qint64> ids;
        for (const GameInfo &each : model->games(page))
            ids.append(each.GameId());
        return ids;
    }

    // Waits until the page's list was replaced `count` times in all.
    bool waitForChanges(Page page, int count)
    {
        // Counts the page's entries in changed rather than the list length. A tab tap gives one
        // change when it empties the page and one for the reply, hence 2 after a single tap.
        return waitUntil([&] { return view.changed.count(page) >= count; });
    }

    // The joined page at load, the created tab and a search, each shown with the reply it got.
    void fillEveryPage()
    {
        // Load selects the joined tab, so its page gets the empty-then-fill pair.
        model->load();
        ASSERT_TRUE(waitForChanges(Page::Joined, 2));
        model->selectPage(Page::Created);
        ASSERT_TRUE(waitForChanges(Page::Created, 2));
        // A search also counts two changes on the search page: the emptying and the reply.
        model->search("寻宝");
        ASSERT_TRUE(waitForChanges(Page::Search, 2));
    }

    Told view;
};

TEST_F(TreasureHuntGameModelTest, EachListAndSearchAsksItsOwnAddress)
{
    // One route answers every list address with an empty list, so only the request targets matter
    // here.
    server.replyJson("GET", gamesRoute, listReply(QJsonArray()));
    const struct
    {
        const char *what;
        std::function<void(TreasureHuntGameModel &)> act;
        QString target;
        // Only searches compare the name as the server reads it. The list cases leave this empty.
        QString gameName = {};
    } cases[] = {
        {.what = "load", .act = [](auto &m) { m.load(); }, .target = joinedGamesTarget},
        {.what = "joined tab",
         .act = [](auto &m) { m.selectPage(Page::Joined); },
         .target = joinedGamesTarget},
        {.what = "created tab",
         .act = [](auto &m) { m.selectPage(Page::Created); },
         .target = createdGamesTarget},
        {.what = "nothing typed",
         .act = [](auto &m) { m.search(""); },
         .target = "/api/tok-1/KX_Games/SearchGames?GameName=" + searchRegion,
         .gameName = ""},
        {.what = "a name with Chinese, a space and & = # +",
         .act = [](auto &m) { m.search("深圳 跑&PCount=9#x+y"); },
         .target =
             "/api/tok-1/KX_Games/SearchGames?GameName=%E6%B7%B1%E5%9C%B3%20%E8%B7%91%26PCount%3D9%23x%2By" +
             searchRegion,
         .gameName = "深圳 跑&PCount=9#x+y"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // Cleared for each case, so the received targets hold only this action's request.
        server.clearReceived();
        each.act(*model);
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_EQ(server.receivedTargets(), QStringList{each.target});
        if (each.target.contains("SearchGames")) {
            // The fake server decodes the query value, so matching the raw text shows that & = # +
            // were encoded and did not split the query.
            EXPECT_EQ(server.receivedRequests().first().queryValue("GameName"), each.gameName)
                << "the name reaches the server whole";
        }
    }

    // The search tab asks nothing: the next request is the created tab's.
    server.clearReceived();
    model->selectPage(Page::Search);
    model->selectPage(Page::Created);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.receivedTargets(), QStringList{createdGamesTarget});
}

TEST_F(TreasureHuntGameModelTest, LoadSelectsTheJoinedTabAndShowsItsGamesInReplyOrder)
{
    server.replyJson("GET", joinedGamesRoute, listReply(games({7, 3, 5})));
    model->load();
    // Checked with no wait: load emits pageSelected before any reply comes in.
    EXPECT_EQ(view.selected, QList<Page>{Page::Joined});
    EXPECT_EQ(model->selectedPage(), Page::Joined);
    ASSERT_TRUE(waitForChanges(Page::Joined, 2));
    EXPECT_EQ(ids(Page::Joined), (QList<qint64>{7, 3, 5}));
    EXPECT_TRUE(told.loading.isEmpty()) << "only a search waits with the spinner";
}

TEST_F(TreasureHuntGameModelTest, ATabEmptiesItsPageAtOnceAndTheReplyReplacesIt)
{
    server.replyJson("GET", createdGamesRoute, listReply(games({1, 2})));
    model->selectPage(Page::Created);
    ASSERT_TRUE(waitForChanges(Page::Created, 2));
    ASSERT_EQ(ids(Page::Created), (QList<qint64>{1, 2}));

    server.replyJson("GET", createdGamesRoute, listReply(games({4, 5, 6})));
    model->selectPage(Page::Created);
    // Tapping the already selected tab still empties the page before asking again.
    EXPECT_TRUE(model->games(Page::Created).isEmpty()) << "emptied at the tap";
    // Three changes so far: the empty and the fill from the first tap, plus this tap's empty, seen
    // before its reply.
    EXPECT_EQ(view.changed.count(Page::Created), 3);
    ASSERT_TRUE(waitForChanges(Page::Created, 4));
    EXPECT_EQ(ids(Page::Created), (QList<qint64>{4, 5, 6}));
    EXPECT_TRUE(ids(Page::Joined).isEmpty()) << "the other pages stay as they were";
}

// Two quick taps on a tab, or two searches: the first request's reply comes first, once the second request
// arrived, and the second's later. The page shows the second reply's games, once.
TEST_F(TreasureHuntGameModelTest, OnlyTheLatestRequestOfAListIsHeard)
{
    const struct
    {
        const char *what;
        QString route;
        Page page;
        std::function<void(TreasureHuntGameModel &, int request)> act;
    } cases[] = {
        {"joined tab twice", joinedGamesRoute, Page::Joined,
         [](auto &m, int) { m.selectPage(Page::Joined); }},
        {"created tab twice", createdGamesRoute, Page::Created,
         [](auto &m, int) { m.selectPage(Page::Created); }},
        {"two searches", searchGamesRoute, Page::Search,
         [](auto &m, int request) { m.search(QStringLiteral("第%1次").arg(request)); }},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        remake();
        // Held through a shared_ptr so the handler and the test share one count and lock, and it
        // lives as long as the handler.
        struct Replies
        {
            std::mutex mutex;
            std::condition_variable arrived;
            int requests = 0;
        };
        const auto replies = std::make_shared<Replies>();
        // The first request is held until the second arrives and is then answered at once with
        // games 1 and 2. The second is answered 300 ms later with 3 and 4, so the stale reply
        // lands first.
        server.route("GET", each.route, [replies](const FakeServer::Request &) {
            std::unique_lock lock(replies->mutex);
            const int request = ++replies->requests;
            // Wakes the first request's handler, which is waiting for a second request.
            replies->arrived.notify_all();
            if (request == 1) {
                // The predicate rechecks the count across spurious wakeups. The 5 s limit keeps a
                // lone first request from hanging.
                replies->arrived.wait_for(lock, std::chrono::seconds(5),
                                          [&] { return replies->requests > 1; });
                return FakeServer::jsonReply(listReply(games({1, 2})));
            }
            FakeServer::Reply reply = FakeServer::jsonReply(listReply(games({3, 4})));
            reply.delayMs = 300;
            return reply;
        });
        server.clearReceived();
        each.act(*model, 1);
        // Waiting here puts the first request in flight before the second one is made.
        ASSERT_TRUE(server.waitForRequests(1));
        each.act(*model, 2);
        // The page stays empty from the second request until a reply is kept, so a non-empty page
        // means some reply was applied.
        ASSERT_TRUE(waitUntil([&] { return !model->games(each.page).isEmpty(); }));
        // Games 3 and 4 show that the first reply, 1 and 2, was dropped even though it arrived
        // first.
        EXPECT_EQ(ids(each.page), (QList<qint64>{3, 4}));
        EXPECT_EQ(view.changed.count(each.page), 3) << "emptied twice, filled once";
        EXPECT_TRUE(told.prompts.isEmpty());
        EXPECT_FALSE(model->isLoading());
        if (each.page == Page::Search) {
            EXPECT_EQ(told.loading, (QStringList{"Loading...", ""})) << "one wait, up to the latest reply";
        }
    }
}

// A list that fails says so; one that is empty, or whose Data is of another kind, shows no games and says
// nothing. A search that fails or finds nothing is told in a prompt without title. The spinner of a search
// closes in every case.
TEST_F(TreasureHuntGameModelTest, FailuresAreToldAndEmptyListsAreNot)
{
    const QString loadFailed = "加载错误";
    const QString nothingFound = "暂时没有与您搜索的相关内容";
    const struct
    {
        const char *what;
        Page page;
        int status = 200;
        QByteArray body;
        QString error = {};
        QString prompt = {};
    } cases[] = {
        {.what = "joined fails", .page = Page::Joined, .status = 500, .body = "{}", .error = loadFailed},
        {.what = "joined not JSON", .page = Page::Joined, .body = "<html>", .error = loadFailed},
        {.what = "created fails", .page = Page::Created, .status = 502, .body = "{}", .error = loadFailed},
        {.what = "joined empty", .page = Page::Joined, .body = R"({"Success":1,"Data":[]})"},
        {.what = "created without Data", .page = Page::Created, .body = R"({"Success":1})"},
        {.what = "joined Data a text", .page = Page::Joined, .body = R"({"Success":1,"Data":"games"})"},
        {.what = "created Data an object",
         .page = Page::Created,
         .body = R"({"Success":1,"Data":{"GameId":1}})"},
        {.what = "search fails", .page = Page::Search, .status = 500, .body = "{}", .prompt = loadFailed},
        {.what = "search finds none",
         .page = Page::Search,
         .body = R"({"Success":1,"Data":[]})",
         .prompt = nothingFound},
        {.what = "search without Data",
         .page = Page::Search,
         .body = R"({"Success":0})",
         .prompt = nothingFound},
        {.what = "search Data null",
         .page = Page::Search,
         .body = R"({"Success":1,"Data":null})",
         .prompt = nothingFound},
        {.what = "search Data an object",
         .page = Page::Search,
         .body = R"({"Success":1,"Data":{"GameId":1}})",
         .prompt = nothingFound},
    };
    // Indexed by int(page) - 1, since the pages count from 1 in the order joined, created, search.
    const QString routes[] = {joinedGamesRoute, createdGamesRoute, searchGamesRoute};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts from a search page that holds game 9. Both records are then cleared, so
        // only the case's own output is checked.
        remake();
        // A search page that found games before.
        server.replyJson("GET", searchGamesRoute, listReply(games({9})));
        model->search("旧");
        ASSERT_TRUE(waitForChanges(Page::Search, 2));
        view = {};
        told.clear();

        // The status defaults to 200, so the non-JSON and wrong-kind cases are read as successful
        // replies.
        server.reply("GET", routes[int(each.page) - 1], {.status = each.status, .body = each.body});
        if (each.page == Page::Search) {
            model->search("新");
            // Every search case here ends in a prompt, so the prompt marks the end.
            ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        } else {
            // Emptied at the tap; then either told or shown again.
            model->selectPage(each.page);
            // A list reply that is read adds a second change (emptied, then filled with nothing),
            // while a failed one adds an error.
            ASSERT_TRUE(
                waitUntil([&] { return !told.errors.isEmpty() || view.changed.count(each.page) >= 2; }));
        }
        // The page ends empty in every case, including the search page that held game 9 before.
        EXPECT_TRUE(model->games(each.page).isEmpty());
        EXPECT_EQ(told.errors, each.error.isEmpty() ? QStringList() : QStringList{each.error});
        if (each.prompt.isEmpty()) {
            EXPECT_TRUE(told.prompts.isEmpty());
        } else {
            ASSERT_EQ(told.prompts.size(), 1);
            // The prompt has no title, only a message and a single button.
            EXPECT_EQ(told.prompts.first().title, "");
            EXPECT_EQ(told.prompts.first().message, each.prompt);
            EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList{"确定"});
        }
        EXPECT_FALSE(model->isLoading());
        if (each.page == Page::Search) {
            EXPECT_EQ(told.loading, (QStringList{"Loading...", ""}));
        }
    }
}

TEST_F(TreasureHuntGameModelTest, ARowTapOpensTheScreenItsPageAndStageCallFor)
{
    // Every list holds the same games, one per stage.
    const QJsonValue stations[] = {1, 2, 3, 0, 4, QJsonValue(), "2"};
    QJsonArray list;
    for (int row = 0; row < int(std::size(stations)); ++row)
        list.append(listedGame(100 + row, stations[row]));
    server.replyJson("GET", gamesRoute, listReply(list));
    // Afterwards every page holds the same seven games.
    fillEveryPage();

    enum class Opens
    {
        Nothing,
        GameInfoJoined,
        GameInfo,
        GameForm,
        GameStatus,
    };
    const struct
    {
        Page page;
        int row;
        Opens opens;
    } cases[] = {
        {Page::Joined, 0, Opens::GameInfoJoined}, {Page::Joined, 3, Opens::GameInfoJoined},
        {Page::Joined, 5, Opens::GameInfoJoined}, {Page::Search, 0, Opens::GameInfo},
        {Page::Search, 4, Opens::GameInfo},       {Page::Created, 0, Opens::GameForm},
        {Page::Created, 1, Opens::GameStatus},    {Page::Created, 2, Opens::GameStatus},
        {Page::Created, 6, Opens::GameStatus},    {Page::Created, 3, Opens::Nothing},
        {Page::Created, 4, Opens::Nothing},       {Page::Created, 5, Opens::Nothing},
        {Page::Joined, 7, Opens::Nothing},        {Page::Search, -1, Opens::Nothing},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(each.page) << ", row " << each.row);
        view = {};
        model->selectGame(each.page, each.row);
        // value() gives a default GameInfo for rows 7 and -1, which is only compared when
        // something opened.
        const GameInfo shown = model->games(each.page).value(each.row);
        switch (each.opens) {
        case Opens::Nothing:
            EXPECT_EQ(view.opened(), 0);
            break;
        case Opens::GameInfoJoined:
        case Opens::GameInfo:
            ASSERT_EQ(view.gameInfos.size(), 1);
            EXPECT_EQ(view.opened(), 1);
            EXPECT_EQ(view.gameInfos.first().gameInfo, shown);
            EXPECT_EQ(view.gameInfos.first().joined, each.opens == Opens::GameInfoJoined);
            break;
        case Opens::GameForm:
            ASSERT_EQ(view.forms.size(), 1);
            EXPECT_EQ(view.opened(), 1);
            // Both of the wizard's games must be the tapped row's game.
            EXPECT_EQ(view.forms.first().wizard->gameInfo(), shown);
            EXPECT_EQ(view.forms.first().wizard->didCreatedGameInfo(), shown);
            break;
        case Opens::GameStatus:
            ASSERT_EQ(view.statuses.size(), 1);
            EXPECT_EQ(view.opened(), 1);
            EXPECT_EQ(view.statuses.first().wizard->gameInfo(), shown);
            EXPECT_EQ(view.statuses.first().wizard->didCreatedGameInfo(), shown);
            break;
        }
    }
}

// Back from a screen it opened, the screen asks again for the list of the tab selected, keeping its rows
// until the reply; the search page keeps what it found.
TEST_F(TreasureHuntGameModelTest, ComingBackOnTopAsksAgainForTheSelectedList)
{
    server.replyJson("GET", gamesRoute, listReply(games({1})));
    model->load();
    // An appearance right after load sends no second request.
    model->appeared();
    ASSERT_TRUE(waitForChanges(Page::Joined, 2));
    EXPECT_EQ(server.receivedTargets(), QStringList{joinedGamesTarget})
        << "the first appearance follows the load";

    server.replyJson("GET", joinedGamesRoute, listReply(games({1, 2})));
    server.clearReceived();
    model->appeared();
    // The rows are kept until the reply: the page still shows only game 1.
    EXPECT_EQ(ids(Page::Joined), QList<qint64>{1});
    // The third change is the reply alone, because reappearing does not empty the page first.
    ASSERT_TRUE(waitForChanges(Page::Joined, 3));
    EXPECT_EQ(ids(Page::Joined), (QList<qint64>{1, 2}));

    model->selectPage(Page::Created);
    ASSERT_TRUE(waitForChanges(Page::Created, 2));
    server.clearReceived();
    model->appeared();
    // Two changes came from the tab and the third from reappearing.
    ASSERT_TRUE(waitForChanges(Page::Created, 3));
    EXPECT_EQ(server.receivedTargets(), QStringList{createdGamesTarget});

    model->search("寻宝");
    ASSERT_TRUE(waitForChanges(Page::Search, 2));
    model->selectPage(Page::Search);
    server.clearReceived();
    model->appeared();
    // Nothing asked: the next request is the joined tab's.
    model->selectPage(Page::Joined);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.receivedTargets(), QStringList{joinedGamesTarget});
    // The search page still holds game 1 from the earlier search.
    EXPECT_EQ(ids(Page::Search), QList<qint64>{1});
}

TEST_F(TreasureHuntGameModelTest, ARowShowsTheGamesValuesAndNothingForWhatIsMissing)
{
    using Row = TreasureHuntGameModel::Row;
    // Each text carries its label prefix, and the persons count also carries its unit.
    const struct
    {
        const char *what;
        QJsonValue json;
        Row row;
    } cases[] = {
        {"a whole game",
         listedGame(3001),
         {.gameName = "比赛名称:寻宝赛3001",
          .gameDate = "日期:2024-04-06 07:30",
          .persons = "可参赛:50人",
          .didCount = "3",
          .address = "地址:深圳湾公园"}},
        {"numbers as texts",
         QJsonObject{{"GameName", 12}, {"PCount", "30"}, {"BCount", "7"}, {"Address", "A&B"}},
         {.gameName = "比赛名称:12",
          .gameDate = "日期:",
          .persons = "可参赛:30人",
          .didCount = "7",
          .address = "地址:A&B"}},
        {"nulls",
         QJsonObject{{"GameName", QJsonValue()}, {"PCount", QJsonValue()}, {"GameDate", QJsonValue()}},
         {.gameName = "比赛名称:",
          .gameDate = "日期:",
          .persons = "可参赛:0人",
          .didCount = "0",
          .address = "地址:"}},
        {"not an object",
         QJsonValue("game"),
         {.gameName = "比赛名称:",
          .gameDate = "日期:",
          .persons = "可参赛:0人",
          .didCount = "0",
          .address = "地址:"}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // rowOf is static and needs no model, only a GameInfo built from the JSON.
        const Row row = TreasureHuntGameModel::rowOf(GameInfo(each.json));
        EXPECT_EQ(row.gameName, each.row.gameName);
        EXPECT_EQ(row.gameDate, each.row.gameDate);
        EXPECT_EQ(row.persons, each.row.persons);
        EXPECT_EQ(row.didCount, each.row.didCount);
        EXPECT_EQ(row.address, each.row.address);
    }
}

} // namespace
