/*
 * Tests a RefreshList attached to a QListWidget of 60 rows: the header's pull states, driven
 * either directly through pullBy and release or by mouse drags on the viewport, and the footer's
 * load-more, reached by scrolling to the end or by pushing up on a short list. The fixture counts
 * the refreshRequested and loadMoreRequested signals, so each test checks that a request fires
 * once and not again until it is ended.
 */
#include "platform/ui/RefreshList.h"

#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

using platform::RefreshList;
using State = platform::RefreshList::State;

namespace {

class RefreshListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int row = 0; row < 60; ++row)
            list.addItem(QString("第%1行").arg(row));
        QObject::connect(refresh, &RefreshList::refreshRequested, [this] { ++refreshes; });
        QObject::connect(refresh, &RefreshList::loadMoreRequested, [this] { ++loads; });
        list.resize(375, 400);
        list.show();
    }

    // Mouse events go to the viewport, where a list view receives them; x stays at 100 and only y
    // varies.
    void mouse(QEvent::Type type, int y) { sendTouch(list.viewport(), type, QPointF(100, y)); }

    void scrollToEnd() { list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum()); }

    QListWidget list;
    // Declared after list, so the list already exists when this initializer runs.
    RefreshList *refresh = new RefreshList(&list);
    int refreshes = 0;
    int loads = 0;
};

TEST_F(RefreshListTest, PullShowsItsTextsAndOnlyAReleasePastTheTriggerRefreshes)
{
    // Read from the object so the test holds whatever the trigger distance is.
    const int trigger = refresh->triggerDistance();
    // pullBy adds to the current pull: two halves bring it to the trigger, where the text changes,
    // and one back drops under it again.
    refresh->pullBy(trigger / 2);
    EXPECT_EQ(refresh->state(), State::Pulling);
    EXPECT_EQ(refresh->headerText(), "下拉刷新");
    EXPECT_TRUE(refresh->headerView()->isVisible());

    refresh->pullBy(trigger / 2);
    EXPECT_EQ(refresh->headerText(), "松手刷新");
    refresh->pullBy(-1);
    EXPECT_EQ(refresh->headerText(), "下拉刷新");
    // A release short of the trigger returns to Idle, hides the header and emits nothing.
    refresh->release();
    EXPECT_EQ(refresh->state(), State::Idle);
    EXPECT_FALSE(refresh->headerView()->isVisible());
    EXPECT_EQ(refreshes, 0);

    refresh->pullBy(trigger + 20);
    refresh->release();
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(refresh->headerView()->isVisible());

    // While a refresh is under way, neither another pull past the trigger nor beginRefreshing
    // emits again.
    refresh->pullBy(trigger);
    refresh->release();
    refresh->beginRefreshing();
    EXPECT_EQ(refreshes, 1) << "nothing starts a second refresh while one is under way";

    refresh->endRefreshing();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_FALSE(refresh->headerView()->isVisible());
}

TEST_F(RefreshListTest, MouseDragAtTheTopPullsButATapOrADragFurtherDownDoesNot)
{
    const int trigger = refresh->triggerDistance();
    // Starts at scroll position 0; a 2-pixel move is too small to begin a pull.
    mouse(QEvent::MouseButtonPress, 40);
    mouse(QEvent::MouseMove, 42);
    EXPECT_EQ(refresh->state(), State::Idle) << "a wobbling tap is no pull";
    mouse(QEvent::MouseMove, 40 + trigger / 2);
    EXPECT_EQ(refresh->headerText(), "下拉刷新");
    mouse(QEvent::MouseMove, 40 + trigger + 5);
    EXPECT_EQ(refresh->headerText(), "松手刷新");
    mouse(QEvent::MouseButtonRelease, 40 + trigger + 5);
    EXPECT_EQ(refreshes, 1);
    refresh->endRefreshing();

    // With the list scrolled 30 down, the same drag is an ordinary scroll, not a pull.
    list.verticalScrollBar()->setValue(30);
    mouse(QEvent::MouseButtonPress, 40);
    mouse(QEvent::MouseMove, 40 + trigger + 5);
    mouse(QEvent::MouseButtonRelease, 40 + trigger + 5);
    EXPECT_EQ(refresh->state(), State::Idle);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(RefreshListTest, ReachingTheEndLoadsMoreOnceUntilEnded)
{
    scrollToEnd();
    EXPECT_EQ(loads, 0) << "load-more is off until enabled";

    // Goes back to 0 first: setting a slider to the value it already has emits no change, so the
    // end must be left before it can be reached again.
    list.verticalScrollBar()->setValue(0);
    refresh->setLoadMoreEnabled(true);
    scrollToEnd();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(refresh->isLoadingMore());
    EXPECT_TRUE(refresh->footerView()->isVisible());
    EXPECT_EQ(refresh->footerText(), "加载...");

    // Leaving and returning to the end while a load is under way requests nothing more.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() - 5);
    scrollToEnd();
    EXPECT_EQ(loads, 1);

    refresh->endLoadingMore();
    EXPECT_FALSE(refresh->footerView()->isVisible());
    const int oldEnd = list.verticalScrollBar()->maximum();
    for (int row = 0; row < 20; ++row)
        list.addItem("新的一行");
    // The scroll range grows only once the list has laid out the new rows, hence the wait;
    // reaching the new end then loads a second time.
    ASSERT_TRUE(waitUntil([&] { return list.verticalScrollBar()->maximum() > oldEnd; }));
    scrollToEnd();
    EXPECT_EQ(loads, 2);
}

TEST_F(RefreshListTest, PushingUpAtTheEndOfAShortListLoadsMore)
{
    // One row cannot fill the 400-high list, so there is no scrolling; a drag upward by the
    // trigger distance loads instead.
    list.clear();
    list.addItem("只有一行");
    refresh->setLoadMoreEnabled(true);
    mouse(QEvent::MouseButtonPress, 300);
    mouse(QEvent::MouseMove, 300 - refresh->triggerDistance());
    mouse(QEvent::MouseButtonRelease, 300 - refresh->triggerDistance());
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(refresh->isLoadingMore());
}

} // namespace
