/*
 * Tests HomeModel, the menu's model, against a fake server through ModelFixture, with no widgets
 * involved. Each test builds a model with remake, sets canned replies on the login-information and
 * wallet routes, then calls load, appeared, start and the tap methods. It then checks the requests
 * the server received, what was written to the session and player state, the feedback in told, and
 * the signals caught in Heard. Replies arrive asynchronously, so the open and reappear helpers
 * wait for parsed results before any assertion. Delayed replies and route handlers that block on a
 * condition variable force one reply order over another.
 */
#include "home/HomeModel.h"

#include "app/AppServices.h"
#include "platform/location/LocationService.h"
#include "services/RunReporter.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"
#include "support/PlayerReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using namespace playerReplies;

namespace {

// Exact request targets, compared with server.receivedTargets(); the UserId in walletTarget is the
// id that SetUp saves in the session.
const QString loginInfoTarget = "/api/tok-1/KX_Users/GetLoginInfoByUserId";
const QString walletTarget = "/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10001";

// The spinner shown while the menu loads, and closed.
const QStringList loadingShownAndClosed{platform::ScreenModel::defaultLoadingText(), ""};

// Takes the list by value and returns a sorted copy, for comparisons where the two first requests
// may reach the server in either order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What the model showed or opened besides its feedback, in the order asked.
struct Heard
{
    int friendsShown = 0;
    QList<int> rowsChanged;
    QList<RunSetup> distanceChoices;
    QList<std::pair<shop::EntryIndex, ShopArguments>> shops;
    QList<QrScanSetup> scanners;
    QList<ProfileSetup> profiles;
    QList<CharacterSetup> characterScreens;
    int rewardMessages = 0;
    QList<PlayerCard> cards;

    // Counts every opening signal, but neither friendsShown nor rowsChanged, so a test can assert
    // that one action opened exactly one screen and nothing else.
    int screensOpened() const
    {
        return int(distanceChoices.size() + shops.size() + scanners.size() + profiles.size() +
                   characterScreens.size() + cards.size()) +
               rewardMessages;
    }
};

class HomeModelTest : public ModelFixture<HomeModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The user id is saved before the first model exists, so its requests already carry it.
        services->session().saveUserId(10001, "UserId");
        remake();
    }

    // A new menu's model, as each login makes one after starting the player's state afresh.
    void remake()
    {
        // Records are reset for each new model so that a loop case does not see signals or
        // feedback from the case before it.
        heard = {};
        told.clear();
        services->playerState().startSession(4);
        // Every handler below appends to heard, so the lists keep the order in which the model
        // asked for each screen.
        HomeModel *m = &makeModel(services->server(), services->session(), services->playerState(),
                                  services->playerRefresh(), services->location(), services->runReporter());
        QObject::connect(m, &HomeModel::friendsChanged, [this] { ++heard.friendsShown; });
        QObject::connect(m, &HomeModel::friendChanged, [this](int row) { heard.rowsChanged.append(row); });
        QObject::connect(m, &HomeModel::openDistanceChoice,
                         [this](const RunSetup &setup) { heard.distanceChoices.append(setup); });
        QObject::connect(m, &HomeModel::openShop,
                         [this](shop::EntryIndex entry, const ShopArguments &arguments) {
                             heard.shops.append({entry, arguments});
                         });
        QObject::connect(m, &HomeModel::openScanner,
                         [this](const QrScanSetup &setup) { heard.scanners.append(setup); });
        QObject::connect(m, &HomeModel::openProfile,
                         [this](const ProfileSetup &setup) { heard.profiles.append(setup); });
        QObject::connect(m, &HomeModel::openCharacterScreen,
                         [this](const CharacterSetup &setup) { heard.characterScreens.append(setup); });
        QObject::connect(m, &HomeModel::openRewardMessages, [this] { ++heard.rewardMessages; });
        QObject::connect(m, &HomeModel::openPlayerCard,
                         [this](const PlayerCard &card) { heard.cards.append(card); });
    }

    // The menu's first showing: loaded, then on screen.
    void loadAndAppear()
    {
        // Cleared first so that receivedTargets lists only the requests made by this showing.
        server.clearReceived();
        // load asks for the login information and appeared asks for the wallet, which matches
        // reappear: it calls only appeared and gets only the wallet request.
        model->load();
        model->appeared();
    }

    // The first showing, waiting until both replies arrived.
    void open(const QJsonObject &info, const QJsonObject &walletReply)
    {
        server.replyJson("GET", loginInfoRoute, info);
        server.replyJson("GET", walletRoute, walletReply);
        loadAndAppear();
        // Two received requests do not mean two handled replies, so the wait on parsed results
        // follows.
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(waitUntil([&] { return model->user() && model->userStatic(); }));
    }

    // Back from another screen, waiting for the new wallet.
    void reappear(const QJsonObject &walletReply)
    {
        // Compared by reference below, not by contents, so even a wallet equal to the old one ends
        // the wait once it has been parsed.
        const UserStaticRef previous = model->userStatic();
        server.clearReceived();
        server.replyJson("GET", walletRoute, walletReply);
        model->appeared();
        ASSERT_TRUE(waitUntil([&] { return model->userStatic() != previous; }));
    }

    Heard heard;
};

