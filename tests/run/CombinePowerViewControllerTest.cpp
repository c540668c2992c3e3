/*
 * Tests the friend-choice screen as a widget on top of its model, driving the row list, wallet
 * labels, start button, shop buttons and back button with real clicks and comparing them with what
 * the model reports. open stores the friends and a wallet of 1200, 35 and 4 in the player state
 * before making the screen with a 5000-metre set-up. SetUp saves the player's id, so the player's
 * own row is left out just as in the model test. Helpers reach widgets by object name, so the
 * screen must keep names such as tableView, startBtn and the shop buttons.
 */
#include "run/CombinePowerViewController.h"

#include "RunSetupFixture.h"
#include "RunSetupValues.h"
#include "model/CombinePowerSetup.h"
#include "model/ShopArguments.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "run/CombineTableViewCell.h"
#include "session/PlayerState.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

class CombinePowerTest : public RunSetupFixture
{
protected:
    void SetUp() override
    {
        RunSetupFixture::SetUp();
        // Saved before any screen opens, so the list leaves out the player's own row.
        services->session().saveUserId(ownId, "UserId");
    }

    CombinePowerViewController *open(const QList<FriendInfoRef> &friends)
    {
        auto wallet = std::make_shared<UserStatic>();
        wallet->setGoldCoins(1200);
        wallet->setDiamonds(35);
        wallet->setPowers(4);
        services->playerState().setFriends(friends);
        services->playerState().setWallet(wallet);
        return RunSetupFixture::open<CombinePowerViewController>(
            CombinePowerSetup{.catalogue = {{{"+1000", "10", "golds.png"}}}, .levelLength = 5000});
    }
    static platform::RowList *table(CombinePowerViewController *screen)
    {
        return screen->findChild<platform::RowList *>("tableView");
    }
    static CombineTableViewCell *cell(CombinePowerViewController *screen, int row)
    {
        // Null when the row widget is not a CombineTableViewCell.
        return qobject_cast<CombineTableViewCell *>(table(screen)->row(row));
    }
    static void tapRow(CombinePowerViewController *screen, int row)
    {
        platform::RowList *list = table(screen);
        // Clicks the cell's centre in viewport coordinates, subtracting the vertical scroll so the
        // intended row is hit even when the list is scrolled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          cell(screen, row)->geometry().center() -
                              QPoint(0, list->verticalScrollBar()->value()));
    }
    static QAbstractButton *button(CombinePowerViewController *screen, const char *name)
    {
        return screen->findChild<QAbstractButton *>(name);
    }
    static QString startImage(CombinePowerViewController *screen)
    {
        // Assumes startBtn is an ImageButton, since its image name shows whether a friend is
        // chosen.
        return static_cast<platform::ImageButton *>(button(screen, "startBtn"))->backgroundImageName();
    }
};

TEST_F(CombinePowerTest, RowsAndWalletShowTheModelsTexts)
{
    CombinePowerViewController *screen = open(menuRanking());
    const CombinePowerModel &model = screen->model();
    ASSERT_EQ(table(screen)->count(), model.shownFriends().size());
    // The ranking has four entries, one of them the player's own, so three rows are shown.
    ASSERT_EQ(table(screen)->count(), 3);
    for (int row = 0; row < table(screen)->count(); ++row) {
        SCOPED_TRACE(row);
        const CombinePowerModel::Row shown = model.rowAt(row);
        const CombineTableViewCell *each = cell(screen, row);
        EXPECT_EQ(each->nickNameLabel()->text(), shown.nickName);
        EXPECT_EQ(each->powerLabel()->text(), shown.power);
        EXPECT_EQ(each->combineValueLabel()->text(), shown.lifeAdded);
        EXPECT_FALSE(each->personImageView()->pixmap().isNull());
        EXPECT_FALSE(each->headerImageView()->pixmap().isNull()); // the placeholder until the head arrives
    }

    // The labels are read each time the lambda runs, so later wallet changes show up.
    const auto walletLabels = [&] {
        return QStringList{screen->findChild<QLabel *>("goldLabel")->text(),
                           screen->findChild<QLabel *>("diamondLabel")->text(),
                           screen->findChild<QLabel *>("staminaLabel")->text()};
    };
    const auto modelWallet = [&] {
        return QStringList{model.goldText(), model.diamondText(), model.staminaText()};
    };
    EXPECT_EQ(walletLabels(), modelWallet());
    EXPECT_EQ(walletLabels(), QStringList({"1200", "35", "4"}));

    // A wallet changed elsewhere reaches the labels.
    auto richer = std::make_shared<UserStatic>();
    richer->setGoldCoins(5000);
    // A new wallet set elsewhere must reach the labels without reopening the screen.
    services->playerState().setWallet(richer);
    EXPECT_EQ(walletLabels(), modelWallet());
    EXPECT_EQ(walletLabels().first(), "5000");
}

