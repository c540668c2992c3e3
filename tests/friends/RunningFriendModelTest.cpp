/*
 * Tests RunningFriendModel, which lists nearby runners from the server, sends a sex and age filter
 * only after OK, and opens a player card once a runner's statistics and the friends list are both
 * in. It also tests RunnerFilter, which tracks which of the age and distance lists is open and
 * what each one shows. The fixture rebuilds the model on the fixture's server and player state,
 * counting its runnersChanged and loadingEnded signals and recording panel moves and opened cards.
 * Tests set canned or scripted replies on the fake server, call the model, wait on those counters,
 * and check the request targets and the error texts the model reports.
 */
#include "friends/RunningFriendModel.h"

#include "app/AppServices.h"
#include "model/User.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

using Sex = RunnerFilter::Sex;

// The * matches the token segment of the path, as the full target checked in the filter test
// shows.
const QString runnersRoute = "/api/*/KX_User_Friends/GetUserByLatLng";
const QString friendsRoute = "/api/*/KX_User_Friends/GetFriendInfos";
const QString statisticsRoute = "/api/*/KX_User_Static/GetUserStaticByUserId";
// The error text expected whenever a runners, friends or statistics request fails or a friends
// reply has no Data.
const QString loadFailed = "加载错误";

// The nickname and head image URL are built from the id, so the row and card tests can tell
// runners apart. Every runner has sex 2 and age 28.
QJsonObject runner(qint64 id)
{
    return {{"UserID", id},
            {"NickName", QStringLiteral("跑友%1").arg(id)},
            {"HeadImgUrl", QStringLiteral("http://heads.example/%1.png").arg(id)},
            {"Sex", 2},
            {"OldYears", 28},
            {"Lat", "22.5380"},
            {"Lng", "113.9433"},
            {"LastTime", "2024-03-15 06:58:31"},
            {"Mobile", "13800000000"}};
}

QJsonArray runners(std::initializer_list<qint64> ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(runner(id));
    return array;
}

// Data is added only when it is defined, so QJsonValue::Undefined gives a success reply without
// Data. The same shape is reused for the friends and statistics replies.
QJsonObject runnersReply(const QJsonValue &data)
{
    QJsonObject body{{"Success", 1}};
    if (!data.isUndefined())
        body.insert("Data", data);
    return body;
}

// Puts the requested UserId into Data beside a fixed TotalScores of 880, so a card can be matched
// to the runner it was opened for.
QJsonObject statistics(qint64 id)
{
    return {{"HeadImgUrl", "http://heads.example/s.png"},
            {"NickName", "统计"},
            {"Sex", 1},
            {"Data", QJsonObject{{"UserId", id}, {"TotalScores", 880}}}};
}

class RunningFriendModelTest : public ModelFixture<RunningFriendModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        remake();
    }

    // Each table case calls this, so counters start at zero and no earlier rows, filter or panel
    // state carry over into the case.
    void remake()
    {
        makeModel(services->server(), services->playerState());
        changes = 0;
        ended = 0;
        panel.clear();
        cards.clear();
        told.clear();
        RunningFriendModel *m = model.get();
        QObject::connect(m, &RunningFriendModel::runnersChanged, [this] { ++changes; });
        QObject::connect(m, &RunningFriendModel::loadingEnded, [this] { ++ended; });
        QObject::connect(m, &RunningFriendModel::panelMoved, [this](bool shown) { panel.append(shown); });
        QObject::connect(m, &RunningFriendModel::openPlayerCard,
                         [this](const PlayerCard &card) { cards.append(card); });
    }

    // The ids follow the model's current row order.
    QList<qint64> ids() const
    {
        QList<qint64> ids;
        for (const Runner &each : model->runners())
            ids.append(each.UserID());
        return ids;
    }

    // Refreshes and waits for the reply.
    void refreshed()
    {
        // Counting only endings after this point keeps a loadingEnded from an earlier load from
        // ending the wait early.
        const int before = ended;
        model->refresh();
        ASSERT_TRUE(waitUntil([&] { return ended > before; }));
    }

    // The Sex and OldYears of the latest runners request.
    QStringList lastQuery() const
    {
        // Only the last received request is read, so callers rely on the runners request being the
        // latest one.
        const FakeServer::Request last = server.receivedRequests().last();
        return {last.queryValue("Sex"), last.queryValue("OldYears")};
    }

    int changes = 0;
    int ended = 0;
    QList<bool> panel;
    QList<PlayerCard> cards;
};