TEST_F(HomeModelTest, LoadsTheLoginInformationOnceAndTheWalletAtEveryAppearance)
{
    // A model that has not been loaded is not loading.
    EXPECT_FALSE(model->isLoading());
    open(loginInfo(friendRows(3)), wallet(12));
    EXPECT_EQ(sorted(server.receivedTargets()), (QStringList{walletTarget, loginInfoTarget}));
    EXPECT_FALSE(model->isLoading());
    // One showing of the spinner and one closing, even though two requests ran under it.
    EXPECT_EQ(told.loading, loadingShownAndClosed);

    EXPECT_EQ(model->user()->NickName(), "林晓峰");
    ASSERT_EQ(model->userFriendsArr().size(), 3);
    EXPECT_EQ(model->userFriendsArr().at(2)->NickName(), "跑友3");
    EXPECT_EQ(model->userStatic()->GoldCoins(), 12800);
    EXPECT_EQ(model->userStatic()->Powers(), 12);
    // The login reply writes the nickname and head URL into the session; the person id is written
    // from the wallet, so it follows the wallet's second argument below.
    EXPECT_EQ(services->session().getUserNickName(), QJsonValue("林晓峰"));
    EXPECT_EQ(services->session().getPersonId(), QJsonValue("3"));
    EXPECT_EQ(services->session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/10001.png"));

    // Back from another screen: the wallet again, and only the wallet.
    reappear(wallet(11, 2));
    // Unsorted here, because only one request is expected.
    EXPECT_EQ(server.receivedTargets(), QStringList{walletTarget});
    EXPECT_EQ(model->userStatic()->Powers(), 11);
    EXPECT_EQ(services->session().getPersonId(), QJsonValue("2"));
    EXPECT_EQ(model->userFriendsArr().size(), 3) << "the friends are not asked for again";
}

// Each case is a login reply marked successful but with broken or missing parts, paired with the
// friend count and user presence it should leave.
TEST_F(HomeModelTest, ALoginReplyWithoutItsDataAddsNothing)
{
    const struct
    {
        const char *name;
        QJsonObject reply;
        int friends;
        bool user;
    } cases[] = {
        {"no Data", {{"Success", 1}}, 0, false},
        {"Data not an object", {{"Success", 1}, {"Data", QJsonArray{1, 2}}}, 0, false},
        {"FriendInfos not a list",
         {{"Success", 1}, {"Data", QJsonObject{{"FriendInfos", QJsonObject{}}, {"User", QJsonObject{}}}}},
         0,
         true},
        {"two friends", loginInfo(friendRows(2)), 2, true},
    };
    // Each case gets a fresh model, so a user parsed in one case cannot make the next pass.
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        remake();
        // Only load is called and only the login route is answered; the wallet plays no part in
        // these cases.
        server.replyJson("GET", loginInfoRoute, entry.reply);
        server.clearReceived();
        model->load();
        // In the failing cases nothing becomes non-null, so there is no field to wait on; the
        // fixture's settled() wait stands in.
        ASSERT_TRUE(settled());
        EXPECT_EQ(model->userFriendsArr().size(), entry.friends);
        EXPECT_EQ(model->user() != nullptr, entry.user);
        // A malformed login reply is dropped quietly and the player gets no message about it.
        EXPECT_TRUE(told.messages().isEmpty());
    }
}

