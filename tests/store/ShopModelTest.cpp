#include "store/ShopModel.h"

#include "home/HomeModel.h"
#include "session/PlayerState.h"
#include "store/PurchaseSequence.h"
#include "support/FakeServer.h"
#include "support/FeedbackRecorder.h"
#include "support/PlayerReplies.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString buyGoldRoute = "/api/*/KX_User_Static/BuyGold";
const QString buyPowerRoute = "/api/*/KX_User_Static/BuyPower";

// What a shop shows of the wallet: gold, diamonds, stamina.
struct Shown
{
    QString gold;
    QString diamonds;
    QString stamina;
    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << qPrintable(QStringLiteral("{%1, %2, %3}").arg(shown.gold, shown.diamonds, shown.stamina));
}

UserStaticRef wallet(qint64 gold, qint64 diamonds, qint64 stamina)
{
    auto record = std::make_shared<UserStatic>();
    record->setGoldCoins(gold);
    record->setDiamonds(diamonds);
    record->setPowers(stamina);
    return record;
}

// The shops of a signed-in player holding 500 gold, 900 diamonds and 20 stamina, opened from the main menu.
class ShopModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services->session().saveToken("tok-1", "Token");
        services->playerState().setWallet(startWallet);
    }

    ShopModel &make(shop::EntryIndex kind, const ShopArguments &arguments)
    {
        models.push_back(std::make_unique<ShopModel>(kind, arguments, services->server(),
                                                     services->playerState(), services->playerRefresh(),
                                                     purchases));
        told.listenTo(models.back().get());
        return *models.back();
    }
    ShopModel &make(shop::EntryIndex kind)
    {
        const ShopCatalogue catalogue = HomeModel::shopCatalogue();
        return make(kind, {.bigArr = catalogue, .shopArr = catalogue.at(kind)});
    }
    static Shown shown(const ShopModel &shop)
    {
        return {shop.goldText(), shop.diamondsText(), shop.staminaText()};
    }
    Shown playerWallet()
    {
        const UserStaticRef held = services->playerState().wallet();
        return {QString::number(held->GoldCoins()), QString::number(held->Diamonds()),
                QString::number(held->Powers())};
    }
    QStringList purchasesSent() const { return server.receivedTargets().filter("/KX_User_Static/Buy"); }

    FakeServer server;
    TestServices services{server.baseUrl()};
    const UserStaticRef startWallet = wallet(500, 900, 20);
    std::shared_ptr<PurchaseSequence> purchases = std::make_shared<PurchaseSequence>();
    std::vector<std::unique_ptr<ShopModel>> models;
    FeedbackRecorder told;
};

// Each row as shown, and what a tap on it sends: the gold shop its amount, sign included and percent-encoded
// (the server reads "+1000", not " 1000"); the stamina shop its price; the diamond shop nothing. Rows past
// the fifth show the fifth picture.
TEST_F(ShopModelTest, RowsAndWhatATapSends)
{
    server.replyJson("GET", "/api/*/KX_User_Static/*", QJsonObject{{"Success", 0}});
    struct Case
    {
        shop::EntryIndex kind;
        int row;
        ShopModel::Row shows;
        QString sends; // empty: no request
    };
    const QList<Case> cases{
        {shop::Gold, 0, {"qiepian_13.png", "+1000", "10"}, "/api/tok-1/KX_User_Static/BuyGold?Gold=%2B1000"},
        {shop::Gold,
         4,
         {"qiepian_37.png", "+50000", "430"},
         "/api/tok-1/KX_User_Static/BuyGold?Gold=%2B50000"},
        {shop::Gold,
         5,
         {"qiepian_37.png", "+100000", "830"},
         "/api/tok-1/KX_User_Static/BuyGold?Gold=%2B100000"},
        {shop::Stamina, 0, {"power_03.png", "+5", "10"}, "/api/tok-1/KX_User_Static/BuyPower?Power=10"},
        {shop::Stamina, 4, {"power_17.png", "+25", "50"}, "/api/tok-1/KX_User_Static/BuyPower?Power=50"},
        {shop::Diamond, 0, {"diamond_03.png", "+50", "5元"}, ""},
        {shop::Diamond, 5, {"diamond_15.png", "+5000", "430元"}, ""},
        {shop::Diamond, 6, {"diamond_15.png", "+10000", "830元"}, ""},
    };
    const int rowCounts[] = {6, 7, 5};
    for (const Case &test : cases) {
        SCOPED_TRACE(QStringLiteral("shop %1 row %2").arg(test.kind).arg(test.row).toStdString());
        server.clearReceived();
        ShopModel &shop = make(test.kind);
        const QList<ShopModel::Row> rows = shop.rows();
        ASSERT_EQ(rows.size(), rowCounts[test.kind]);
        EXPECT_EQ(rows.at(test.row).image, test.shows.image);
        EXPECT_EQ(rows.at(test.row).amount, test.shows.amount);
        EXPECT_EQ(rows.at(test.row).price, test.shows.price);

        shop.buy(test.row);
        if (test.sends.isEmpty()) {
            QTest::qWait(50);
            EXPECT_TRUE(purchasesSent().isEmpty());
            EXPECT_FALSE(shop.isLoading());
        } else {
            ASSERT_TRUE(server.waitForRequests(1));
            EXPECT_EQ(purchasesSent(), QStringList{test.sends});
            ASSERT_TRUE(waitUntil([&] { return !shop.isLoading(); }));
        }
    }
}

