#include "store/RoleModel.h"

#include "CharacterServer.h"
#include "model/CurrentPersoninfo.h"
#include "net/ServerValue.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"
#include "support/PlayerReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString buyRoute = "/api/*/KX_User_Person/BuyPerson";
const QString upgradeRoute = "/api/*/KX_User_Person/UpgradePerson";
const QString selectRoute = "/api/*/KX_User_Person/SelectPerson";

UserStaticRef walletOf(qint64 gold, qint64 diamonds)
{
    return std::make_shared<UserStatic>(QJsonObject{{"NickName", "林晓峰"},
                                                    {"Data", QJsonObject{{"UserId", 10001},
                                                                         {"GoldCoins", gold},
                                                                         {"Diamonds", diamonds},
                                                                         {"Powers", 12},
                                                                         {"LastPersonId", 1},
                                                                         {"LastPersonLevels", 3},
                                                                         {"LastPersonLifeValue", 140},
                                                                         {"LastPersonLenValue", 6.0}}}});
}

// The ShowPerson ids asked, in order.
QStringList shownIds(const FakeServer &server)
{
    QStringList ids;
    for (const FakeServer::Request &request : server.receivedRequests()) {
        if (request.path.endsWith("/ShowPerson"))
            ids.append(request.queryValue("PersonId"));
    }
    return ids;
}

// Player 10001, whose wallet holds 12800 gold and 520 diamonds and who runs with character 1; the player's
// own row is the second of the friends ranking.
class RoleModelTest : public ModelFixture<RoleModel>
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->session().saveUserId(10001, "UserId");
        services->playerState().setWallet(walletOf(12800, 520));
        services->playerState().setFriends(FriendInfo::listFromJson(
            QJsonArray{QJsonObject{{"UserID", 10005}, {"PersonId", 4}, {"PersonLevel", 5}},
                       QJsonObject{{"UserID", 10001}, {"PersonId", 1}, {"PersonLevel", 3}}}));
    }

    RoleModel &make(const QString &personId)
    {
        told.clear();
        makeModel(CharacterSetup{.bigArr = {{{"1000", "10", "gold.png"}}}, .personId = personId},
                  services->server(), services->session(), services->playerState(),
                  services->playerRefresh());
        QObject::connect(model.get(), &RoleModel::goBack, [this] { ++wentBack; });
        return *model;
    }
    // Makes the screen's model on that character and waits for the character's record.
    RoleModel &opened(const QString &personId)
    {
        RoleModel &role = make(personId);
        role.showPersonInfo();
        EXPECT_TRUE(waitUntil([&] { return role.hasRecord(); }));
        return role;
    }
    UserStaticRef wallet() { return services->playerState().wallet(); }
    FriendInfoRef ownRow() { return services->playerState().friends().at(1); }

    CharacterServer characters{server};
    int wentBack = 0;
};

// An id the opener hands in as text starts the carousel on its page; anything outside "1" to "4" (no wallet
// yet gives ""; a server may send 0) starts on character 1.
TEST(RoleModelPages, HandedIdsAreNormalisedToAPage)
{
    const QList<std::pair<QString, int>> cases = {
        {"1", 0},  {"2", 1},  {"3", 2},   {"4", 3},      {"03", 2}, {"", 0},
        {"0", 0},  {"5", 0},  {"-1", 0},  {"-4", 0},     {"2a", 0}, {"99999999999999999999", 0},
        {" 2", 0}, {"二", 0}, {"1.5", 0}, {"(null)", 0},
    };
    for (const auto &[personId, page] : cases)
        EXPECT_EQ(RoleModel::pageOf(personId), page) << qPrintable(personId);
    EXPECT_EQ(RoleModel::checkPageIndex(-1), 3);
    EXPECT_EQ(RoleModel::checkPageIndex(4), 0);
    EXPECT_EQ(RoleModel::checkPageIndex(2), 2);
}

