/*
 * Walks a signed-in player through the store screens in one test: a gold purchase the server
 * refuses, gold and stamina bought, a stamina purchase the server credits nothing for, the diamond
 * shop's price button, a gift claimed, and a second character bought, upgraded and chosen. The
 * fixture's helpers read a label by object name, scan the window for visible text, and wrap a
 * whole one-row purchase round trip. Before each counted request the test clears the server's
 * recorded targets, so a count covers only that step, and it queues `replyOnce` answers to stand
 * in for the server's default reply once. Each step ends by waiting for the menu to be on top
 * again, because the next step starts from one of the menu's buttons.
 */
#include "PlayerWalk.h"
#include "home/HomeViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "store/RewardViewController.h"
#include "store/RoleViewController.h"
#include "store/ShopViewController.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>

namespace {

// What the player spends and wins, followed by the menu's wallet and character on every return.
class StoreWalk : public PlayerWalk
{
protected:
    // Dereferences the found label without checking it, so the named label must exist on that
    // screen; it reads the text as it is now, without waiting.
    QString shown(QWidget *screen, const char *label) const
    {
        return screen->findChild<QLabel *>(QLatin1String(label))->text();
    }

    // Whether any text the player sees in the window holds `part`.
    bool anyTextShows(const QString &part) const
    {
        // Only visible widgets count, so text held in a hidden label or button never matches; an
        // empty window gives false.
        for (const QLabel *label : window()->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(part))
                return true;
        // Buttons are scanned separately because their text is not held in a QLabel.
        for (const QAbstractButton *button : window()->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->text().contains(part))
                return true;
        return false;
    }

