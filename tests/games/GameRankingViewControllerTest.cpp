/*
 * Checks the ranking screen for game 3001 over a FakeServer: that its rows show each player's six
 * texts in the fonts expected, that the refresh button spins its picture and then reloads with the
 * spinner shown, and that back pops the screen. Cells are GameRankingTableViewCell rows of the
 * tableView RowList, read through labels named Label1 to Label6. Each test sets the ranking reply
 * before opening the screen, and the first load runs when the screen opens.
 */
#include "games/GameRankingViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRankingTableViewCell.h"
#include "games/GameRoutes.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace {

QJsonObject ranking(QJsonArray rows)
{
    return {{"Success", 1}, {"Data", rows}};
}

// Rows one to three use numbers, row four sends its numbers as strings, and row five has only a
// place, to check the fallbacks on screen.
QJsonArray fivePlayers()
{
    return {
        QJsonObject{{"FinalRanking", 1},
                    {"NickName", "小明"},
                    {"Scores", 120},
                    {"Lengths", 850},
                    {"Times", 300},
                    {"IsFinished", 1}},
        QJsonObject{{"FinalRanking", 2},
                    {"NickName", "风一样的女子"},
                    {"Scores", 96},
                    {"Lengths", 850},
                    {"Times", 342},
                    {"IsFinished", 1}},
        QJsonObject{{"FinalRanking", 3},
                    {"NickName", "跑跑"},
                    {"Scores", 60},
                    {"Lengths", 512},
                    {"Times", 410},
                    {"IsFinished", 0}},
        QJsonObject{{"FinalRanking", 4},
                    {"NickName", "Leo"},
                    {"Scores", "45"},
                    {"Lengths", "300"},
                    {"Times", "200"},
                    {"IsFinished", "0"}},
        QJsonObject{{"FinalRanking", 5}},
    };
}

class GameRankingViewTest : public GamesScreenFixture
{
protected:
    GameRankingViewController *open()
    {
        return GamesScreenFixture::open<GameRankingViewController>(
            GameRankingSetup{.gameID = 3001, .gameInfo = GameInfo()});
    }
    static platform::RowList *table(GameRankingViewController *screen)
    {
        return screen->findChild<platform::RowList *>("tableView");
    }
    static GameRankingTableViewCell *cell(GameRankingViewController *screen, int row)
    {
        return qobject_cast<GameRankingTableViewCell *>(table(screen)->row(row));
    }
    static QStringList texts(GameRankingTableViewCell *cell)
    {
        QStringList shown;
        // The six labels are the place, the name, the score, the length, the time and the finished
        // mark, in that order.
        for (int index = 1; index <= 6; ++index)
            shown.append(cell->findChild<QLabel *>(QStringLiteral("Label%1").arg(index))->text());
        return shown;
    }
};

TEST_F(GameRankingViewTest, RowsShowTheRanking)
{
    server.replyJson("GET", gameRankingRoute, ranking(fivePlayers()));
    GameRankingViewController *screen = open();
    // The load is asynchronous, so the test waits until all five rows are in the table.
    ASSERT_TRUE(waitUntil([&] { return table(screen)->count() == 5; }));
    EXPECT_EQ(server.receivedTargets(),
              QStringList({"/api/tok-1/KX_Games/GetGameRankingByGameId?GameId=3001"}));

    EXPECT_EQ(texts(cell(screen, 0)), QStringList({"1", "小明", "120分", "850m", "300s", "已完成"}));
    EXPECT_EQ(texts(cell(screen, 3)), QStringList({"4", "Leo", "45分", "300m", "200s", "未完成"}));
    // A row with only a place shows an empty name, zeros and 未完成.
    EXPECT_EQ(texts(cell(screen, 4)), QStringList({"5", "", "0分", "0m", "0s", "未完成"}));
    // The expected scaled font size of each label from Label1 to Label6; the score, length and
    // time are smaller.
    const int sizes[] = {17, 17, 14, 14, 14, 17};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(cell(screen, 0)->findChild<QLabel *>(QStringLiteral("Label%1").arg(index + 1))->font(),
                  platform::Scale::font(sizes[index]))
            << "Label" << index + 1;
    EXPECT_EQ(screen->findChild<QLabel *>("gameRankLabel")->font(), platform::Scale::font(24));
    EXPECT_FALSE(cell(screen, 0)->findChild<platform::ImageView *>("backgroundView")->pixmap().isNull());
    EXPECT_FALSE(
        cell(screen, 0)->findChild<platform::ImageView *>("selectedBackgroundView")->pixmap().isNull());
    EXPECT_FALSE(screen->findChild<QWidget *>("progressView")->isVisible()) << "the load shows no spinner";
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_ranking").isEmpty());
}

// The refresh turns its picture, then after a second the spinner shows while the ranking is asked for again,
// and the reply's rows replace the list.
TEST_F(GameRankingViewTest, RefreshTurnsAndReloads)
{
    server.replyJson("GET", gameRankingRoute, ranking(fivePlayers()));
    GameRankingViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return table(screen)->count() == 5; }));

    server.reply(
        "GET", gameRankingRoute,
        {.body = QJsonDocument(ranking({QJsonObject{{"NickName", "新"}}})).toJson(), .delayMs = 200});
    screen->findChild<platform::ImageButton *>("refreshButton")->click();
    auto *picture = screen->findChild<platform::ImageView *>("refreshImage");
    // The picture starts turning as soon as the button is tapped, before any request.
    EXPECT_TRUE(platform::Animations::isAnimating(picture));
    const QWidget *spinner = screen->findChild<QWidget *>("progressView");
    ASSERT_TRUE(waitUntil([&] { return spinner->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return table(screen)->count() == 1; }));
    // Once the one-row reply has replaced the list, the spinner is hidden again.
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(texts(cell(screen, 0)).value(1), "新");
    // Two requests in all: the opening load and the refresh.
    EXPECT_EQ(server.receivedTargets().size(), 2);
}

TEST_F(GameRankingViewTest, BackPops)
{
    server.replyJson("GET", gameRankingRoute, ranking({}));
    GameRankingViewController *screen = open();
    screen->findChild<platform::ImageButton *>("backBtn")->click();
    ASSERT_TRUE(settled());
    // Only the root remains after back pops the ranking screen.
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