// The arrows turn the carousel endlessly; each page shows its neighbours and asks for its own character.
TEST_F(RoleModelTest, ThePagesWrapAndEachAsksForItsCharacter)
{
    enum Turn
    {
        Left,
        Right
    };
    struct Case
    {
        QString handed;
        QList<Turn> turns;
        qint64 shown;
        QStringList images; // previous, current, next, small
        QStringList asked;
    };
    const QList<Case> cases = {
        {.handed = "1",
         .turns = {},
         .shown = 1,
         .images = {"p4.png", "p1.png", "p2.png", "p1_d.png"},
         .asked = {"1"}},
        {.handed = "1",
         .turns = {Left},
         .shown = 4,
         .images = {"p3.png", "p4.png", "p1.png", "p4_d.png"},
         .asked = {"1", "4"}},
        {.handed = "4",
         .turns = {Right},
         .shown = 1,
         .images = {"p4.png", "p1.png", "p2.png", "p1_d.png"},
         .asked = {"4", "1"}},
        {.handed = "2",
         .turns = {Right, Right, Left},
         .shown = 3,
         .images = {"p2.png", "p3.png", "p4.png", "p3_d.png"},
         .asked = {"2", "3", "4", "3"}},
        {.handed = "7",
         .turns = {Left},
         .shown = 4,
         .images = {"p3.png", "p4.png", "p1.png", "p4_d.png"},
         .asked = {"1", "4"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(qPrintable(test.handed + " turned " + QString::number(test.turns.size())));
        server.clearReceived();
        RoleModel &role = make(test.handed);
        role.showPersonInfo();
        for (const Turn turn : test.turns) {
            ASSERT_TRUE(waitUntil([&] { return role.hasRecord(); }));
            turn == Left ? role.leftButtonClick() : role.rightButtonClick();
        }
        EXPECT_EQ(role.personId(), test.shown);
        EXPECT_EQ(
            QStringList({role.previousImage(), role.currentImage(), role.nextImage(), role.thumbnailImage()}),
            test.images);
        ASSERT_TRUE(waitUntil([&] { return role.hasRecord(); }));
        EXPECT_EQ(shownIds(server), test.asked);
        EXPECT_EQ(role.display(),
                  RoleDisplay().shown(CurrentPersoninfo(CharacterServer::record(test.shown))));
    }
}

// Quick paging with replies that arrive late and out of order: a page shows only its own character's
// figures, nothing before they come, and the purchase waits for them.
TEST_F(RoleModelTest, FastPagingShowsEachPageOnlyItsOwnFigures)
{
    const auto figuresOf = [](qint64 personId) {
        return RoleDisplay().shown(CurrentPersoninfo(CharacterServer::record(personId)));
    };
    characters.hold({"1", "2", "3"});
    RoleModel &role = make("1");
    // Every display shown, with the character on screen then.
    QList<std::pair<qint64, RoleDisplay>> shown;
    QObject::connect(&role, &RoleModel::displayChanged, [&] {
        shown.append({role.personId(), role.display()});
    });
    // Each page turned once its request reached the server.
    role.showPersonInfo();
    ASSERT_TRUE(waitUntil([&] { return characters.showRequests() == 1; }));
    role.rightButtonClick();
    ASSERT_TRUE(waitUntil([&] { return characters.showRequests() == 2; }));
    role.rightButtonClick();
    ASSERT_TRUE(waitUntil([&] { return characters.showRequests() == 3; }));
    EXPECT_EQ(role.personId(), 3);
    EXPECT_FALSE(role.hasRecord());
    EXPECT_EQ(role.display(), RoleDisplay()) << "no figures before the page's own";
    role.buyOrUpgradeButtonClick();

    // The earlier pages' replies are let go first.
    characters.release("1");
    characters.release("2");
    characters.release("3");
    ASSERT_TRUE(waitUntil([&] { return role.hasRecord(); }));
    EXPECT_EQ(role.display(), figuresOf(3));

    // Back to page 2, whose reply is held, and on to page 3 again before it comes.
    characters.hold({"2"});
    role.leftButtonClick();
    ASSERT_TRUE(waitUntil([&] { return characters.showRequests() == 4; }));
    role.rightButtonClick();
    ASSERT_TRUE(waitUntil([&] { return role.hasRecord(); }));
    characters.release("2");
    role.leftButtonClick();
    role.leftButtonClick();
    ASSERT_TRUE(waitUntil([&] { return role.hasRecord(); }));
    EXPECT_EQ(role.personId(), 1);
    EXPECT_EQ(role.display(), figuresOf(1));

    for (const auto &[personId, display] : shown) {
        EXPECT_TRUE(display == RoleDisplay() || display == figuresOf(personId))
            << "page " << personId << " showed another character's figures";
    }
    EXPECT_TRUE(server.receivedTargets().filter("BuyPerson").isEmpty()) << "tapped before the record came";
    EXPECT_TRUE(server.receivedTargets().filter("UpgradePerson").isEmpty());
}

// Before the character's record the purchase does nothing; the choice says the character is not owned, as it
// does for a character not owned. Level -1 (no information) makes both do nothing.
TEST_F(RoleModelTest, ActionsWaitForTheRecordAndFollowItsLevel)
{
    characters.hold({"1"});
    RoleModel &early = make("1");
    early.showPersonInfo();
    early.buyOrUpgradeButtonClick();
    early.selectPersonButtonClick();
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().message, "您还未拥有此角色哦，请先购买再选择");
    EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList{"确定"});
    characters.release("1");
    ASSERT_TRUE(waitUntil([&] { return early.hasRecord(); }));
    EXPECT_TRUE(server.receivedTargets().filter("UpgradePerson").isEmpty());
    EXPECT_TRUE(server.receivedTargets().filter("BuyPerson").isEmpty());

    RoleModel &notOwned = opened("2");
    notOwned.selectPersonButtonClick();
    EXPECT_EQ(told.prompts.size(), 1);
    EXPECT_TRUE(server.receivedTargets().filter("SelectPerson").isEmpty());

    const QList<QJsonValue> unknownLevels = {-1, "-1"};
    for (const QJsonValue &level : unknownLevels) {
        server.replyJson(
            "GET", CharacterServer::showRoute,
            QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Levels", level}, {"UpMoney", 300}}}});
        RoleModel &unknown = opened("3");
        EXPECT_EQ(unknown.display(), RoleDisplay());
        unknown.buyOrUpgradeButtonClick();
        unknown.selectPersonButtonClick();
        EXPECT_TRUE(told.prompts.isEmpty());
        EXPECT_FALSE(unknown.isLoading()) << "nothing sent";
    }
}

// A record that fails to come (a network failure, a refusal, a reply without a record) is told, one message
// at a time, and leaves the page without figures or a purchase.
TEST_F(RoleModelTest, AFailedRecordIsToldAndLeavesThePageWithoutFigures)
{
    const QList<FakeServer::Reply> failures = {
        {.status = 500, .body = "{}"},
        FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"Data", QJsonObject{{"Levels", 3}}}}),
        FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 3}}),
    };
    for (const FakeServer::Reply &failure : failures) {
        SCOPED_TRACE(failure.body.toStdString());
        server.reply("GET", CharacterServer::showRoute, failure);
        RoleModel &role = make("1");
        role.showPersonInfo();
        ASSERT_TRUE(waitUntil([&] { return told.prompts.size() == 1; }));
        role.rightButtonClick();
        ASSERT_TRUE(waitUntil([&] { return told.prompts.size() == 2; }));
        EXPECT_EQ(told.prompts.last().message, "加载失败");
        EXPECT_EQ(told.withdrawn, (QList<int>{RoleModel::loadFailedTag, RoleModel::loadFailedTag}));
        EXPECT_FALSE(role.hasRecord());
        EXPECT_EQ(role.display(), RoleDisplay());
        role.buyOrUpgradeButtonClick();
        EXPECT_FALSE(role.isLoading());
    }
}