// The age and distance lists exclude each other: opening one closes the other and hides its list.
// Choosing a row closes its list and sets its text. A row out of range (7 for age, -1 for
// distance) changes nothing, so the age list stays open.
TEST(RunnerFilterTest, OpeningOneListClosesTheOtherAndAChoiceClosesItsList)
{
    const struct
    {
        const char *what;
        std::function<void(RunnerFilter &)> act;
        // Open and shown differ: a list that is closed stays shown unless the other list is open.
        bool ageOpen, distanceOpen, ageShown, distanceShown;
        QString ageText = "所有";
        QString distanceText = "所有";
    } cases[] = {
        {.what = "untouched",
         .act = [](auto &) {},
         .ageOpen = false,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = true},
        {.what = "age list opened",
         .act = [](auto &f) { f.toggleAgeList(); },
         .ageOpen = true,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = false},
        {.what = "age list opened and closed",
         .act = [](auto &f) { f.toggleAgeList(), f.toggleAgeList(); },
         .ageOpen = false,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = true},
        {.what = "an age chosen",
         .act = [](auto &f) { f.toggleAgeList(), f.chooseAge(4); },
         .ageOpen = false,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = true,
         .ageText = "31~40岁"},
        {.what = "distance opened over an open age list",
         .act = [](auto &f) { f.toggleAgeList(), f.toggleDistanceList(); },
         .ageOpen = false,
         .distanceOpen = true,
         .ageShown = false,
         .distanceShown = true},
        {.what = "age opened over an open distance list",
         .act = [](auto &f) { f.toggleDistanceList(), f.toggleAgeList(); },
         .ageOpen = true,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = false},
        {.what = "a distance chosen",
         .act = [](auto &f) { f.toggleDistanceList(), f.chooseDistance(10); },
         .ageOpen = false,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = true,
         .distanceText = "200公里内"},
        {.what = "rows that are not there",
         .act = [](auto &f) { f.toggleAgeList(), f.chooseAge(7), f.chooseDistance(-1); },
         .ageOpen = true,
         .distanceOpen = false,
         .ageShown = true,
         .distanceShown = false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        RunnerFilter filter;
        each.act(filter);
        EXPECT_EQ(filter.isAgeListOpen(), each.ageOpen);
        EXPECT_EQ(filter.isDistanceListOpen(), each.distanceOpen);
        EXPECT_EQ(filter.isAgeListShown(), each.ageShown);
        EXPECT_EQ(filter.isDistanceListShown(), each.distanceShown);
        EXPECT_EQ(filter.ageText(), each.ageText);
        EXPECT_EQ(filter.distanceText(), each.distanceText);
    }
}

// Male is sent as 1 and Female as 2; the age row number is sent as it is. All and age row 0 send
// empty values. The bounding box is fixed, LastTime is empty, and the distance never appears in
// the target.
TEST_F(RunningFriendModelTest, TheFilterConfirmedByOkMakesTheQuery)
{
    server.replyJson("GET", runnersRoute, runnersReply(QJsonArray()));
    const struct
    {
        const char *what;
        std::function<void(RunningFriendModel &)> choose;
        QString sex;
        QString oldYears;
    } cases[] = {
        {"nothing touched", [](auto &) {}, "", ""},
        {"男 and 31~40岁", [](auto &m) { m.chooseSex(Sex::Male), m.chooseAge(4); }, "1", "4"},
        {"女 and 大于50岁", [](auto &m) { m.chooseSex(Sex::Female), m.chooseAge(6); }, "2", "6"},
        {"0~10岁 only", [](auto &m) { m.chooseAge(1); }, "", "1"},
        {"男 then 所有, an age then 所有",
         [](auto &m) { m.chooseSex(Sex::Male), m.chooseSex(Sex::All), m.chooseAge(3), m.chooseAge(0); }, "",
         ""},
        {"a distance is never sent", [](auto &m) { m.chooseSex(Sex::Female), m.chooseDistance(3); }, "2", ""},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh model per case keeps earlier choices from leaking into the query.
        remake();
        server.clearReceived();
        each.choose(*model);
        // Exactly one request follows OK, counted from the clearReceived just before.
        model->applyFilter();
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_EQ(server.receivedTargets().first(),
                  QStringLiteral("/api/tok-1/KX_User_Friends/GetUserByLatLng?minLat=0&minLng=0&maxLat=300"
                                 "&maxLng=300&Sex=%1&OldYears=%2&LastTime=")
                      .arg(each.sex, each.oldYears));
    }
}

// The panel's values reach the list only through OK, and stay applied for every refresh and load-more after
// it; a choice not confirmed does not reach the server.
TEST_F(RunningFriendModelTest, TheConfirmedFilterStaysOnRefreshAndLoadMore)
{
    server.replyJson("GET", runnersRoute, runnersReply(runners({1})));
    refreshed();
    EXPECT_EQ(lastQuery(), (QStringList{"", ""}));

    model->chooseSex(Sex::Male);
    model->chooseAge(4);
    refreshed();
    // Choices made without OK leave the query unchanged, even on a refresh.
    EXPECT_EQ(lastQuery(), (QStringList{"", ""})) << "not confirmed yet";

    model->applyFilter();
    // Two refreshes plus the OK make the third loadingEnded.
    ASSERT_TRUE(waitUntil([&] { return ended == 3; }));
    // This choice is not confirmed, so the next refresh still sends 1 and 4.
    model->chooseSex(Sex::Female);
    refreshed();
    EXPECT_EQ(lastQuery(), (QStringList{"1", "4"}));

    server.clearReceived();
    model->loadMore();
    // The refresh above made the fourth load and load-more makes the fifth. Because the server
    // returns the same page, the rows are replaced rather than appended.
    ASSERT_TRUE(waitUntil([&] { return ended == 5; }));
    EXPECT_EQ(lastQuery(), (QStringList{"1", "4"}));
    EXPECT_EQ(ids(), QList<qint64>{1}) << "load-more shows the first page again";
}

// Every reply replaces the rows, whoever asked; a reply without rows empties the list, which then says that
// no runner matches the filter (or, with none, that there are no runners). The spinners end with each reply
// or failure; a failure keeps the rows and says so.
TEST_F(RunningFriendModelTest, EachReplyReplacesTheRows)
{
    // A reply of the wrong kind is treated as no rows: Data that is not an array empties the list,
    // and non-object elements are dropped one by one. Only a failed request keeps the earlier rows
    // and reports an error.
    const struct
    {
        const char *what;
        int status = 200;
        QByteArray body;
        QList<qint64> ids;
        QString error = {};
    } replies[] = {
        {.what = "rows in the server's order",
         .body = QJsonDocument(runnersReply(runners({9, 4, 6}))).toJson(),
         .ids = {9, 4, 6}},
        {.what = "an empty Data", .body = QJsonDocument(runnersReply(QJsonArray())).toJson(), .ids = {}},
        {.what = "no Data", .body = QJsonDocument(runnersReply(QJsonValue::Undefined)).toJson(), .ids = {}},
        {.what = "Data of another kind", .body = R"({"Success":1,"Data":{"UserID":3}})", .ids = {}},
        {.what = "elements that are no runners skipped",
         .body = R"({"Success":1,"Data":[7,"x",null,{"UserID":5}]})",
         .ids = {5}},
        {.what = "a failure keeps the rows", .status = 500, .body = "{}", .ids = {1, 2}, .error = loadFailed},
    };
    // Each way of asking gets its own empty-list note: a plain refresh says there are no runners,
    // and either filter OK says nothing matches.
    const struct
    {
        const char *who;
        std::function<void(RunningFriendModel &)> ask;
        QString emptyNote;
    } askers[] = {
        {"refresh", [](auto &m) { m.refresh(); }, RunningFriendModel::noRunnersText},
        {"filter OK", [](auto &m) { m.chooseSex(Sex::Male), m.applyFilter(); },
         RunningFriendModel::noMatchText},
        {"age filter OK", [](auto &m) { m.chooseAge(6), m.applyFilter(); }, RunningFriendModel::noMatchText},
    };
    for (const auto &asker : askers) {
        for (const auto &each : replies) {
            SCOPED_TRACE(std::string(asker.who) + ": " + each.what);
            // Each case seeds rows 1 and 2 with a first refresh (ended 1); the reply under test
            // then ends the second load.
            remake();
            EXPECT_EQ(model->emptyNote(), "") << "nothing listed yet";
            server.replyJson("GET", runnersRoute, runnersReply(runners({1, 2})));
            refreshed();
            EXPECT_EQ(model->emptyNote(), "");
            server.reply("GET", runnersRoute, {.status = each.status, .body = each.body});
            asker.ask(*model);
            ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
            EXPECT_EQ(ids(), each.ids);
            // A failure keeps rows, so the note stays empty in that case.
            EXPECT_EQ(model->emptyNote(), each.ids.isEmpty() ? asker.emptyNote : QString());
            EXPECT_EQ(told.errors, each.error.isEmpty() ? QStringList() : QStringList{each.error});
        }
    }
}

// A refresh and the filter's OK overtake one another: the older reply comes first, once the newer request
// arrived, and is not heard.
TEST_F(RunningFriendModelTest, OnlyTheLatestRequestIsHeard)
{
    // The server calls this route handler outside the test's own flow, so the request count and
    // its wake-up are guarded by the mutex. The shared_ptr keeps this state alive for as long as
    // the route lambda holds it.
    struct Replies
    {
        std::mutex mutex;
        std::condition_variable arrived;
        int requests = 0;
    };
    const auto replies = std::make_shared<Replies>();
    // The first request blocks (for up to 5 s) until the second one arrives, then returns rows 1
    // and 2. The second returns row 3 after 300 ms. So the older reply lands first, after the
    // newer request has been sent.
    server.route("GET", runnersRoute, [replies](const FakeServer::Request &) {
        std::unique_lock lock(replies->mutex);
        const int request = ++replies->requests;
        replies->arrived.notify_all();
        if (request == 1) {
            replies->arrived.wait_for(lock, std::chrono::seconds(5), [&] { return replies->requests > 1; });
            return FakeServer::jsonReply(runnersReply(runners({1, 2})));
        }
        FakeServer::Reply later = FakeServer::jsonReply(runnersReply(runners({3})));
        later.delayMs = 300;
        return later;
    });
    model->refresh();
    ASSERT_TRUE(server.waitForRequests(1));
    model->chooseAge(2);
    model->applyFilter();
    // The stale reply raises neither runnersChanged nor loadingEnded, so both counters stay at 1.
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_EQ(ids(), QList<qint64>{3});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ended, 1);
}

