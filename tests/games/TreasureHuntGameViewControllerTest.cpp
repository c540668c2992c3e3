#include "games/TreasureHuntGameViewController.h"

#include "GamesScreenFixture.h"
#include "app/AppServices.h"
#include "app/MainStoryboard.h"
#include "games/GameRoutes.h"
#include "games/GameTableViewCell.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/Alert.h"
#include "platform/ui/LoopSpinner.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/PagingView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Window.h"
#include "session/TokenManage.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestServices.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <any>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Page = TreasureHuntGameModel::Page;

// Station decides what a created game's row opens: station 1 opens the form and 2 opens the
// status.
QJsonObject hubGame(qint64 id, const QString &name, const QString &address, qint64 station)
{
    return {{"GameId", id},       {"GameName", name}, {"GameDate", "2024-04-06 07:30"},
            {"PCount", 50},       {"BCount", 3},      {"Address", address},
            {"Station", station}, {"CheckCode", ""}};
}

QJsonObject gameListReply(const QJsonArray &games)
{
    return {{"Success", 1}, {"Data", games}};
}

class TreasureHuntGameViewControllerTest : public GamesScreenFixture
{
protected:
    void SetUp() override
    {
        // The routes are stubbed before the screen opens, so its first load finds them.
        server.replyJson(
            "GET", "/api/*/KX_Games/MyJoinedGames",
            gameListReply({hubGame(3001, "深圳湾公园寻宝赛", "深圳市南山区深圳湾公园日出剧场", 2),
                           hubGame(3002, "莲花山夜跑挑战", "深圳市福田区莲花山公园南门", 3)}));
        server.replyJson("GET", "/api/*/KX_Games/MyCreatedGames",
                         gameListReply({hubGame(4001, "筹备中的比赛", "南山区", 1),
                                        hubGame(4002, "进行中的比赛", "福田区", 2)}));
        server.replyJson("GET", "/api/*/KX_Games/SearchGames",
                         gameListReply({hubGame(5001, "搜到的比赛", "宝安区", 2)}));
        GamesScreenFixture::SetUp();
        standIn<GameInfoSetup>();
        standIn<GameFormSetup>();
        standIn<GameStatusSetup>();
        standIn<GameLevels>();
        screen = open<TreasureHuntGameViewController>(TreasureHuntGames{});
        ASSERT_TRUE(screen);
        // Both joined games have to be shown before any test starts.
        ASSERT_TRUE(waitUntil([&] { return table(Page::Joined)->count() == 2; }));
    }

    QWidget *page(Page page) const
    {
        // Pages are named from 0 while Page values start at 1, hence the shift by one.
        return screen->findChild<QWidget *>(QStringLiteral("collectionViewCell%1").arg(int(page) - 1));
    }
    platform::RowList *table(Page which) const
    {
        return page(which)->findChild<platform::RowList *>("tableview");
    }
    GameTableViewCell *cell(Page page, int row) const
    {
        return qobject_cast<GameTableViewCell *>(table(page)->row(row));
    }
    void tapRow(Page page, int row) const
    {
        platform::RowList *list = table(page);
        // Shifts the row's centre by the scroll offset, as in the hub test. The list is not
        // scrolled first, so the row must already be in view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          cell(page, row)->geometry().center() -
                              QPoint(0, list->verticalScrollBar()->value()));
    }
    QPushButton *button(const char *name) const { return screen->findChild<QPushButton *>(name); }
    QList<bool> tabsChecked() const
    {
        // Listed in tab order: joined, created, search.
        return {button("firstButton")->isChecked(), button("createdTabButton")->isChecked(),
                button("searchTabButton")->isChecked()};
    }
    platform::PagingView *pager() const
    {
        return screen->findChild<platform::PagingView *>("collectionView");
    }
    bool pagerSettlesAt(int tag) const
    {
        // Built from a fresh layout at the screen's width, so the check follows whatever offset
        // the layout gives the tag. Tags run from 1 to 3.
        const QPoint offset = HuntGameCollectionViewLayout(screen->width()).contentOffsetForTab(tag);
        return waitUntil([&] { return pager()->contentOffset() == offset; });
    }
    QLineEdit *searchBar() const { return page(Page::Search)->findChild<QLineEdit *>("searchBar"); }

    TreasureHuntGameViewController *screen = nullptr;
};