// Buy, upgrade and choice, each tapped twice: one request goes; only "Success" 1 changes the wallet and the
// character, written to the player's state; a refusal says so in the screen's words, never the server's code,
// and changes nothing.
TEST_F(RoleModelTest, OutcomesOfBuyUpgradeAndChoice)
{
    enum Action
    {
        Buy,
        Upgrade,
        Select
    };
    const QJsonObject bought{{"Levels", 1},     {"UpMoney", 2000},    {"UpType", 1},     {"LifeValue", 120},
                             {"LenValue", 4.0}, {"GoldCoins", 12800}, {"Diamonds", 220}, {"PersonId", 2}};
    const QJsonObject upgraded{{"Levels", 4},     {"UpMoney", 200},     {"UpType", 2},     {"LifeValue", 160},
                               {"LenValue", 6.5}, {"GoldCoins", 12800}, {"Diamonds", 440}, {"PersonId", 1}};
    const auto success = [](const QJsonValue &data) {
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", data}});
    };
    const auto refusal = [](const QJsonValue &data, const QString &errMsg) {
        QJsonObject body{{"Success", 0}, {"Data", data}};
        if (!errMsg.isEmpty())
            body.insert("ErrMsg", errMsg);
        return FakeServer::jsonReply(body);
    };
    struct Case
    {
        const char *name;
        Action action;
        FakeServer::Reply reply;
        QString sent;
        QString message = {};
        qint64 gold = 12800, diamonds = 520;
        qint64 chosen = 1, chosenLevel = 3;
        QString purchaseTitle = {}; // after the reply; empty: as before it
        bool wentBack = false;
    };
    const QList<Case> cases = {
        {.name = "bought",
         .action = Buy,
         .reply = success(bought),
         .sent = "BuyPerson?PersonId=2",
         .diamonds = 220,
         .purchaseTitle = "升级需要2000"},
        {.name = "buy refused",
         .action = Buy,
         .reply = refusal(QJsonValue::Null, "NoDiamond"),
         .sent = "BuyPerson?PersonId=2",
         .message = "购买失败"},
        {.name = "buy refused with a record",
         .action = Buy,
         .reply = refusal(QJsonObject{{"Levels", 0}, {"GoldCoins", 0}}, ""),
         .sent = "BuyPerson?PersonId=2",
         .message = "购买失败"},
        {.name = "upgraded the chosen character",
         .action = Upgrade,
         .reply = success(upgraded),
         .sent = "UpgradePerson?PersonId=1",
         .diamonds = 440,
         .chosenLevel = 4,
         .purchaseTitle = "升级需要200"},
        {.name = "upgrade refused",
         .action = Upgrade,
         .reply = refusal(0, "NoGold"),
         .sent = "UpgradePerson?PersonId=1",
         .message = "升级失败"},
        {.name = "chosen",
         .action = Select,
         .reply = success(QJsonObject{{"LastPersonId", 3}}),
         .sent = "SelectPerson?PersonId=3",
         .chosen = 3,
         .chosenLevel = 2,
         .wentBack = true},
        {.name = "choice refused with data",
         .action = Select,
         .reply = refusal(0, ""),
         .sent = "SelectPerson?PersonId=3",
         .message = "选择失败"},
        {.name = "choice refused",
         .action = Select,
         .reply = refusal(QJsonValue::Null, "NotLogin"),
         .sent = "SelectPerson?PersonId=3",
         .message = "选择失败"},
    };
    const QString routes[] = {buyRoute, upgradeRoute, selectRoute};
    const QString pages[] = {"2", "1", "3"};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        model.reset();
        SetUp();
        wentBack = 0;
        server.reply("GET", routes[test.action], test.reply);
        RoleModel &role = opened(pages[test.action]);
        const RoleDisplay before = role.display();
        const qint64 runsWith = ServerValue::toInteger(services->session().getPersonId());
        server.clearReceived();
        int walletShown = 0;
        QObject::connect(&role, &RoleModel::walletChanged, [&] { ++walletShown; });

        test.action == Select ? role.selectPersonButtonClick() : role.buyOrUpgradeButtonClick();
        EXPECT_TRUE(role.isLoading());
        test.action == Select ? role.selectPersonButtonClick() : role.buyOrUpgradeButtonClick();
        ASSERT_TRUE(waitUntil([&] { return !role.isLoading(); }));

        EXPECT_EQ(server.receivedTargets(), QStringList{"/api/tok-1/KX_User_Person/" + test.sent});
        EXPECT_EQ(told.messages(), test.message.isEmpty() ? QStringList() : QStringList{test.message});
        EXPECT_EQ(wallet()->GoldCoins(), test.gold);
        EXPECT_EQ(wallet()->Diamonds(), test.diamonds);
        EXPECT_EQ(wallet()->Powers(), 12) << "the rest of the wallet stays";
        EXPECT_EQ(role.diamondText(), QString::number(test.diamonds));
        const bool chosenChanged = test.chosen != 1 || test.chosenLevel != 3;
        EXPECT_EQ(walletShown > 0, test.diamonds != 520 || chosenChanged);
        EXPECT_EQ(wallet()->LastPersonId(), test.chosen);
        EXPECT_EQ(wallet()->LastPersonLevels(), test.chosenLevel);
        EXPECT_EQ(ownRow()->PersonId(), test.chosen);
        EXPECT_EQ(ownRow()->PersonLevel(), test.chosenLevel);
        EXPECT_EQ(ServerValue::toInteger(services->session().getPersonId()),
                  chosenChanged ? test.chosen : runsWith)
            << "the run's character";
        EXPECT_EQ(role.display().purchaseTitle,
                  test.purchaseTitle.isEmpty() ? before.purchaseTitle : test.purchaseTitle);
        EXPECT_EQ(wentBack, test.wentBack ? 1 : 0);
    }
}