TEST_F(HomeModelTest, FillsTheSchoolRunRulesOnlyForASchoolPlayer)
{
    SchoolRun &rules = services->schoolRun();
    // A marker value that shows whether the rules were written at all.
    rules.setSex("untouched");
    // The second argument of loginInfo picks a non-school player here (0) and a school player
    // below (1), judging by the outcome.
    open(loginInfo(friendRows(1), 0), wallet(1));
    EXPECT_EQ(rules.Sex(), QJsonValue("untouched"));

    remake();
    open(loginInfo(friendRows(1), 1), wallet(1));
    // The rules take the user id from the session and the other fields from the login reply.
    EXPECT_EQ(rules.UserId(), QJsonValue(10001));
    EXPECT_EQ(rules.Sex(), QJsonValue("男"));
    EXPECT_EQ(rules.SchoolId(), QJsonValue("S-3"));
    EXPECT_EQ(rules.MinSpeed(), QJsonValue(2));
    EXPECT_EQ(rules.MaxSpeed(), QJsonValue(8.5));
    EXPECT_EQ(rules.Lengths(), QJsonValue(3000));
    EXPECT_EQ(rules.IsNeedPhoto(), QJsonValue(1));
}

// The login information and the first wallet are asked for together and may answer in either order.
TEST_F(HomeModelTest, ThePlayersOwnRowShowsTheCharacterOfTheLatestWallet)
{
    // Both reply orders run on fresh models and must end with the same rows and the same single
    // row change.
    for (const bool walletFirst : {false, true}) {
        SCOPED_TRACE(walletFirst ? "wallet first" : "login information first");
        remake();
        // The last reply field is a delay in milliseconds; the 300 ms side arrives second.
        server.reply("GET", loginInfoRoute,
                     {200, "application/json", QJsonDocument(loginInfo(friendRows(3))).toJson(),
                      walletFirst ? 300 : 0});
        server.reply("GET", walletRoute,
                     {200, "application/json", QJsonDocument(wallet(5, 4)).toJson(), walletFirst ? 0 : 300});
        loadAndAppear();
        ASSERT_TRUE(waitUntil([&] { return model->user() && model->userStatic(); }));
        const QList<FriendInfoRef> rows = model->userFriendsArr();
        // Row 0 is the player's own row, and its person id comes from the wallet (4), not from the
        // list, while row 2 keeps the 4 the list gave it.
        EXPECT_EQ(rows.at(0)->PersonId(), 4) << "the list reported 2";
        EXPECT_EQ(rows.at(1)->PersonId(), 3);
        EXPECT_EQ(rows.at(2)->PersonId(), 4);
        // The own row is patched, and announced once, only when both replies are in, whichever
        // came first.
        EXPECT_EQ(heard.rowsChanged, QList<int>{0});
    }

    heard.rowsChanged.clear();
    // A later wallet patches row 0 again, with one more change signal for that row only.
    reappear(wallet(5, 1));
    EXPECT_EQ(model->userFriendsArr().at(0)->PersonId(), 1);
    EXPECT_EQ(heard.rowsChanged, QList<int>{0});
}