// The panel slides out on the OK reply only while it is on screen: a reply after a close by hand moves
// nothing. A failed OK leaves it on screen.
TEST_F(RunningFriendModelTest, TheOkReplySlidesThePanelOutOnlyWhenItIsOnScreen)
{
    // Toggle shows the panel (true), and the OK reply slides it out (false).
    server.replyJson("GET", runnersRoute, runnersReply(runners({1})));
    model->toggleFilterPanel();
    model->applyFilter();
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    EXPECT_EQ(panel, (QList<bool>{true, false}));
    EXPECT_FALSE(model->isPanelShown());

    // Closing by hand moves the panel once, and a second close adds nothing. The OK reply that
    // follows finds the panel off screen and adds no entry.
    model->toggleFilterPanel();
    model->applyFilter();
    model->closeFilterPanel();
    model->closeFilterPanel();
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    EXPECT_EQ(panel, (QList<bool>{true, false, true, false})) << "closed once, by hand";

    // A failed OK leaves the panel shown and reports the error.
    server.reply("GET", runnersRoute, {.status = 500, .body = "{}"});
    model->toggleFilterPanel();
    model->applyFilter();
    ASSERT_TRUE(waitUntil([&] { return ended == 3; }));
    EXPECT_TRUE(model->isPanelShown());
    EXPECT_EQ(told.errors, QStringList{loadFailed});
}