// Buy, upgrade and choice whose answer is lost after the server may have acted: one request, no failure told;
// the screen checks (the wallet, and the character's record after a purchase or an upgrade) and shows what
// the server holds. A choice the server holds returns to the menu; one it does not is told as failed.
TEST_F(RoleModelTest, ALostAnswerShowsWhatTheServerHolds)
{
    enum Action
    {
        Buy,
        Upgrade,
        Select
    };
    const FakeServer::Reply closed{.body = "{}", .delayMs = 50, .closeWithoutAnswer = true};
    const FakeServer::Reply cut{.body = R"({"Success":1,"Data":{"Levels":1,"Diamonds":220}})",
                                .cutAfterBytes = 15};
    const FakeServer::Reply empty{.body = ""};
    // The wallet the server holds: its diamonds and the character it runs the player with.
    const auto walletHeld = [](qint64 diamonds, qint64 chosen) {
        QJsonObject reply = playerReplies::wallet(12, chosen);
        QJsonObject data = reply["Data"].toObject();
        QJsonObject figures = data["Data"].toObject();
        figures["Diamonds"] = diamonds;
        data["Data"] = figures;
        reply["Data"] = data;
        return FakeServer::jsonReply(reply);
    };
    const QJsonObject boughtRecord{{"Levels", 1}, {"UpMoney", 2000}, {"UpType", 1}, {"LifeValue", 120}};
    struct Case
    {
        const char *name;
        Action action;
        FakeServer::Reply reply;
        FakeServer::Reply walletRead;
        std::optional<QJsonObject> recordRead = {}; // none: the character as before
        QString message = {};
        qint64 diamonds = 520;
        QString purchaseTitle = {}; // empty: as before
        qint64 chosen = 1;
        bool wentBack = false;
    };
    const QList<Case> cases = {
        {.name = "bought, the answer closed",
         .action = Buy,
         .reply = closed,
         .walletRead = walletHeld(220, 1),
         .recordRead = boughtRecord,
         .diamonds = 220,
         .purchaseTitle = "升级需要2000"},
        {.name = "not upgraded, the answer cut",
         .action = Upgrade,
         .reply = cut,
         .walletRead = walletHeld(520, 1)},
        {.name = "chosen, an empty answer",
         .action = Select,
         .reply = empty,
         .walletRead = walletHeld(520, 3),
         .chosen = 3,
         .wentBack = true},
        {.name = "not chosen, the answer closed",
         .action = Select,
         .reply = closed,
         .walletRead = walletHeld(520, 1),
         .message = "选择失败"},
        {.name = "the wallet read lost too",
         .action = Buy,
         .reply = closed,
         .walletRead = closed,
         .message = CallOutcome::uncheckedText},
    };
    const QString routes[] = {buyRoute, upgradeRoute, selectRoute};
    const QString pages[] = {"2", "1", "3"};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        model.reset();
        SetUp();
        wentBack = 0;
        server.reply("GET", routes[test.action], test.reply);
        server.reply("GET", playerReplies::walletRoute, test.walletRead);
        RoleModel &role = opened(pages[test.action]);
        if (test.recordRead)
            server.replyOnce("GET", CharacterServer::showRoute,
                             FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", *test.recordRead}}));
        const RoleDisplay before = role.display();
        server.clearReceived();
        const auto tap = [&] {
            test.action == Select ? role.selectPersonButtonClick() : role.buyOrUpgradeButtonClick();
        };
        // Taps while the request is under way and while it is checked.
        QObject::connect(&role, &platform::ScreenModel::loadingChanged, &role, [&](bool loading) {
            if (loading)
                tap();
        });
        tap();
        ASSERT_TRUE(waitUntil([&] { return !role.isLoading(); }));
        // Time for a request sent again to arrive.
        server.waitForRequests(int(server.receivedRequests().size()) + 1, 300);

        EXPECT_EQ(server.receivedTargets().filter(routes[test.action].section('/', -1)).size(), 1);
        EXPECT_FALSE(server.receivedTargets().filter("/GetUserStaticByUserId?UserId=10001").isEmpty());
        const bool walletRead = test.message != CallOutcome::uncheckedText;
        EXPECT_EQ(server.receivedTargets().filter("/ShowPerson").size(),
                  test.action != Select && walletRead ? 1 : 0);
        EXPECT_EQ(told.loading,
                  QStringList({platform::ScreenModel::defaultLoadingText(), CallOutcome::checkingText, ""}));
        EXPECT_EQ(told.messages(), test.message.isEmpty() ? QStringList() : QStringList{test.message});
        EXPECT_EQ(wallet()->Diamonds(), test.diamonds);
        EXPECT_EQ(role.diamondText(), QString::number(test.diamonds));
        EXPECT_EQ(wallet()->LastPersonId(), test.chosen);
        EXPECT_EQ(ownRow()->PersonId(), test.chosen);
        EXPECT_EQ(role.display().purchaseTitle,
                  test.purchaseTitle.isEmpty() ? before.purchaseTitle : test.purchaseTitle);
        EXPECT_EQ(wentBack, test.wentBack ? 1 : 0);
    }
}