TEST_F(HomeModelTest, AWalletBeforeTheLoginInformationKeepsTheStoredHead)
{
    // A head URL stored before the menu loads, which the login information should later replace.
    services->session().saveHeaderImageUrl("http://127.0.0.1:1/heads/old.png", "headerURL");
    server.reply("GET", loginInfoRoute,
                 {200, "application/json", QJsonDocument(loginInfo(friendRows(1))).toJson(), 400});
    server.replyJson("GET", walletRoute, wallet(5));
    loadAndAppear();
    ASSERT_TRUE(waitUntil([&] { return model->userStatic() != nullptr; }));
    // Checks that the intended order really happened before asserting on the head.
    ASSERT_FALSE(model->user());
    // A wallet alone does not touch the stored head.
    EXPECT_EQ(services->session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/old.png"));
    ASSERT_TRUE(waitUntil([&] { return model->user() != nullptr; }));
    EXPECT_EQ(services->session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/10001.png"));
}

// A menu whose first load failed is no empty shell for good: what is missing is asked for again, under the
// loading state, when the menu next appears, when the app becomes active, and when the player taps start.
TEST_F(HomeModelTest, WhatFailedToLoadIsAskedForAgain)
{
    const struct
    {
        const char *name;
        std::function<void(HomeModel &)> trigger;
    } cases[] = {
        {"the menu appears again", [](HomeModel &menu) { menu.appeared(); }},
        {"the app becomes active", [](HomeModel &menu) { menu.appBecameActive(); }},
        {"the player taps start", [](HomeModel &menu) { menu.start(); }},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        remake();
        // Both first requests fail, one with a non-JSON gateway page and one with a server error.
        server.reply("GET", loginInfoRoute, {502, "text/html", "bad gateway", 0});
        server.reply("GET", walletRoute, {500, "application/json", "{}", 0});
        loadAndAppear();
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        const QStringList alerts = told.messages();
        EXPECT_FALSE(alerts.isEmpty());
        // Failures may give one alert or more, but each carries the same load-failure text.
        EXPECT_EQ(QSet<QString>(alerts.cbegin(), alerts.cend()), QSet<QString>{"加载失败"});
        EXPECT_FALSE(model->user());
        EXPECT_FALSE(model->userStatic());

        // The server is back.
        server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(2)));
        server.replyJson("GET", walletRoute, wallet(5));
        server.clearReceived();
        // Cleared so that the retry's spinner is checked on its own.
        told.loading.clear();
        entry.trigger(*model);
        // The trigger sets the loading state at once, before any reply arrives.
        EXPECT_TRUE(model->isLoading());
        ASSERT_TRUE(waitUntil([&] { return model->user() && model->userStatic() && !model->isLoading(); }));
        EXPECT_EQ(sorted(server.receivedTargets()), (QStringList{walletTarget, loginInfoTarget}));
        EXPECT_EQ(told.loading, loadingShownAndClosed);
        EXPECT_EQ(model->userFriendsArr().size(), 2);
        // In the start case the tap only reloads, and it does not open the distance choice
        // afterwards either.
        EXPECT_EQ(heard.distanceChoices.size(), 0) << "a tap made while the menu was empty opens nothing";

        // Loaded: the next appearance asks for the wallet only.
        reappear(wallet(4));
        // Once both parts are loaded, the menu is back to asking for the wallet alone on each
        // appearance.
        EXPECT_EQ(server.receivedTargets(), QStringList{walletTarget});
    }
}

