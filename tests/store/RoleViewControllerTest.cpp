/*
 * Drives the character screen end to end against a fake server. The fixture signs a player in,
 * sets the wallet and swaps the shop screen for a recorder. It then opens the screen on one
 * character and waits for that character's record to load. Helpers find named child widgets,
 * compare shown pictures by pixmap identity, read label texts and check the price text against its
 * icon. The first test walks the carousel by swipe and by arrows through owned, unowned and
 * top-level characters, buying one on the way. The second leaves for the gold shop, comes back and
 * selects a character.
 */
#include "store/RoleViewController.h"

#include "CharacterServer.h"
#include "model/ShopArguments.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PagingView.h"
#include "session/PlayerState.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "support/Touch.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::ImageButton;
using platform::ImageLibrary;
using platform::ImageView;

// The character screen made by the app's storyboard in a window, for player 10001 with 12800 gold and 520
// diamonds, over a plain root screen; a stand-in gold shop records what it was handed.
class RoleViewTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services->session().saveUserId(10001, "UserId");
        services->playerState().setWallet(std::make_shared<UserStatic>(QJsonObject{
            {"Data", QJsonObject{{"GoldCoins", 12800}, {"Diamonds", 520}, {"LastPersonId", 1}}}}));
        // Each open overwrites shopOpened with the latest arguments. The returned empty Screen
        // goes over this one, so top() differs from the character screen until it is popped.
        services->storyboard().registerScreen<ShopArguments>("shop", [this](const ShopArguments &arguments) {
            shopOpened = arguments;
            return new platform::Screen;
        });
    }
    // A record that never arrives only marks the test failed. The pointer is still returned, so
    // later checks report what the screen shows.
    RoleViewController *open(const QString &personId)
    {
        auto *screen =
            ScreenFixture::open<RoleViewController>(CharacterSetup{.bigArr = {}, .personId = personId});
        EXPECT_TRUE(waitUntil([&] { return screen->model().hasRecord(); }));
        return screen;
    }
    // Returns null when no child of that name and type exists, after recording a failure that
    // names the widget.
    template <typename T = QWidget> static T *child(QWidget *screen, const QString &name)
    {
        T *found = screen->findChild<T *>(name);
        EXPECT_TRUE(found) << qPrintable(name);
        return found;
    }
    static bool shows(QWidget *screen, const QString &view, const QString &image)
    {
        // Equal cache keys mean the view holds a shared copy of the library's pixmap for that
        // name, not merely a picture that looks alike.
        return child<ImageView>(screen, view)->pixmap().cacheKey() == ImageLibrary::named(image).cacheKey();
    }
    static QString text(QWidget *screen, const QString &label)
    {
        return child<QLabel>(screen, label)->text();
    }
    // The purchase button's price lies on the button, clear of the price icon over its right end.
    static ::testing::AssertionResult priceClearOfItsIcon(QWidget *screen)
    {
        auto *purchase = child<ImageButton>(screen, "purchaseButton");
        // Rounded outward to whole pixels, so a title that only just reaches the icon still counts
        // as touching it.
        const QRect title = purchase->titleRect().toAlignedRect();
        // The icon's geometry is relative to its parent; subtracting the button's position moves
        // it into button coordinates when both share that parent.
        const QRect icon = child(screen, "priceIcon")->geometry().translated(-purchase->pos());
        if (!purchase->rect().contains(title) || title.intersects(icon))
            return ::testing::AssertionFailure() << qPrintable(purchase->text()) << " at " << title.x()
                                                 << ".." << title.right() << ", icon from " << icon.x();
        return ::testing::AssertionSuccess();
    }
    // Turns to the neighbouring character and waits for its record.
    static void turn(RoleViewController *screen, const QString &arrow)
    {
        // Kept so the check below can tell that the click really moved to another character.
        const qint64 from = screen->model().personId();
        child<ImageButton>(screen, arrow)->click();
        EXPECT_NE(screen->model().personId(), from);
        EXPECT_TRUE(waitUntil([&] { return screen->model().hasRecord(); }));
    }

    CharacterServer characters{server};
    std::optional<ShopArguments> shopOpened;
};