TEST_F(CombinePowerTest, TappingARowChoosesThatFriendAndShowsIt)
{
    CombinePowerViewController *screen = open(menuRanking());
    // The start button shows its normal image until a friend is chosen, and the other image after
    // that.
    EXPECT_EQ(startImage(screen), "combineStart_normal.png");

    tapRow(screen, 1);
    EXPECT_EQ(screen->model().friendId(), 12);
    EXPECT_EQ(startImage(screen), "combineStart.png");
    EXPECT_TRUE(cell(screen, 1)->isCurrent());

    // A later tap moves the chosen look.
    tapRow(screen, 0);
    EXPECT_EQ(screen->model().friendId(), 11);
    // Only one cell at a time looks current.
    EXPECT_FALSE(cell(screen, 1)->isCurrent());
    EXPECT_TRUE(cell(screen, 0)->isCurrent());
}

TEST_F(CombinePowerTest, StartPushesTheRunScreenOnce)
{
    CombinePowerViewController *screen = open(menuRanking());
    tapRow(screen, 0);
    const int before = stack()->screens().size();
    button(screen, "startBtn")->click();
    button(screen, "startBtn")->click();
    // Two clicks give a single run start, equal to the model's own runStart.
    EXPECT_EQ(runStarts, QList<RunStart>({screen->model().runStart()}));
    EXPECT_EQ(runStarts.value(0).friendId, 11) << "the friend of the tapped row";
    EXPECT_EQ(stack()->screens().size(), before + 1);

    // Back on this screen, the start works again.
    stack()->pop(false);
    button(screen, "startBtn")->click();
    EXPECT_EQ(runStarts.size(), 2);
}

TEST_F(CombinePowerTest, ShopsArePushedWithTheCatalogue)
{
    QList<std::pair<QString, ShopArguments>> opened;
    // Each shop id gets a factory that records the id and arguments it was opened with and returns
    // a bare screen; id is captured by value, so each lambda keeps its own.
    for (const QString id : {"shop", "diamond", "power"})
        services->storyboard().registerScreen<ShopArguments>(id,
                                                             [id, &opened](const ShopArguments &arguments) {
                                                                 opened.append({id, arguments});
                                                                 return new platform::Screen;
                                                             });
    const QList<std::pair<const char *, QString>> buttons{
        {"goldShopBtn", "shop"}, {"diamondShopBtn", "diamond"}, {"powerShopBtn", "power"}};
    for (const auto &[name, id] : buttons) {
        SCOPED_TRACE(name);
        opened.clear();
        CombinePowerViewController *screen = open(menuRanking());
        button(screen, name)->click();
        // A second click must not open the same shop twice.
        button(screen, name)->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first, id);
        EXPECT_EQ(opened.first().second.bigArr, screen->bigArray());
        EXPECT_TRUE(opened.first().second.shopArr.isEmpty());
        // Three screens: the one below, this screen and the shop.
        EXPECT_EQ(stack()->screens().size(), 3);
        stack()->popToRoot(false);
    }
}

TEST_F(CombinePowerTest, BackReturnsToTheDistanceChoice)
{
    CombinePowerViewController *screen = open(menuRanking());
    button(screen, "backBtn")->click();
    // Back pops this screen, leaving only the one below it.
    EXPECT_EQ(stack()->screens().size(), 1);
}

TEST_F(CombinePowerTest, Screenshot)
{
    CombinePowerViewController *screen = open(menuRanking());
    tapRow(screen, 1);
    // Shot taken with row 1 chosen; only a non-empty result is checked.
    EXPECT_FALSE(saveScreenshot(window.get(), "run_combine_power").isEmpty());
}

} // namespace