TEST_F(HomeModelTest, TheStartNeedsAWalletWithStamina)
{
    const struct
    {
        const char *name;
        QJsonObject walletReply; // empty: the wallet request fails
        bool opens;
        QStringList alerts;
        QStringList infos;
    } cases[] = {
        {.name = "no stamina",
         .walletReply = wallet(0),
         .opens = false,
         .alerts = {"体力不足请购买"},
         .infos = {}},
        {.name = "negative",
         .walletReply = wallet(-1),
         .opens = false,
         .alerts = {"体力不足请购买"},
         .infos = {}},
        {.name = "no stamina field",
         .walletReply = wallet(QJsonValue::Undefined),
         .opens = false,
         .alerts = {"体力不足请购买"},
         .infos = {}},
        {.name = "one", .walletReply = wallet(1), .opens = true, .alerts = {}, .infos = {}},
        {.name = "one as text", .walletReply = wallet("1"), .opens = true, .alerts = {}, .infos = {}},
        {.name = "wallet request failed",
         .walletReply = {},
         .opens = false,
         .alerts = {"加载失败"},
         .infos = {}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        remake();
        server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(2)));
        // An empty reply in the table means a server error on the wallet route.
        if (entry.walletReply.isEmpty())
            server.reply("GET", walletRoute, {500, "application/json", "{}", 0});
        else
            server.replyJson("GET", walletRoute, entry.walletReply);
        loadAndAppear();
        ASSERT_TRUE(server.waitForRequests(2));
        // In the failing case the wallet stays null, so the wait ends when loading stops instead.
        ASSERT_TRUE(waitUntil([&] {
            return model->user() &&
                   (model->userStatic() || (entry.walletReply.isEmpty() && !model->isLoading()));
        }));

        // Stamina of 0, negative or missing is refused with an alert; 1, as a number or as the
        // text "1", opens the distance choice.
        model->start();
        EXPECT_EQ(told.messages(), entry.alerts);
        EXPECT_EQ(told.infos, entry.infos);
        if (entry.walletReply.isEmpty()) {
            // With no wallet, start asks for it again and shows loading instead of judging the
            // stamina.
            EXPECT_TRUE(model->isLoading()) << "the menu waits for the wallet it asks for again";
            EXPECT_TRUE(server.waitForRequests(3));
            // One wallet request from the first appearance and one from start.
            EXPECT_EQ(server.receivedTargets().count(walletTarget), 2);
        }
        ASSERT_EQ(heard.distanceChoices.size(), entry.opens ? 1 : 0);
        // start never opens anything besides the distance choice.
        EXPECT_EQ(heard.screensOpened(), heard.distanceChoices.size());
        if (entry.opens) {
            // The distance choice is handed the static shop catalogue.
            EXPECT_EQ(heard.distanceChoices.first().catalogue, HomeModel::shopCatalogue());
        }
    }
}

TEST_F(HomeModelTest, EachActionOpensItsScreenWithItsValues)
{
    // Before any reply: no wallet, and the character screen gets no character.
    model->selectCharacter();
    ASSERT_EQ(heard.characterScreens.size(), 1);
    EXPECT_EQ(heard.characterScreens.first().personId, "");

    remake();
    open(loginInfo(friendRows(3)), wallet(5, 3));
    const ShopCatalogue catalogue = HomeModel::shopCatalogue();
    for (const shop::EntryIndex entry : {shop::Gold, shop::Diamond, shop::Stamina}) {
        SCOPED_TRACE(entry);
        heard.shops.clear();
        model->addToWallet(entry);
        ASSERT_EQ(heard.shops.size(), 1);
        const auto &[opened, arguments] = heard.shops.first();
        EXPECT_EQ(opened, entry);
        EXPECT_EQ(arguments.bigArr, catalogue);
        // bigArr is the whole catalogue and shopArr is that entry's own rows.
        EXPECT_EQ(arguments.shopArr, catalogue.at(entry));
    }

    model->scan();
    EXPECT_EQ(heard.scanners.size(), 1);

    model->showProfile();
    EXPECT_EQ(heard.profiles.size(), 1);

    // Each appearance brings a new wallet; the character handed over is the one held at the tap.
    reappear(wallet(5, 2));
    model->selectCharacter();
    ASSERT_EQ(heard.characterScreens.size(), 1);
    EXPECT_EQ(heard.characterScreens.first().bigArr, catalogue);
    // The person id comes from the wallet held at the tap: 2 after reappear, not the 3 from open.
    EXPECT_EQ(heard.characterScreens.first().personId, "2");
}

