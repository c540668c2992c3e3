#include "run/CombinePowerViewController.h"

#include "RunSetupFixture.h"
#include "net/ServerValue.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "run/CombineTableViewCell.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

constexpr qint64 ownId = 7;

FriendInfoRef friendOf(const QJsonObject &fields)
{
    return std::make_shared<FriendInfo>(fields);
}

// The menu's ranking: the player's own row (its id as text) among three friends.
QList<FriendInfoRef> ranking()
{
    return {
        friendOf({{"UserID", 11},
                  {"NickName", "阿杰"},
                  {"Lifes", "125"},
                  {"PersonId", 2},
                  {"HeadImgUrl", "http://127.0.0.1:9/h11.png"}}),
        friendOf({{"UserID", "7"}, {"NickName", "我"}, {"Lifes", "300"}, {"PersonId", 1}}),
        friendOf({{"UserID", 12},
                  {"NickName", "小雨"},
                  {"Lifes", 35},
                  {"PersonId", 3},
                  {"HeadImgUrl", "http://127.0.0.1:9/h12.png"}}),
        friendOf({{"UserID", 13}, {"NickName", "跑跑"}, {"Lifes", "9"}, {"PersonId", 4}}),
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

    CombinePowerViewController *open(const QList<FriendInfoRef> &friends, const QJsonValue &metres = 5000)
    {
        auto wallet = std::make_shared<UserStatic>();
        wallet->setGoldCoins(1200);
        wallet->setDiamonds(35);
        wallet->setPowers(4);
        return RunSetupFixture::open<CombinePowerViewController>(
            "combineVC", {.friends = friends,
                          .userStatic = wallet,
                          .catalogue = {{{"+1000"}, {"10"}, {"golds.png"}}},
                          .Level_Length = metres});
    }
    static QListWidget *table(CombinePowerViewController *screen)
    {
        return screen->findChild<QListWidget *>("tableView");
    }
    static CombineTableViewCell *cell(CombinePowerViewController *screen, int row)
    {
        return qobject_cast<CombineTableViewCell *>(table(screen)->itemWidget(table(screen)->item(row)));
    }
    static void tapRow(CombinePowerViewController *screen, int row)
    {
        QListWidget *list = table(screen);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    static QAbstractButton *button(CombinePowerViewController *screen, const char *name)
    {
        return screen->findChild<QAbstractButton *>(name);
    }
};

TEST_F(CombinePowerTest, ListsTheFriendsWithoutThePlayersOwnRow)
{
    CombinePowerViewController *screen = open(ranking());
    QList<qint64> shown;
    for (const FriendInfoRef &each : screen->shownFriends())
        shown.append(each->UserID());
    EXPECT_EQ(shown, QList<qint64>({11, 12, 13}));
    ASSERT_EQ(table(screen)->count(), 3);

    const CombineTableViewCell *first = cell(screen, 0);
    EXPECT_EQ(first->nickNameLabel()->text(), "阿杰");
    EXPECT_EQ(first->powerLabel()->text(), "体力:125");
    EXPECT_EQ(first->combineValueLabel()->text(), "12");
    EXPECT_FALSE(first->personImageView()->pixmap().isNull());
    EXPECT_FALSE(first->headerImageView()->pixmap().isNull()); // the placeholder until the head arrives

    EXPECT_EQ(screen->findChild<QLabel *>("goldLabel")->text(), "1200");
    EXPECT_EQ(screen->findChild<QLabel *>("diamondLabel")->text(), "35");
    EXPECT_EQ(screen->findChild<QLabel *>("staminaLabel")->text(), "4");
}

TEST_F(CombinePowerTest, OnlyTheOwnRowGivesAnEmptyList)
{
    CombinePowerViewController *screen = open({ranking().at(1)});
    EXPECT_EQ(table(screen)->count(), 0);
    EXPECT_EQ(screen->gameData(), QJsonObject({{"GameMode", "Running"}, {"Level_Length", 5000}}));
}

// A friend adds a tenth of its life, fractions dropped, whether the server sends a number or a text.
TEST_F(CombinePowerTest, ChosenFriendAddsATenthOfItsLife)
{
    struct Case
    {
        QJsonValue lifes;
        qint64 added;
    };
    const QList<Case> cases{{125, 12}, {35, 3}, {"35", 3}, {"9", 0}, {25, 2}, {"-40", 0}, {QJsonValue(), 0}};
    QList<FriendInfoRef> friends;
    for (int index = 0; index < cases.size(); ++index)
        friends.append(friendOf({{"UserID", 100 + index}, {"Lifes", cases[index].lifes}}));
    CombinePowerViewController *screen = open(friends);
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(screen, row)->combineValueLabel()->text(), QString::number(cases[row].added));
        screen->chooseFriendAtRow(row);
        EXPECT_EQ(screen->currentIndex(), QString::number(row));
        EXPECT_EQ(screen->gameData(), QJsonObject({{"GameMode", "Running"},
                                                   {"Level_Length", 5000},
                                                   {"fUserId", 100 + row},
                                                   {"addLife", cases[row].added}}));
    }
}