TEST_F(RunningFriendModelTest, RowsShowNameAgeAndSexImage)
{
    // Sex 2 selects 2.png; age is prefixed with its label.
    EXPECT_EQ(RunningFriendModel::rowOf(Runner(runner(7))),
              (RunningFriendModel::Row{.headImageUrl = "http://heads.example/7.png",
                                       .name = "跑友7",
                                       .age = "年龄:28",
                                       .sexImage = "2.png"}));
    // A null name and missing fields give an empty name, age 0 and 0.png.
    EXPECT_EQ(RunningFriendModel::rowOf(Runner(QJsonObject{{"NickName", QJsonValue::Null}})),
              (RunningFriendModel::Row{.age = "年龄:0", .sexImage = "0.png"}))
        << "a missing value is empty or 0, never (null)";
}

// A tap opens the runner's card once the statistics and the friends list have arrived; the list goes into the
// player's state. The add button is hidden for a friend (whose id may come as a number or as text) and for
// the player's own row.
TEST_F(RunningFriendModelTest, ATapOpensTheCardWithTheFriendCheck)
{
    // User 77 makes row 2 the player's own row.
    auto user = std::make_shared<User>(QJsonObject{{"UserID", 77}});
    services->playerState().setUser(user);
    server.replyJson("GET", runnersRoute, runnersReply(runners({12, 13, 77, 14})));
    // Friend 12 arrives as the string "12" and friend 14 as a number; both still hide the add
    // button.
    server.replyJson("GET", friendsRoute,
                     runnersReply(QJsonArray{QJsonObject{{"UserID", "12"}}, QJsonObject{{"UserID", 14}}}));
    // The reply echoes the UserId query, so each card's record is checked against the tapped
    // runner.
    server.route("GET", statisticsRoute, [](const FakeServer::Request &request) {
        return FakeServer::jsonReply(runnersReply(statistics(request.queryValue("UserId").toLongLong())));
    });
    // load() asks for the friends list, and refreshed() for the runners.
    model->load();
    refreshed();
    const struct
    {
        int row;
        QString userID;
        bool addbtnHidden;
    } cases[] = {{0, "12", true}, {1, "13", false}, {2, "77", true}, {3, "14", true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.row);
        cards.clear();
        model->selectRunner(each.row);
        ASSERT_TRUE(waitUntil([&] { return !cards.isEmpty(); }));
        const PlayerCard &card = cards.first();
        EXPECT_EQ(card.userID, each.userID);
        EXPECT_EQ(card.addbtnHidden, each.addbtnHidden);
        EXPECT_EQ(card.nickName, "跑友" + each.userID);
        EXPECT_EQ(card.headImgURL, "http://heads.example/" + each.userID + ".png");
        EXPECT_EQ(card.sex, 2);
        ASSERT_TRUE(card.userStatic);
        EXPECT_EQ(card.userStatic->UserId(), each.userID.toLongLong());
        EXPECT_EQ(card.userStatic->TotalScores(), 880);
    }
    // The last request is the statistics for row 3, so no friends list was asked for again once it
    // was held.
    const FakeServer::Request last = server.receivedRequests().last();
    EXPECT_EQ(last.target, "/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=14");
    const QList<FriendInfoRef> friends = services->playerState().friends();
    // The stored friends keep the server's order.
    ASSERT_EQ(friends.size(), 2);
    EXPECT_EQ(friends.at(0)->UserID(), 12);
    EXPECT_EQ(friends.at(1)->UserID(), 14);
}