TEST_F(HomeModelTest, TheRewardMessagesOpenOnlyWhileRewardsWait)
{
    const struct
    {
        qint64 count;
        bool opens;
    } cases[] = {{4, true}, {1, true}, {0, false}, {-1, false}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.count);
        // The same model is reused; only the records are reset, because the reward count is read
        // from the player state at each tap.
        heard = {};
        told.clear();
        services->playerState().setRewardCount(entry.count);
        model->getReward();
        // Only a positive count opens the messages: 4 and 1 open them, 0 and -1 do not.
        EXPECT_EQ(heard.rewardMessages, entry.opens ? 1 : 0);
        EXPECT_EQ(heard.screensOpened(), heard.rewardMessages);
    }
}

TEST_F(HomeModelTest, AFriendRowOpensThatPlayersCardOnceTheirStatisticsArrived)
{
    open(loginInfo(friendRows(3)), wallet(5));
    // Three taps on the same row. The first reply carries no statistics. The second tap's reply waits for
    // the third tap's request and then comes at once, the third's later, each with figures of its own, so a
    // card from the second tap would be the first one told.
    struct Replies
    {
        std::mutex mutex;
        std::condition_variable arrived;
        int requests = 0;
    };
    // Shared with the route handler, which the server can run for several requests at once
    // (request 2 waits for request 3), so the count is guarded by the mutex.
    const auto replies = std::make_shared<Replies>();
    server.route("GET", walletRoute, [replies](const FakeServer::Request &) {
        std::unique_lock lock(replies->mutex);
        // The request number in order of arrival picks each reply's behaviour.
        const int request = ++replies->requests;
        replies->arrived.notify_all();
        // No Data, so the first tap's reply cannot make a card.
        if (request == 1)
            return FakeServer::jsonReply(QJsonObject{{"Success", 1}});
        if (request == 2)
            replies->arrived.wait_for(lock, std::chrono::seconds(5), [&] { return replies->requests > 2; });
        const QJsonObject statistics{{"NickName", "跑友2"},
                                     {"Data", QJsonObject{{"GoldCoins", 11 * request}}}};
        FakeServer::Reply reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", statistics}});
        // The third reply is delayed by 300 ms, so the second one reaches the model first.
        reply.delayMs = request == 3 ? 300 : 0;
        return reply;
    });
    server.clearReceived();
    // Row -1 and row 3 lie outside the three rows (0 to 2), so neither makes a request.
    model->selectFriend(-1);
    model->selectFriend(3);
    for (int tap = 1; tap <= 3; ++tap) {
        model->selectFriend(1);
        // The count is cumulative, so each tap is sent before the next tap is made.
        ASSERT_TRUE(server.waitForRequests(tap));
    }
    ASSERT_TRUE(waitUntil([&] { return !heard.cards.isEmpty(); }));

    const QString friendWallet = "/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10002";
    EXPECT_EQ(server.receivedTargets(), (QStringList{friendWallet, friendWallet, friendWallet}))
        << "a row that is not there asks nothing";
    ASSERT_EQ(heard.cards.size(), 1) << "quick taps open one card";
    const PlayerCard &card = heard.cards.first();
    // The card takes its head URL from the list row, even though it is not http(s).
    EXPECT_EQ(card.headImgURL, "file:///heads/10002.png");
    EXPECT_EQ(card.nickName, "跑友2");
    EXPECT_EQ(card.sex, 2);
    EXPECT_EQ(card.userID, "10002");
    EXPECT_TRUE(card.addbtnHidden);
    ASSERT_TRUE(card.userStatic);
    // 33 means the third tap's reply, the latest one, opened the card.
    EXPECT_EQ(card.userStatic->GoldCoins(), 33);
    EXPECT_EQ(card.userStatic->NickName(), "跑友2");
    EXPECT_EQ(heard.screensOpened(), 1);
}