TEST_F(CombinePowerTest, TappingARowChoosesThatFriend)
{
    CombinePowerViewController *screen = open(ranking());
    EXPECT_TRUE(ServerValue::isNone(screen->fUserId()));
    EXPECT_EQ(static_cast<platform::ImageButton *>(button(screen, "startBtn"))->backgroundImageName(),
              "combineStart_normal.png");

    tapRow(screen, 1);
    EXPECT_EQ(screen->fUserId(), QJsonValue(12));
    EXPECT_EQ(screen->addLife(), QJsonValue(3));
    EXPECT_EQ(services->session().getFriendHeaderImageURL(), QJsonValue("http://127.0.0.1:9/h12.png"));
    EXPECT_EQ(static_cast<platform::ImageButton *>(button(screen, "startBtn"))->backgroundImageName(),
              "combineStart.png");
    EXPECT_TRUE(cell(screen, 1)->isSelected());

    // A later tap replaces the choice.
    tapRow(screen, 0);
    EXPECT_EQ(screen->fUserId(), QJsonValue(11));
    EXPECT_EQ(screen->addLife(), QJsonValue(12));
    EXPECT_FALSE(cell(screen, 1)->isSelected());
    EXPECT_TRUE(cell(screen, 0)->isSelected());
}

// The run data holds only the keys that have values, and a run is never started without a distance.
TEST_F(CombinePowerTest, StartHandsTheRunDataOnOnce)
{
    struct Case
    {
        const char *name;
        QJsonValue metres;
        int chosenRow; // -1: no friend
        QList<QJsonObject> started;
    };
    const QList<Case> cases{
        {"alone", 5000, -1, {{{"GameMode", "Running"}, {"Level_Length", 5000}}}},
        {"with a friend",
         1500,
         0,
         {{{"GameMode", "Running"}, {"Level_Length", 1500}, {"fUserId", 11}, {"addLife", 12}}}},
        {"no distance", QJsonValue(QJsonValue::Undefined), 0, {}},
        {"a distance of 0", 0, -1, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        runData.clear();
        CombinePowerViewController *screen = open(ranking(), test.metres);
        if (test.chosenRow >= 0)
            screen->chooseFriendAtRow(test.chosenRow);
        const int before = stack()->screens().size();
        button(screen, "startBtn")->click();
        button(screen, "startBtn")->click();
        EXPECT_EQ(runData, test.started);
        EXPECT_EQ(stack()->screens().size(), before + int(test.started.size()));
        stack()->popToRoot(false);
    }
}

TEST_F(CombinePowerTest, ShopsGetTheWalletAndCatalogue)
{
    for (const char *id : {"shop", "diamond", "power"})
        services->storyboard().registerScreen(id, [id] {
            auto *shop = new platform::Screen;
            shop->setObjectName(id);
            return shop;
        });
    const QList<std::pair<const char *, const char *>> buttons{
        {"goldShopBtn", "shop"}, {"diamondShopBtn", "diamond"}, {"powerShopBtn", "power"}};
    for (const auto &[name, id] : buttons) {
        SCOPED_TRACE(name);
        CombinePowerViewController *screen = open(ranking());
        button(screen, name)->click();
        button(screen, name)->click();
        ASSERT_EQ(top()->objectName(), id);
        EXPECT_EQ(stack()->screens().size(), 3);
        EXPECT_EQ(top()->property("userInfo").value<UserStaticRef>(), screen->userInfo());
        EXPECT_EQ(top()->property("bigArr").value<ShopCatalogue>(), screen->bigArray());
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
