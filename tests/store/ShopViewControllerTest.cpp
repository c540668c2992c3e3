#include "store/ShopViewController.h"

#include "home/HomeModel.h"
#include "model/CharacterSetup.h"
#include "model/MainMenu.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "session/PlayerState.h"
#include "store/ShopTableViewCell.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The shops made by the app's storyboard in a window, over stand-ins for the main menu and the character
// screen made under their identifiers, for a player holding 500 gold, 900 diamonds and 20 stamina.
class ShopViewTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        for (const QString &identifier : {MainMenu::screenIdentifier, CharacterSetup::screenIdentifier})
            services->storyboard().registerScreen(identifier, [] { return new platform::Screen; });
        auto held = std::make_shared<UserStatic>();
        held->setGoldCoins(500);
        held->setDiamonds(900);
        held->setPowers(20);
        services->playerState().setWallet(held);
    }

    // Pushes the screens of those identifiers, without a slide.
    void stand(const QStringList &identifiers)
    {
        for (const QString &identifier : identifiers)
            stack()->push(services->storyboard().instantiate(identifier), false);
    }
    ShopViewController *openShop(shop::EntryIndex kind)
    {
        const ShopCatalogue catalogue = HomeModel::shopCatalogue();
        auto *screen = qobject_cast<ShopViewController *>(services->storyboard().instantiate(
            ShopArguments::screenIdentifier(kind),
            ShopArguments{.bigArr = catalogue, .shopArr = catalogue.at(kind)}));
        stack()->push(screen, false);
        return screen;
    }
    template <typename T = QWidget> T *child(const char *name) const { return top()->findChild<T *>(name); }
    QString label(const char *name) const { return child<QLabel>(name)->text(); }
    ShopTableViewCell *cell(int row) const
    {
        return qobject_cast<ShopTableViewCell *>(child<platform::RowList>("tableView")->row(row));
    }
    void tapRow(int row) const
    {
        auto *list = child<platform::RowList>("tableView");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->row(row)->geometry().center() -
                              QPoint(0, list->verticalScrollBar()->value()));
    }
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

// Each shop as the player sees it: the wallet, its rows with their pictures and prices, the tabs to the two
// other shops.
TEST_F(ShopViewTest, ShowsEachShop)
{
    struct Case
    {
        shop::EntryIndex kind;
        const char *picture;
        int rows;
        QString lastAmount;
        QString lastPrice;
        const char *hiddenTab;
    };
    const QList<Case> cases{
        {shop::Gold, "store_gold_shop", 6, "+100000", "830", "goldShopBtn"},
        {shop::Diamond, "store_diamond_shop", 7, "+10000", "830元", "diamondShopBtn"},
        {shop::Stamina, "store_stamina_shop", 5, "+25", "50", "powerShopBtn"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.picture);
        openWindow();
        ShopViewController *screen = openShop(test.kind);
        ASSERT_TRUE(screen);
        EXPECT_EQ(label("goldLabel"), "500");
        EXPECT_EQ(label("diamondLabel"), "900");
        EXPECT_EQ(label("powerLabel"), "20");
        ASSERT_EQ(child<platform::RowList>("tableView")->count(), test.rows);
        ShopTableViewCell *last = cell(test.rows - 1);
        EXPECT_EQ(last->amountLabel()->text(), test.lastAmount);
        const bool onButton = test.kind == shop::Diamond;
        EXPECT_EQ(onButton ? last->priceButton()->text() : last->priceLabel()->text(), test.lastPrice);
        EXPECT_EQ(last->priceButton()->isVisible(), onButton);
        EXPECT_FALSE(last->itemImageView()->pixmap().isNull());
        for (const char *tab : {"goldShopBtn", "diamondShopBtn", "powerShopBtn"})
            EXPECT_EQ(child<QAbstractButton>(tab)->isVisible(), qstrcmp(tab, test.hiddenTab) != 0) << tab;
        EXPECT_FALSE(saveScreenshot(window.get(), test.picture).isEmpty());
    }
}

// A tap on a gold row buys it and the wallet shown follows the reply; a tap on a diamond row or its price
// button sends nothing.
TEST_F(ShopViewTest, ARowTapBuysAndTheWalletFollows)
{
    server.replyJson("GET", "/api/*/KX_User_Static/BuyGold",
                     QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"Gold", 1500}, {"Diamond", 890}}}});
    stand({MainMenu::screenIdentifier});
    openShop(shop::Gold);
    tapRow(0);
    ASSERT_TRUE(waitUntil([&] { return label("goldLabel") == "1500"; }));
    EXPECT_EQ(label("diamondLabel"), "890");
    EXPECT_EQ(server.receivedTargets(), QStringList{"/api/tok-1/KX_User_Static/BuyGold?Gold=%2B1000"});

    openShop(shop::Diamond);
    tapRow(0);
    tap(cell(0)->priceButton());
    QTest::qWait(50);
    EXPECT_EQ(server.receivedTargets().size(), 1);
}

// Gold shop, its stamina tab, back: the menu in one step. From the character screen, back returns there.
// With neither below, back does nothing.
TEST_F(ShopViewTest, BackLeavesEveryShopAtOnce)
{
    struct Case
    {
        const char *name;
        QStringList below;
        int remaining;
    };
    const QList<Case> cases{
        {"from the menu", {MainMenu::screenIdentifier}, 2},
        {"from the character screen", {MainMenu::screenIdentifier, CharacterSetup::screenIdentifier}, 3},
        {"from neither", {}, 3},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        openWindow();
        stand(test.below);
        openShop(shop::Gold);
        tap(child<QAbstractButton>("powerShopBtn"));
        ASSERT_TRUE(settled());
        ASSERT_EQ(qobject_cast<ShopViewController *>(top())->model().kind(), shop::Stamina);
        EXPECT_EQ(child<QLabel>("powerLabel")->text(), "20");

        tap(child<platform::ImageButton>("backButton"));
        ASSERT_TRUE(settled());
        EXPECT_EQ(stack()->screens().size(), test.remaining);
        if (!test.below.isEmpty()) {
            EXPECT_EQ(top()->storyboardIdentifier(), test.below.last());
        }
    }
}

} // namespace