// A tap on friend A, then on friend B while A's statistics are still on their way: A's reply, arriving
// first, must not open A's card; B's opens B's.
TEST_F(HomeModelTest, OnlyTheLatestRowTapOpensACardWhateverOrderTheRepliesCome)
{
    open(loginInfo(friendRows(3)), wallet(5));
    // A's reply waits for B's request, then comes at once; B's comes later.
    struct Replies
    {
        std::mutex mutex;
        std::condition_variable arrived;
        bool askedForB = false;
    };
    const auto replies = std::make_shared<Replies>();
    server.route("GET", walletRoute, [replies](const FakeServer::Request &request) {
        // The UserId query value tells tap A (10002) from tap B (10003).
        const QString userId = request.queryValue("UserId");
        std::unique_lock lock(replies->mutex);
        if (userId == "10002") {
            // A's reply is held until B has been requested, so A's reply is answered first.
            replies->arrived.wait_for(lock, std::chrono::seconds(5), [&] { return replies->askedForB; });
        } else {
            replies->askedForB = true;
            replies->arrived.notify_all();
        }
        FakeServer::Reply reply = FakeServer::jsonReply(
            QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"NickName", "跑友" + userId}}}});
        // B's reply comes 300 ms later, after A's has been handled.
        reply.delayMs = userId == "10002" ? 0 : 300;
        return reply;
    });
    server.clearReceived();
    model->selectFriend(1);
    ASSERT_TRUE(server.waitForRequests(1));
    model->selectFriend(2);
    ASSERT_TRUE(waitUntil([&] { return !heard.cards.isEmpty(); }));
    ASSERT_EQ(heard.cards.size(), 1);
    EXPECT_EQ(heard.cards.first().userID, "10003");
    EXPECT_EQ(heard.cards.first().nickName, "跑友3");
    // The statistics' nickname is built from B's user id, which proves the card holds B's reply
    // and not just B's row.
    EXPECT_EQ(heard.cards.first().userStatic->NickName(), "跑友10003");
}

// Another screen (another player's card, after a friend request) sets the ranking in the player's state: the
// menu shows it at once, and the player's own row in it takes the character of the next wallet.
TEST_F(HomeModelTest, ARankingSetByAnotherScreenIsShownByTheMenu)
{
    open(loginInfo(friendRows(2)), wallet(5, 4));
    EXPECT_EQ(heard.friendsShown, 1) << "once, when the login information arrived";
    // Reappearing with a wallet does not re-announce the friends list.
    reappear(wallet(5, 4));
    EXPECT_EQ(heard.friendsShown, 1);

    // Set on the shared player state, as another screen would set it; the model announces the
    // change at once, with no wait needed before the check.
    services->playerState().setFriends(FriendInfo::listFromJson(friendRows(3)));
    EXPECT_EQ(heard.friendsShown, 2);
    ASSERT_EQ(model->userFriendsArr().size(), 3);
    EXPECT_EQ(model->userFriendsArr().at(2)->NickName(), "跑友3");
    heard.rowsChanged.clear();
    reappear(wallet(5, 1));
    // The new list's own row is still patched by the next wallet.
    EXPECT_EQ(model->userFriendsArr().at(0)->PersonId(), 1);
    EXPECT_EQ(heard.rowsChanged, QList<int>{0});
}

TEST_F(HomeModelTest, TheLocationServiceRunsFromLoadOnAndKeepsRunningWhenTheMenuLeaves)
{
    platform::LocationService &service = services->location();
    // Not started by the constructor, only from load onwards.
    EXPECT_FALSE(service.isRunning());
    open(loginInfo(friendRows(1)), wallet(5));
    EXPECT_TRUE(service.isRunning());
    model->disappeared();
    EXPECT_TRUE(service.isRunning()) << "the run screen wants it warm";
}