// Only "Success" 1 moves money, once per tap however often the row is tapped while the purchase is under
// way; the wallet shown and the player's wallet (which the menu shows on return) follow the balances the
// server sent, and everything else is told and leaves both as they were. A balance the reply does not name
// is never worked out by the shop: stamina bought without its balance, or a purchase without balances, reads
// the wallet again and shows the server's (31 stamina here, not the 20 held plus the 5 bought).
TEST_F(ShopModelTest, PurchaseOutcomes)
{
    const Shown before{"500", "900", "20"};
    const Shown serverHolds{"12800", "520", "31"};
    struct Case
    {
        const char *name;
        shop::EntryIndex kind = shop::Gold;
        FakeServer::Reply reply;
        int taps = 1;
        Shown after;
        QString message = {};
        bool walletRead = false;
        FakeServer::Reply walletReply = FakeServer::jsonReply(playerReplies::wallet(31));
    };
    const QList<Case> cases{
        {.name = "gold bought",
         .reply = FakeServer::jsonReply(
             QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Gold", 1500}, {"Diamond", 890}}}}),
         .after = {"1500", "890", "20"}},
        {.name = "double tap",
         .reply = {.body = R"({"Success":1,"Data":{"Gold":1500,"Diamond":890}})", .delayMs = 200},
         .taps = 2,
         .after = {"1500", "890", "20"}},
        {.name = "balances as text",
         .reply = FakeServer::jsonReply(
             QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Gold", "1500"}, {"Diamond", "890"}}}}),
         .after = {"1500", "890", "20"}},
        {.name = "stamina bought, its balance sent",
         .kind = shop::Stamina,
         .reply = FakeServer::jsonReply(
             QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Diamond", 890}, {"Power", 25}}}}),
         .after = {"500", "890", "25"}},
        {.name = "stamina bought, its balance not sent",
         .kind = shop::Stamina,
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Diamond", 890}}}}),
         .after = serverHolds,
         .walletRead = true},
        {.name = "stamina bought, its balance not sent, the wallet read failing",
         .kind = shop::Stamina,
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Diamond", 890}}}}),
         .after = {"500", "890", "20"},
         .walletRead = true,
         .walletReply = {.status = 502, .body = "{}"}},
        {.name = "balances of the wrong kind keep theirs",
         .reply = FakeServer::jsonReply(QJsonObject{
             {"Success", 1}, {"Data", QJsonObject{{"Gold", QJsonArray{1500}}, {"Diamond", 890}}}}),
         .after = {"500", "890", "20"}},
        {.name = "stamina bought, its balance of the wrong kind",
         .kind = shop::Stamina,
         .reply = FakeServer::jsonReply(
             QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Diamond", 890}, {"Power", QJsonObject{}}}}}),
         .after = serverHolds,
         .walletRead = true},
        {.name = "bought without balances",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 1}}),
         .after = serverHolds,
         .walletRead = true},
        {.name = "refused with the server's code and balances",
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0},
                                                    {"ErrMsg", "NoDiamond"},
                                                    {"Data", QJsonObject{{"Gold", 1500}, {"Diamond", -10}}}}),
         .after = before,
         .message = "购买失败"},
        {.name = "refused",
         .kind = shop::Stamina,
         .reply = FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"Data", QJsonObject{{"Gold", 1500}}}}),
         .after = before,
         .message = "购买失败"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        server.clearReceived();
        told.clear();
        server.reply("GET", test.kind == shop::Gold ? buyGoldRoute : buyPowerRoute, test.reply);
        server.reply("GET", playerReplies::walletRoute, test.walletReply);
        ShopModel &shop = make(test.kind);
        for (int tap = 0; tap < test.taps; ++tap)
            shop.buy(0);
        ASSERT_TRUE(shop.isLoading());
        ASSERT_TRUE(waitUntil([&] { return !shop.isLoading(); }));

        EXPECT_EQ(purchasesSent().size(), 1);
        EXPECT_EQ(server.receivedTargets().filter("/GetUserStaticByUserId").size(), test.walletRead ? 1 : 0);
        EXPECT_EQ(shown(shop), test.after);
        EXPECT_EQ(playerWallet(), test.after);
        EXPECT_EQ(told.messages(), test.message.isEmpty() ? QStringList() : QStringList{test.message});
        models.clear();
    }
}