// Without a friends list no card opens: a tap waits for it (asking again if it did not come), and a list
// that does not come says so. With no friends at all, every card offers the add button.
TEST_F(RunningFriendModelTest, TheFriendsListMustArriveBeforeACardOpens)
{
    // A friends reply without Data counts as a failure, so the tap reports the error and ends
    // without a card.
    server.replyJson("GET", runnersRoute, runnersReply(runners({12})));
    server.replyJson("GET", statisticsRoute, runnersReply(statistics(12)));
    server.replyJson("GET", friendsRoute, R"({"Success":1})");
    model->load();
    refreshed();
    model->selectRunner(0);
    ASSERT_TRUE(waitUntil([&] { return !told.errors.isEmpty(); }));
    EXPECT_EQ(told.errors, QStringList{loadFailed}) << "a list without Data is no list";
    EXPECT_TRUE(cards.isEmpty());
    EXPECT_FALSE(model->isOpeningCard());

    // The next tap asks for the friends list again; a 500 also reports the error.
    server.reply("GET", friendsRoute, {.status = 500, .body = "{}"});
    told.clear();
    model->selectRunner(0);
    ASSERT_TRUE(waitUntil([&] { return !told.errors.isEmpty(); }));
    EXPECT_EQ(told.errors, QStringList{loadFailed});
    EXPECT_TRUE(cards.isEmpty());

    // An empty friends array is a valid list, so the card opens with the add button offered.
    server.replyJson("GET", friendsRoute, runnersReply(QJsonArray()));
    model->selectRunner(0);
    ASSERT_TRUE(waitUntil([&] { return !cards.isEmpty(); }));
    EXPECT_FALSE(cards.first().addbtnHidden);
}