// A run put off on the result screen is counted on the menu until it is sent; once the server accepts it,
// the player is told and the wallet, which now holds the run's coins, is asked for again.
TEST_F(HomeModelTest, EveryAppearanceSendsTheRunReportsThatWaitAndTheWalletFollows)
{
    // The star stands for the token segment of the path.
    const QString reportRoute = "/api/*/KX_Runs/EndRun";
    // The first send fails, which leaves the report waiting.
    server.reply("GET", reportRoute, {.status = 500});
    RunReporter &reporter = services->runReporter();
    bool failed = false;
    QObject::connect(&reporter, &RunReporter::failed, [&] { failed = true; });
    // The key that report returns is sent later as the S8 query value.
    const QString key = reporter.report({.runId = "8801"});
    // sendLater is called only after the failure has been signalled.
    ASSERT_TRUE(waitUntil([&] { return failed; }));
    reporter.sendLater(key);

    // The retry succeeds but takes 300 ms, so the waiting text can be read before it clears.
    server.reply("GET", reportRoute,
                 {.body = R"({"Success":1,"Data":{"MaxScores":1,"ScoreLevel":1}})", .delayMs = 300});
    // The server counts the run's stamina once the report came.
    server.route("GET", walletRoute, [this](const FakeServer::Request &) {
        const bool counted = !server.receivedTargets().filter("/KX_Runs/EndRun?S1=8801&").isEmpty();
        return FakeServer::jsonReply(wallet(counted ? 6 : 5));
    });
    // Made before load so that the very first change is counted.
    QSignalSpy waitingShown(model.get(), &HomeModel::waitingRunsChanged);
    server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(1)));
    loadAndAppear();
    // One change when the menu loads and finds one waiting run.
    EXPECT_EQ(waitingShown.size(), 1);
    EXPECT_EQ(model->waitingRunsText(), "1条跑步记录待上传");

    ASSERT_TRUE(waitUntil([&] { return reporter.waitingKeys().isEmpty(); }));
    // Sent once more, and only once, by the menu.
    EXPECT_EQ(server.receivedTargets().filter("/KX_Runs/EndRun?S1=8801&").size(), 1);
    EXPECT_TRUE(server.receivedTargets().filter("/KX_Runs/EndRun?").first().contains("&S8=" + key));
    EXPECT_EQ(told.infos, QStringList{"跑步记录已上传"});
    // The text is empty once nothing is waiting.
    EXPECT_EQ(model->waitingRunsText(), "");
    ASSERT_TRUE(waitUntil([&] { return model->userStatic()->Powers() == 6; }))
        << "the wallet is asked for again once the run is counted";
}

TEST_F(HomeModelTest, TheShopCatalogueListsAmountPriceAndPictureRowsOfTheThreeShops)
{
    const ShopCatalogue catalogue = HomeModel::shopCatalogue();
    ASSERT_EQ(catalogue.size(), 3);
    // Each row is amount, price and picture name, in that order.
    EXPECT_EQ(catalogue.at(shop::Gold), (ShopEntry{{"+1000", "10", "golds.png"},
                                                   {"+2000", "18", "golds.png"},
                                                   {"+5000", "45", "golds.png"},
                                                   {"+10000", "88", "golds.png"},
                                                   {"+50000", "430", "golds.png"},
                                                   {"+100000", "830", "golds.png"}}));
    EXPECT_EQ(catalogue.at(shop::Diamond), (ShopEntry{{"+50", "5", "diamonds.png"},
                                                      {"+100", "9", "diamonds.png"},
                                                      {"+200", "18", "diamonds.png"},
                                                      {"+500", "45", "diamonds.png"},
                                                      {"+1000", "88", "diamonds.png"},
                                                      {"+5000", "430", "diamonds.png"},
                                                      {"+10000", "830", "diamonds.png"}}));
    EXPECT_EQ(catalogue.at(shop::Stamina), (ShopEntry{{"+5", "10", "car_life.png"},
                                                      {"+10", "20", "car_life.png"},
                                                      {"+15", "30", "car_life.png"},
                                                      {"+20", "40", "car_life.png"},
                                                      {"+25", "50", "car_life.png"}}));
    // The model's bigArr is the same as the static catalogue.
    EXPECT_EQ(model->bigArr(), catalogue);
}

} // namespace