// A purchase whose answer is lost after the server may have taken it is neither told as failed nor sent
// again: the shop says it is checking, reads the wallet again and shows the server's, in the player's wallet
// too. A read that fails as well says the result is not confirmed and keeps the wallet.
TEST_F(ShopModelTest, ALostAnswerShowsTheWalletTheServerHolds)
{
    const Shown before{"500", "900", "20"};
    const Shown serverHolds{"12800", "520", "19"};
    const FakeServer::Reply walletHeld = FakeServer::jsonReply(playerReplies::wallet(19));
    const FakeServer::Reply closed{.body = "{}", .delayMs = 50, .closeWithoutAnswer = true};
    struct Case
    {
        const char *name;
        shop::EntryIndex kind;
        FakeServer::Reply purchase;
        FakeServer::Reply walletRead;
        Shown after;
        QString message = {};
    };
    const QList<Case> cases{
        {"closed without an answer", shop::Gold, closed, walletHeld, serverHolds},
        {"cut mid-answer",
         shop::Stamina,
         {.body = R"({"Success":1,"Data":{"Diamond":890,"Power":25}})", .cutAfterBytes = 12},
         walletHeld,
         serverHolds},
        {"an empty answer", shop::Gold, {.body = ""}, walletHeld, serverHolds},
        {"a server error", shop::Stamina, {.status = 502, .body = "{}"}, walletHeld, serverHolds},
        {"the wallet read lost too", shop::Gold, closed, closed, before, CallOutcome::uncheckedText},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        server.clearReceived();
        told.clear();
        server.reply("GET", test.kind == shop::Gold ? buyGoldRoute : buyPowerRoute, test.purchase);
        server.reply("GET", playerReplies::walletRoute, test.walletRead);
        ShopModel &shop = make(test.kind);
        // Taps while the purchase is under way and while it is checked.
        QObject::connect(&shop, &platform::ScreenModel::loadingChanged, &shop, [&](bool loading) {
            if (loading)
                shop.buy(0);
        });
        shop.buy(0);
        ASSERT_TRUE(waitUntil([&] { return !shop.isLoading(); }));
        // Time for a request sent again to arrive.
        server.waitForRequests(int(server.receivedRequests().size()) + 1, 300);

        EXPECT_EQ(purchasesSent().size(), 1);
        EXPECT_FALSE(server.receivedTargets().filter("/GetUserStaticByUserId").isEmpty());
        EXPECT_EQ(told.loading,
                  QStringList({platform::ScreenModel::defaultLoadingText(), CallOutcome::checkingText, ""}));
        EXPECT_EQ(shown(shop), test.after);
        EXPECT_EQ(playerWallet(), test.after);
        EXPECT_EQ(told.messages(), test.message.isEmpty() ? QStringList() : QStringList{test.message});
        models.clear();
    }
}

// A purchase that could not leave (no server to reach) is told as failed; nothing is read.
TEST_F(ShopModelTest, APurchaseThatCouldNotBeSentIsToldAsFailed)
{
    QString deadServer;
    {
        FakeServer gone;
        deadServer = gone.baseUrl();
    }
    TestServices offline{deadServer};
    offline->session().saveToken("tok-1", "Token");
    offline->playerState().setWallet(startWallet);
    ShopModel gold(shop::Gold, {.bigArr = HomeModel::shopCatalogue(), .shopArr = {}}, offline->server(),
                   offline->playerState(), offline->playerRefresh(), purchases);
    told.listenTo(&gold);
    gold.buy(0);
    ASSERT_TRUE(waitUntil([&] { return !gold.isLoading(); }));
    EXPECT_EQ(told.loading, QStringList({platform::ScreenModel::defaultLoadingText(), ""}));
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().message, "购买失败");
    EXPECT_EQ(shown(gold), (Shown{"500", "900", "20"}));
}

