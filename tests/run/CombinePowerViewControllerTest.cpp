#include "run/CombinePowerViewController.h"

#include "RunSetupFixture.h"
#include "RunSetupValues.h"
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

constexpr qint64 ownId = 7;

// The menu's ranking: the player's own row among two friends.
QList<FriendInfoRef> ranking()
{
    return {
        friendOf({{"UserID", 11},
                  {"NickName", "阿杰"},
                  {"Lifes", "125"},
                  {"PersonId", 2},
                  {"HeadImgUrl", "http://127.0.0.1:9/h11.png"}}),
        friendOf({{"UserID", ownId}, {"NickName", "我"}, {"Lifes", "300"}, {"PersonId", 1}}),
        friendOf({{"UserID", 12}, {"NickName", "小雨"}, {"Lifes", 35}, {"PersonId", 3}}),
    };
}

class CombinePowerTest : public RunSetupFixture
{
protected:
    void SetUp() override
    {
        RunSetupFixture::SetUp();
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
            "combineVC", {.catalogue = {{{"+1000"}, {"10"}, {"golds.png"}}}, .levelLength = 5000});
    }
    static platform::RowList *table(CombinePowerViewController *screen)
    {
        return screen->findChild<platform::RowList *>("tableView");
    }
    static CombineTableViewCell *cell(CombinePowerViewController *screen, int row)
    {
        return qobject_cast<CombineTableViewCell *>(table(screen)->row(row));
    }
    static void tapRow(CombinePowerViewController *screen, int row)
    {
        platform::RowList *list = table(screen);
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
        return static_cast<platform::ImageButton *>(button(screen, "startBtn"))->backgroundImageName();
    }
};

TEST_F(CombinePowerTest, RowsAndWalletShowTheModelsTexts)
{
    CombinePowerViewController *screen = open(ranking());
    ASSERT_EQ(table(screen)->count(), 2);
    const CombineTableViewCell *first = cell(screen, 0);
    EXPECT_EQ(first->nickNameLabel()->text(), "阿杰");
    EXPECT_EQ(first->powerLabel()->text(), "体力:125");
    EXPECT_EQ(first->combineValueLabel()->text(), "12");
    EXPECT_FALSE(first->personImageView()->pixmap().isNull());
    EXPECT_FALSE(first->headerImageView()->pixmap().isNull()); // the placeholder until the head arrives
    EXPECT_EQ(cell(screen, 1)->nickNameLabel()->text(), "小雨");

    EXPECT_EQ(screen->findChild<QLabel *>("goldLabel")->text(), "1200");
    EXPECT_EQ(screen->findChild<QLabel *>("diamondLabel")->text(), "35");
    EXPECT_EQ(screen->findChild<QLabel *>("staminaLabel")->text(), "4");

    auto richer = std::make_shared<UserStatic>();
    richer->setGoldCoins(5000);
    services->playerState().setWallet(richer);
    EXPECT_EQ(screen->findChild<QLabel *>("goldLabel")->text(), screen->model().goldText());
    EXPECT_EQ(screen->findChild<QLabel *>("goldLabel")->text(), "5000");
}

TEST_F(CombinePowerTest, TappingARowChoosesThatFriendAndShowsIt)
{
    CombinePowerViewController *screen = open(ranking());
    EXPECT_EQ(startImage(screen), "combineStart_normal.png");

    tapRow(screen, 1);
    EXPECT_EQ(screen->model().friendId(), 12);
    EXPECT_EQ(startImage(screen), "combineStart.png");
    EXPECT_TRUE(cell(screen, 1)->isCurrent());

    // A later tap moves the chosen look.
    tapRow(screen, 0);
    EXPECT_EQ(screen->model().friendId(), 11);
    EXPECT_FALSE(cell(screen, 1)->isCurrent());
    EXPECT_TRUE(cell(screen, 0)->isCurrent());
}

TEST_F(CombinePowerTest, StartPushesTheRunScreenOnce)
{
    CombinePowerViewController *screen = open(ranking());
    tapRow(screen, 0);
    const int before = stack()->screens().size();
    button(screen, "startBtn")->click();
    button(screen, "startBtn")->click();
    EXPECT_EQ(
        runStarts,
        QList<RunStart>({{.mode = GameMode::Free, .levelLength = 5000, .friendId = 11, .addedLife = 12}}));
    EXPECT_EQ(stack()->screens().size(), before + 1);

    // Back on this screen, the start works again.
    stack()->pop(false);
    button(screen, "startBtn")->click();
    EXPECT_EQ(runStarts.size(), 2);
}

TEST_F(CombinePowerTest, ShopsArePushedWithTheWalletAndCatalogue)
{
    QList<std::pair<QString, ShopArguments>> opened;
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
        CombinePowerViewController *screen = open(ranking());
        button(screen, name)->click();
        button(screen, name)->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first, id);
        EXPECT_EQ(opened.first().second.userInfo, services->playerState().wallet());
        EXPECT_EQ(opened.first().second.bigArr, screen->bigArray());
        EXPECT_TRUE(opened.first().second.shopArr.isEmpty());
        EXPECT_EQ(stack()->screens().size(), 3);
        stack()->popToRoot(false);
    }
}

TEST_F(CombinePowerTest, BackReturnsToTheDistanceChoice)
{
    CombinePowerViewController *screen = open(ranking());
    button(screen, "backBtn")->click();
    EXPECT_EQ(stack()->screens().size(), 1);
}

TEST_F(CombinePowerTest, Screenshot)
{
    CombinePowerViewController *screen = open(ranking());
    tapRow(screen, 1);
    EXPECT_FALSE(saveScreenshot(window.get(), "run_combine_power").isEmpty());
}

} // namespace