TEST_F(TreasureHuntGameViewControllerTest, TheJoinedPageShowsItsGamesInRows)
{
    EXPECT_EQ(tabsChecked(), (QList<bool>{true, false, false}));
    const HuntGameCollectionViewLayout layout(screen->width());
    EXPECT_EQ(screen->width(), 375);
    EXPECT_EQ(pager()->size(), QSize(345, 390)) << "one page wide, so pages line up";
    // Each page's frame equals the layout's item frame at index page − 1.
    for (const Page each : {Page::Joined, Page::Created, Page::Search})
        EXPECT_EQ(page(each)->geometry(), layout.itemFrame(int(each) - 1));

    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const TreasureHuntGameModel::Row shown = screen->model().rowAt(Page::Joined, row);
        const GameTableViewCell *each = cell(Page::Joined, row);
        EXPECT_EQ(each->gameNameLabel()->text(), shown.gameName);
        EXPECT_EQ(each->gameDateLabel()->text(), shown.gameDate);
        EXPECT_EQ(each->personsLabel()->text(), shown.persons);
        EXPECT_EQ(each->didCountLabel()->text(), shown.didCount);
        EXPECT_EQ(each->addressLabel()->text(), shown.address);
        EXPECT_EQ(each->selectedBackgroundImage(), "selected.png");
    }
    const GameTableViewCell *first = cell(Page::Joined, 0);
    EXPECT_EQ(first->gameNameLabel()->text(), "比赛名称:深圳湾公园寻宝赛");
    EXPECT_EQ(first->personsLabel()->text(), "可参赛:50人");
    // Sizes go through Scale, so the check still holds at another screen size.
    EXPECT_EQ(first->gameNameLabel()->font().pixelSize(), platform::Scale::font(17).pixelSize());
    EXPECT_EQ(first->didCountLabel()->font().pixelSize(), platform::Scale::font(12).pixelSize());
    saveScreenshot(window.get(), "games_joined");

    // A pressed row shows its page's selected picture until it is let go.
    QWidget *rows = table(Page::Joined)->viewport();
    sendTouch(rows, QEvent::MouseButtonPress, first->geometry().center());
    ASSERT_TRUE(first->isPressed());
    saveScreenshot(window.get(), "games_joined_pressed");
    // Releasing far outside the row clears the pressed state without tapping it.
    sendTouch(rows, QEvent::MouseButtonRelease, QPointF(-100, -100));
    EXPECT_FALSE(first->isPressed());
}