// A shop opened on another's tab buys while the one below still waits: the reply that comes last but was
// sent first does not put its older balance back, on either shop or in the player's wallet.
TEST_F(ShopModelTest, AnOvertakenReplyKeepsTheNewerBalance)
{
    server.reply("GET", buyGoldRoute,
                 {.body = R"({"Success":1,"Data":{"Gold":1500,"Diamond":890}})", .delayMs = 300});
    server.replyJson("GET", buyPowerRoute,
                     QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Diamond", 880}, {"Power", 25}}}});
    ShopModel &gold = make(shop::Gold);
    ShopModel &stamina = make(shop::Stamina);
    gold.buy(0);
    ASSERT_TRUE(server.waitForRequests(1));
    stamina.buy(0);
    ASSERT_TRUE(waitUntil([&] { return !gold.isLoading() && !stamina.isLoading(); }));

    const Shown newest{"500", "880", "25"};
    EXPECT_EQ(playerWallet(), newest);
    EXPECT_EQ(shown(gold), newest);
    EXPECT_EQ(shown(stamina), newest);
}

// Opened with neither wallet nor catalogue (from a run's set-up that had none): zeros, no rows, no request;
// its tabs still open the other shops.
TEST_F(ShopModelTest, AShopOpenedWithNothingShowsZerosAndNoRows)
{
    services->playerState().setWallet(nullptr);
    for (shop::EntryIndex kind : {shop::Gold, shop::Diamond, shop::Stamina}) {
        ShopModel &shop = make(kind, {});
        EXPECT_EQ(shown(shop), (Shown{"0", "0", "0"}));
        EXPECT_TRUE(shop.rows().isEmpty());
        shop.buy(0);
        EXPECT_FALSE(shop.isLoading());
    }
    // A catalogue whose prices are missing: rows show no price and the stamina shop sends an empty one.
    ShopModel &stamina = make(
        shop::Stamina, {.bigArr = {{}, {}, {{.amount = "+5", .price = {}, .picture = {}}}}, .shopArr = {}});
    ASSERT_EQ(stamina.rows().size(), 1);
    EXPECT_EQ(stamina.rows().first().price, "");
    QTest::qWait(50);
    EXPECT_TRUE(purchasesSent().isEmpty());
}

// The tabs open the other two shops with the same catalogue; the shop opened shows the player's latest
// wallet.
TEST_F(ShopModelTest, TabsOpenTheOtherShopsOnTheLatestWallet)
{
    ShopModel &gold = make(shop::Gold);
    EXPECT_EQ(gold.otherShops(), (QList<shop::EntryIndex>{shop::Diamond, shop::Stamina}));
    QList<std::pair<shop::EntryIndex, ShopArguments>> opened;
    QObject::connect(&gold, &ShopModel::openShop,
                     [&](shop::EntryIndex entry, const ShopArguments &arguments) {
                         opened.append({entry, arguments});
                     });
    gold.openOtherShop(shop::Gold);
    EXPECT_TRUE(opened.isEmpty());

    services->playerState().setWallet(wallet(1500, 890, 20));
    gold.openOtherShop(shop::Stamina);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first, shop::Stamina);
    EXPECT_EQ(opened.first().second.bigArr, HomeModel::shopCatalogue());
    EXPECT_TRUE(opened.first().second.shopArr.isEmpty());
    EXPECT_EQ(shown(make(shop::Stamina, opened.first().second)), (Shown{"1500", "890", "20"}));
}

// A reply that reaches a shop already closed changes nothing; the menu asks for the wallet itself.
TEST_F(ShopModelTest, AReplyAfterTheShopIsGoneIsDropped)
{
    server.reply("GET", buyGoldRoute,
                 {.body = R"({"Success":1,"Data":{"Gold":1500,"Diamond":890}})", .delayMs = 100});
    make(shop::Gold).buy(0);
    ASSERT_TRUE(server.waitForRequests(1));
    models.clear();
    QTest::qWait(300);
    EXPECT_EQ(playerWallet(), (Shown{"500", "900", "20"}));
}

} // namespace