TEST_F(RoleViewTest, ShowsEachCharacterAndItsPurchase)
{
    // The purchase reply, served for every BuyPerson request. Its 220 diamonds are 520 less the
    // 300 that character 2 costs, and its UpMoney 2000 becomes the next price shown.
    server.replyJson("GET", "/api/*/KX_User_Person/BuyPerson",
                     QJsonObject{{"Success", 1},
                                 {"Data", QJsonObject{{"Levels", 1},
                                                      {"UpMoney", 2000},
                                                      {"UpType", 1},
                                                      {"LifeValue", 120},
                                                      {"LenValue", 4},
                                                      {"GoldCoins", 12800},
                                                      {"Diamonds", 220}}}});
    RoleViewController *screen = open("1");
    ASSERT_TRUE(screen);
    // Character 1's previous picture is p4, so the carousel wraps around the four characters.
    EXPECT_TRUE(shows(screen, "previousImageView", "p4.png"));
    EXPECT_TRUE(shows(screen, "currentImageView", "p1.png"));
    EXPECT_TRUE(shows(screen, "nextImageView", "p2.png"));
    EXPECT_TRUE(shows(screen, "thumbnailImageView", "p1_d.png"));
    EXPECT_EQ(text(screen, "goldLabel"), "12800");
    EXPECT_EQ(text(screen, "diamondLabel"), "520");
    EXPECT_EQ(text(screen, "lifeLabel"), "生命值   140");
    EXPECT_EQ(text(screen, "rangeLabel"), "辐射范围 6.0");
    EXPECT_EQ(text(screen, "levelLabel"), "当前等级:");
    EXPECT_TRUE(shows(screen, "levelDigit0", "num_03.png"));
    EXPECT_TRUE(shows(screen, "levelDigit1", "number_0000.png"));
    auto *purchase = child<ImageButton>(screen, "purchaseButton");
    EXPECT_TRUE(purchase->isVisible());
    EXPECT_EQ(purchase->text(), "升级需要80");
    EXPECT_TRUE(shows(screen, "priceIcon", "diamond.png"));
    EXPECT_TRUE(priceClearOfItsIcon(screen));
    EXPECT_FALSE(child(screen, "topLevelImage")->isVisible());
    EXPECT_FALSE(saveScreenshot(window.get(), "store_role_owned").isEmpty());

    // A swipe to the left turns to the next character, and the carousel rests in its middle again.
    auto *carousel = child<platform::PagingView>(screen, "carousel");
    QWidget *current = child(screen, "currentImageView");
    // A drag from x 300 to x 80, 220 pixels to the left, over the current picture.
    sendTouch(current, QEvent::MouseButtonPress, {300, 100});
    sendTouch(current, QEvent::MouseMove, {200, 100});
    sendTouch(current, QEvent::MouseButtonRelease, {80, 100});
    ASSERT_TRUE(waitUntil([&] { return screen->model().personId() == 2 && screen->model().hasRecord(); }));
    // Page 1 of the three pages (previous, current, next), with the offset exactly one page width.
    EXPECT_EQ(carousel->currentPage(), 1);
    EXPECT_EQ(carousel->contentOffset().x(), carousel->width());
    EXPECT_TRUE(shows(screen, "currentImageView", "p2.png"));
    EXPECT_EQ(purchase->text(), "购买需要300");
    EXPECT_FALSE(child(screen, "levelLabel")->isVisible());
    EXPECT_EQ(text(screen, "lifeLabel"), "生命值   0");
    EXPECT_TRUE(priceClearOfItsIcon(screen));
    EXPECT_FALSE(saveScreenshot(window.get(), "store_role_not_owned").isEmpty());

    purchase->click();
    // The diamond label changing to the reply's 220 is the sign that the purchase reply has been
    // applied.
    ASSERT_TRUE(waitUntil([&] { return text(screen, "diamondLabel") == "220"; }));
    // Only BuyPerson targets are kept: exactly one purchase, with the session token and the
    // character on show.
    EXPECT_EQ(server.receivedTargets().filter("BuyPerson"),
              QStringList{"/api/tok-1/KX_User_Person/BuyPerson?PersonId=2"});
    EXPECT_EQ(purchase->text(), "升级需要2000");
    EXPECT_TRUE(shows(screen, "priceIcon", "gold.png"));
    EXPECT_TRUE(priceClearOfItsIcon(screen));
    EXPECT_TRUE(shows(screen, "levelDigit0", "num_01.png"));

    // From character 2, two right turns reach 4, the last one, which is at top level.
    turn(screen, "rightButton");
    turn(screen, "rightButton");
    EXPECT_EQ(screen->model().personId(), 4);
    EXPECT_FALSE(purchase->isVisible());
    EXPECT_TRUE(child(screen, "topLevelImage")->isVisible());
    EXPECT_EQ(text(screen, "topLevelLabel"), "恭喜!已达到最高级别!");
    EXPECT_EQ(text(screen, "levelLabel"), "当前等级:最高级");
    EXPECT_TRUE(shows(screen, "priceIcon", "nono.png"));
    EXPECT_FALSE(saveScreenshot(window.get(), "store_role_top_level").isEmpty());
}

// The gold shop opens over the screen and comes back to it as it was, with what the shop
// sold; the choice returns to the menu once the server accepted it.
TEST_F(RoleViewTest, TheGoldShopReturnsHereAndTheChoiceGoesBack)
{
    // The selection reply names character 3, replacing the wallet's LastPersonId of 1.
    server.replyJson("GET", "/api/*/KX_User_Person/SelectPerson",
                     QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"LastPersonId", 3}}}});
    RoleViewController *screen = open("3");
    auto *goldPlus = child<QAbstractButton>(screen, "goldShopButton");
    EXPECT_TRUE(goldPlus->isVisible());
    EXPECT_FALSE(child(screen, "diamondShopButton")->isVisible());
    goldPlus->click();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shopOpened);
    EXPECT_NE(top(), screen);

    // The wallet changes while the shop is on top. The 13800 checked after the pop shows the
    // screen reads the wallet again on return.
    services->playerState().setWallet(std::make_shared<UserStatic>(
        QJsonObject{{"Data", QJsonObject{{"GoldCoins", 13800}, {"Diamonds", 510}, {"LastPersonId", 1}}}}));
    top()->popScreen();
    ASSERT_TRUE(settled());
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(screen->model().personId(), 3);
    EXPECT_EQ(text(screen, "goldLabel"), "13800");

    child<ImageButton>(screen, "selectPersonButton")->click();
    // Selecting closes the character screen, leaving only the root screen on the stack.
    ASSERT_TRUE(waitUntil([&] { return stack()->screens().size() == 1; }));
    EXPECT_EQ(services->playerState().wallet()->LastPersonId(), 3);
}

} // namespace