    // Opens the shop behind the menu's plus button and buys its first row once; the amount the shop shows
    // afterwards, and it is back on the menu.
    QString buyFirstRow(HomeViewController *menu, const char *plusButton, const char *amountLabel,
                        const QString &call, const QString &shotName)
    {
        tap(menu->findChild<QWidget *>(QLatin1String(plusButton)));
        auto *shop = waitForTop<ShopViewController>();
        if (!shop) {
            // ADD_FAILURE rather than an ASSERT, since gtest's fatal assertions only compile in
            // functions returning void; the empty string returned then fails the caller's
            // comparison with the menu.
            ADD_FAILURE() << "no shop behind " << plusButton;
            return {};
        }
        // Read before the tap so the wait below can see the amount change; a purchase that leaves
        // the amount as it was fails that wait.
        const QString before = shown(shop, amountLabel);
        // Cleared here so the count below holds only this purchase's request, matched by the
        // `call` substring.
        server.clearReceived();
        tap(shop->findChild<platform::RowList *>("tableView")->row(0));
        EXPECT_TRUE(waitUntil([&] { return shown(shop, amountLabel) != before; }));
        shot(shotName);
        EXPECT_EQ(server.receivedTargets().filter(call).size(), 1);
        const QString after = shown(shop, amountLabel);
        tap(shop->findChild<QWidget *>("backButton"));
        EXPECT_EQ(waitForTop<HomeViewController>(), menu);
        // The shop's last amount, which the caller expects the menu to show too.
        return after;
    }
};

TEST_F(StoreWalk, GoldAndStaminaBoughtRewardsClaimedAndACharacterBoughtUpgradedAndChosen)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);

    // A purchase the server refuses is told in the shop's words, never the server's code, and costs nothing.
    tap(menu->findChild<QWidget *>("addGoldBtn"));
    auto *goldShop = waitForTop<ShopViewController>();
    ASSERT_NE(goldShop, nullptr);
    const QString goldBefore = shown(goldShop, "goldLabel");
    const QString diamondsBefore = shown(goldShop, "diamondLabel");
    // Only the next BuyGold request gets this refusal; later purchases get the server's usual
    // reply.
    server.replyOnce(
        "GET", "/api/*/KX_User_Static/BuyGold",
        FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NoDiamond"}, {"Data", ""}}));
    server.clearReceived();
    tap(goldShop->findChild<platform::RowList *>("tableView")->row(0));
    ASSERT_TRUE(waitUntil([] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    // The first visible alert is taken to be the refusal.
    platform::Alert *refusal = platform::Alert::visibleAlerts().first();
    EXPECT_TRUE(showsText(refusal, "alertMessage", QStringLiteral("购买失败")));
    EXPECT_FALSE(anyTextShows("NoDiamond"));
    EXPECT_EQ(server.receivedTargets().filter("/KX_User_Static/BuyGold").size(), 1);
    shot("walk-store-gold-refused");
    tap(refusal->findChild<QWidget *>("alertButton0"));
    EXPECT_TRUE(waitUntil([] { return platform::Alert::visibleAlerts().isEmpty(); }));
    EXPECT_TRUE(showsText(goldShop, "goldLabel", goldBefore));
    EXPECT_TRUE(showsText(goldShop, "diamondLabel", diamondsBefore));
    tap(goldShop->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);

    // Gold for diamonds, then stamina for diamonds: the menu shows what the shops showed last.
    const QString gold =
        buyFirstRow(menu, "addGoldBtn", "goldLabel", "/KX_User_Static/BuyGold?Gold=%2B", "walk-store-gold");
    // The menu must catch up with the value the gold shop showed after buying.
    EXPECT_TRUE(waitUntil([&] { return showsText(menu, "goldLabel", gold); }));
    const QString stamina =
        buyFirstRow(menu, "addPowerBtn", "powerLabel", "/KX_User_Static/BuyPower?", "walk-store-stamina");
    EXPECT_TRUE(waitUntil([&] { return showsText(menu, "powerLabel", stamina); }));

    // A stamina purchase's answer names only the diamonds left: the stamina shown is what the server holds
    // when asked again, never the row's amount added by the app. This time the server credits none.
    tap(menu->findChild<QWidget *>("addPowerBtn"));
    auto *staminaShop = waitForTop<ShopViewController>();
    ASSERT_NE(staminaShop, nullptr);
    // The reply below hands these same diamonds back, so nothing changes on screen and no label
    // change can be waited for.
    const QString diamondsHeld = shown(staminaShop, "diamondLabel");
    server.replyOnce("GET", "/api/*/KX_User_Static/BuyPower",
                     FakeServer::jsonReply(QJsonObject{
                         {"Success", 1}, {"Data", QJsonObject{{"Diamond", diamondsHeld.toLongLong()}}}}));
    server.clearReceived();
    tap(staminaShop->findChild<platform::RowList *>("tableView")->row(0));
    // The wait needs both the request seen and the model done loading, since the labels are
    // expected to stay as they were.
    ASSERT_TRUE(waitUntil([&] {
        return !server.receivedTargets().filter("/KX_User_Static/BuyPower?").isEmpty() &&
               !staminaShop->model().isLoading();
    }));
    // Still the stamina the earlier purchase left, not that value plus the row's amount.
    EXPECT_TRUE(showsText(staminaShop, "powerLabel", stamina));
    EXPECT_TRUE(showsText(staminaShop, "diamondLabel", diamondsHeld));
    shot("walk-store-stamina-as-held");
    tap(staminaShop->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(waitUntil([&] { return showsText(menu, "powerLabel", stamina); }));

    // The diamond shop only shows its prices.
    tap(menu->findChild<QWidget *>("addDiamondBtn"));
    auto *diamondShop = waitForTop<ShopViewController>();
    ASSERT_NE(diamondShop, nullptr);
    server.clearReceived();
    tap(diamondShop->findChild<platform::RowList *>("tableView")
            ->row(0)
            ->findChild<QWidget *>("priceButton"));
    shot("walk-store-diamonds");
    // Tapping a price must send no request to the KX_User_Static service at all.
    EXPECT_TRUE(server.receivedTargets().filter("/KX_User_Static/").isEmpty());
    tap(diamondShop->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);

    // A friend's gift of gold: claimed, its row gone, the menu richer by it.
    const qint64 goldBeforeReward = shown(menu, "goldLabel").toLongLong();
    tap(menu->findChild<QWidget *>("rewardButton"));
    auto *rewards = waitForTop<RewardViewController>();
    ASSERT_NE(rewards, nullptr);
    platform::RowList *rows = rewards->tableView();
    // More than one row is awaited, with loading over, so the list is complete and one row can be
    // removed and counted.
    ASSERT_TRUE(waitUntil([&] { return rows->count() > 1 && !rewards->model().isLoading(); }));
    shot("walk-store-rewards");
    const int listed = rows->count();
    // This row's 500 is the amount the menu's gold must grow by at the end of this step.
    EXPECT_TRUE(showsText(rows->row(0), "rewardLabel", QStringLiteral("领取  500")));
    server.clearReceived();
    tap(rows->row(0));
    // The row count dropping by one is the sign that the claim went through.
    ASSERT_TRUE(waitUntil([&] { return rows->count() == listed - 1; }));
    EXPECT_EQ(server.receivedTargets().filter("/KX_Users/GetTheReward?IIDD=701").size(), 1);
    shot("walk-store-reward-claimed");
    tap(rewards->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(
        waitUntil([&] { return showsText(menu, "goldLabel", QString::number(goldBeforeReward + 500)); }));

    // The second character: bought with diamonds, upgraded with gold, chosen; the menu shows it.
    tap(menu->findChild<QWidget *>("selectPersonButton"));
    auto *role = waitForTop<RoleViewController>();
    ASSERT_NE(role, nullptr);
    // The character record must be loaded before the purchase button's text can be checked.
    ASSERT_TRUE(waitUntil([&] { return role->model().hasRecord(); }));
    auto *purchase = role->findChild<QAbstractButton *>("purchaseButton");
    EXPECT_EQ(purchase->text(), QStringLiteral("升级需要80"));
    tap(role->findChild<QWidget *>("rightButton"));
    // After the right button, both the second character's id and its record must be in place
    // before the button text is read.
    ASSERT_TRUE(waitUntil([&] { return role->model().personId() == 2 && role->model().hasRecord(); }));
    EXPECT_EQ(purchase->text(), QStringLiteral("购买需要300"));
    EXPECT_TRUE(showsText(role, "lifeLabel", QStringLiteral("生命值   0")));
    shot("walk-store-character-offered");

    // Diamonds before buying; the check below expects exactly 300 fewer, e.g. 1000 shown becomes
    // 700.
    const QString diamonds = shown(role, "diamondLabel");
    tap(purchase);
    ASSERT_TRUE(waitUntil([&] { return purchase->text() == QStringLiteral("升级需要2000"); }));
    EXPECT_TRUE(showsText(role, "diamondLabel", QString::number(diamonds.toLongLong() - 300)));
    // Gold is read after the purchase and before the upgrade, so its difference covers only the
    // 2000 upgrade cost.
    const QString coins = shown(role, "goldLabel");
    tap(purchase);
    ASSERT_TRUE(waitUntil([&] { return purchase->text() == QStringLiteral("升级需要5000"); }));
    EXPECT_TRUE(showsText(role, "goldLabel", QString::number(coins.toLongLong() - 2000)));
    EXPECT_TRUE(showsText(role, "lifeLabel", QStringLiteral("生命值   140")));
    shot("walk-store-character-upgraded");

    server.clearReceived();
    // Choosing the character leaves the role screen and returns to the menu, which sends one
    // SelectPerson request naming character 2.
    tap(role->findChild<QWidget *>("selectPersonButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_EQ(server.receivedTargets().filter("/KX_User_Person/SelectPerson?PersonId=2").size(), 1);
    auto *character = menu->findChild<platform::ImageView *>("personImageView");
    EXPECT_TRUE(isSeen(character));
    EXPECT_TRUE(waitUntil([&] {
        // The pixmaps are compared by cache key, so the menu must show the very image the library
        // returns for that name.
        return character->pixmap().cacheKey() == platform::ImageLibrary::named("p2.png").cacheKey();
    }));
    // The menu's gold must match the role screen's gold after the upgrade, not the older menu
    // value.
    EXPECT_TRUE(
        waitUntil([&] { return showsText(menu, "goldLabel", QString::number(coins.toLongLong() - 2000)); }));
    shot("walk-store-menu-after");
}

} // namespace