// A purchase reply that comes after the player paged away still pays into the wallet, but its record stays
// off the page on screen.
TEST_F(RoleModelTest, APurchaseReplyAfterPagingAwayOnlyChangesTheWallet)
{
    server.replyJson("GET", buyRoute,
                     R"({"Success": 1, "Data": {"Levels": 1, "UpMoney": 2000, "UpType": 1, "GoldCoins": 12800,
                                               "Diamonds": 220}})");
    RoleModel &role = opened("2");
    role.buyOrUpgradeButtonClick();
    role.rightButtonClick();
    ASSERT_TRUE(waitUntil([&] { return !role.isLoading() && role.hasRecord(); }));
    EXPECT_EQ(wallet()->Diamonds(), 220);
    EXPECT_EQ(role.personId(), 3);
    EXPECT_EQ(role.display(), RoleDisplay().shown(CurrentPersoninfo(CharacterServer::record(3))));
}

// The gold shop gets the catalogue; what it buys, written to the player's state, shows here on return.
TEST_F(RoleModelTest, TheGoldShopGetsTheCatalogueAndItsPurchasesShowHere)
{
    RoleModel &role = make("1");
    std::optional<ShopArguments> opened;
    QObject::connect(&role, &RoleModel::openShop,
                     [&](const ShopArguments &arguments) { opened = arguments; });
    role.toGoldShopButtonClick();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->bigArr, (ShopCatalogue{{{"1000", "10", "gold.png"}}}));

    services->playerState().setWallet(walletOf(13800, 510));
    EXPECT_EQ(role.goldText(), "13800");
    EXPECT_EQ(role.diamondText(), "510");

    // Opened before the player's state had a wallet: the wallet reads 0, and a purchase shows its balances
    // without making up a wallet for the menu.
    services->playerState().setWallet(nullptr);
    RoleModel &bare = make("");
    EXPECT_EQ(bare.goldText(), "0");
    EXPECT_EQ(bare.diamondText(), "0");
    bool refreshAsked = false;
    QObject::connect(&services->playerState(), &PlayerState::walletRefreshNeeded,
                     [&] { refreshAsked = true; });
    server.replyJson("GET", upgradeRoute,
                     QJsonObject{{"Success", 1},
                                 {"Data", QJsonObject{{"Levels", 4}, {"UpMoney", 200}, {"Diamonds", 440}}}});
    bare.showPersonInfo();
    ASSERT_TRUE(waitUntil([&] { return bare.hasRecord(); }));
    bare.buyOrUpgradeButtonClick();
    ASSERT_TRUE(waitUntil([&] { return refreshAsked; }));
    EXPECT_EQ(bare.diamondText(), "440");
    EXPECT_EQ(bare.goldText(), "0");
    EXPECT_EQ(wallet(), nullptr);
}

} // namespace