// One push per tap: taps while a card is being opened are ignored. A statistics reply without "Data" opens
// nothing, and a failed one says so; either way the next tap opens again.
TEST_F(RunningFriendModelTest, OneCardPerTapAndNoneWithoutStatistics)
{
    server.replyJson("GET", runnersRoute, runnersReply(runners({12, 13})));
    server.replyJson("GET", friendsRoute, runnersReply(QJsonArray()));
    model->load();
    refreshed();

    // The 300 ms delay keeps the first card opening while the next two taps arrive.
    FakeServer::Reply slow = FakeServer::jsonReply(runnersReply(statistics(12)));
    slow.delayMs = 300;
    server.reply("GET", statisticsRoute, slow);
    server.clearReceived();
    model->selectRunner(0);
    // Both taps land while the first card is still opening and are ignored, so only row 0 opens.
    model->selectRunner(0);
    model->selectRunner(1);
    ASSERT_TRUE(waitUntil([&] { return !cards.isEmpty(); }));
    EXPECT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().userID, "12");
    // The friends list asked for by load() may still be on its way: only the statistics requests count.
    const QStringList targets = server.receivedTargets();
    // Exactly one statistics request shows that the ignored taps sent nothing.
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [](const QString &target) { return target.contains("GetUserStaticByUserId"); }),
              1);

    // A missing Data or a Data that is not an object opens no card and reports nothing. A 500
    // reports the error.
    const struct
    {
        const char *what;
        int status;
        QByteArray body;
        QStringList errors;
    } noCards[] = {
        {"no Data", 200, R"({"Success":1})", {}},
        {"Data of another kind", 200, R"({"Success":1,"Data":[1]})", {}},
        {"a failure", 500, "{}", {loadFailed}},
    };
    for (const auto &each : noCards) {
        SCOPED_TRACE(each.what);
        cards.clear();
        told.clear();
        server.reply("GET", statisticsRoute, {.status = each.status, .body = each.body});
        model->selectRunner(1);
        // Waiting for the opening to end shows that it resets after each outcome, so the next loop
        // pass can tap again.
        ASSERT_TRUE(waitUntil([&] { return !model->isOpeningCard(); }));
        EXPECT_TRUE(cards.isEmpty());
        EXPECT_EQ(told.errors, each.errors);
    }
}

} // namespace