// A tab slides the pages to its own and is marked; the created tab asks for its list, the search tab for
// nothing. A swipe moves the pages and leaves the tabs as they are.
TEST_F(TreasureHuntGameViewControllerTest, TabsSlideToTheirPagesAndSwipesMoveOnlyThePages)
{
    // Cleared so the received targets show only what the tabs ask for.
    server.clearReceived();
    button("searchTabButton")->click();
    EXPECT_EQ(tabsChecked(), (QList<bool>{false, false, true}));
    EXPECT_TRUE(pagerSettlesAt(3));
    // 690 is two pages of 345, the offset of the third tab.
    EXPECT_EQ(pager()->contentOffset(), QPoint(690, 0));

    button("createdTabButton")->click();
    EXPECT_EQ(tabsChecked(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(pagerSettlesAt(2));
    ASSERT_TRUE(waitUntil([&] { return table(Page::Created)->count() == 2; }));
    EXPECT_EQ(server.receivedTargets(), QStringList{createdGamesTarget}) << "the search tab asked nothing";
    EXPECT_EQ(cell(Page::Created, 0)->gameNameLabel()->text(), "比赛名称:筹备中的比赛");
    // Created rows use a different pressed picture than joined rows.
    EXPECT_EQ(cell(Page::Created, 0)->selectedBackgroundImage(), "bar12_press.png");

    QWidget *rows = table(Page::Created)->viewport();
    // A press at x 300, then a move and release at x 40, is a 260-point drag to the left over a
    // row, and the pager takes it as a swipe to page 3.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease})
        sendTouch(rows, type, type == QEvent::MouseButtonPress ? QPointF(300, 40) : QPointF(40, 40));
    EXPECT_TRUE(pagerSettlesAt(3));
    EXPECT_EQ(tabsChecked(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(opened.isEmpty()) << "the swipe began on a row and tapped none";
}

TEST_F(TreasureHuntGameViewControllerTest, RowsAndButtonsPushWhatTheModelNames)
{
    server.clearReceived();
    tapRow(Page::Joined, 1);
    ASSERT_EQ(opened.size(), 1);
    // A pointer any_cast gives null when the pushed setup is of another type, hence the assert.
    const auto *info = std::any_cast<GameInfoSetup>(&opened.first());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gameInfo.GameId(), 3002);
    EXPECT_TRUE(info->joined);
    ASSERT_TRUE(settled());
    EXPECT_NE(stack()->topScreen(), screen);

    // Back on top, the joined list is asked for again.
    stack()->pop(false);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.receivedTargets(), QStringList{joinedGamesTarget});

    button("createdTabButton")->click();
    ASSERT_TRUE(waitUntil([&] { return table(Page::Created)->count() == 2; }));
    opened.clear();
    tapRow(Page::Created, 1);
    ASSERT_EQ(opened.size(), 1);
    const auto *status = std::any_cast<GameStatusSetup>(&opened.first());
    ASSERT_TRUE(status);
    // Game 4002 has station 2, so its row opens the status screen.
    EXPECT_EQ(status->wizard->didCreatedGameInfo().GameId(), 4002);
    ASSERT_TRUE(settled());
    stack()->pop(false);

    opened.clear();
    // The add button pushes the level choice.
    screen->findChild<QAbstractButton *>("addGameBtn")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(std::any_cast<GameLevels>(&opened.first()));
    ASSERT_TRUE(settled());
    stack()->pop(false);

    screen->findChild<QAbstractButton *>("backBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_NE(stack()->topScreen(), screen);
    // The back button pops this screen and leaves the fixture's first one.
    EXPECT_EQ(stack()->screens().size(), 1);
}

// Enter in the field and the page's button both search with the field's text; the spinner turns until the
// reply, whose games the search page shows.
TEST_F(TreasureHuntGameViewControllerTest, TheSearchPageSearchesWithTheFieldsText)
{
    button("searchTabButton")->click();
    ASSERT_TRUE(pagerSettlesAt(3));
    auto *spinner = screen->findChild<platform::LoopSpinner *>("progressView");
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->isVisible());

    // The 300 ms delay leaves time to see the spinner and the emptied page before the reply.
    FakeServer::Reply slow = FakeServer::jsonReply(gameListReply({hubGame(5001, "搜到的比赛", "宝安区", 2)}));
    slow.delayMs = 300;
    server.reply("GET", "/api/*/KX_Games/SearchGames", slow);
    const struct
    {
        const char *what;
        QString text;
        std::function<void()> search;
    } ways[] = {
        {"Enter", "深圳湾", [&] { QTest::keyClick(searchBar(), Qt::Key_Return); }},
        {"the button", "莲花山",
         [&] { page(Page::Search)->findChild<QPushButton *>("searchButton")->click(); }},
    };
    for (const auto &each : ways) {
        SCOPED_TRACE(each.what);
        server.clearReceived();
        searchBar()->setText(each.text);
        each.search();
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_EQ(table(Page::Search)->count(), 0) << "emptied at once";
        ASSERT_TRUE(waitUntil([&] { return table(Page::Search)->count() == 1; }));
        EXPECT_FALSE(spinner->isVisible());
        ASSERT_TRUE(server.waitForRequests(1));
        // The server reads back exactly the text typed into the field.
        EXPECT_EQ(server.receivedRequests().first().queryValue("GameName"), each.text);
        EXPECT_EQ(cell(Page::Search, 0)->gameNameLabel()->text(), "比赛名称:搜到的比赛");
    }
    saveScreenshot(window.get(), "games_search");

    // A search that finds nothing tells so, and the spinner stops.
    server.replyJson("GET", "/api/*/KX_Games/SearchGames", R"({"Success":1,"Data":[]})");
    // The recorder listens from before the search, so the alert can be matched to what the model
    // reported.
    FeedbackRecorder told(&screen->model());
    // Enter searches again with the text left in the field.
    QTest::keyClick(searchBar(), Qt::Key_Return);
    expectShown(shownAlert(), told);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(table(Page::Search)->count(), 0);
}

TEST_F(TreasureHuntGameViewControllerTest, ATapOnTheBackgroundEndsEditing)
{
    // Focus only holds in an active window, so the window is activated first.
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    searchBar()->setFocus();
    ASSERT_TRUE(searchBar()->hasFocus());
    // Clicks the screen 20 points above its bottom edge.
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(screen->width() / 2, screen->height() - 20));
    EXPECT_FALSE(searchBar()->hasFocus());
}

} // namespace
