/*
 * Drives the runners list screen through its widgets against a fake server. Setup answers the
 * runners, friends and statistics routes, opens the screen and waits until the three replied
 * runners are rows. Each test then taps buttons, rows and the filter panel, and checks what the
 * widgets show, which requests reached the server and which screens were opened or popped. The
 * panel's slide is judged against FilterView::position, whose points are pinned in a plain test of
 * their own.
 */
#include "friends/RunningFriendViewController.h"

#include "friends/FilterView.h"
#include "friends/RunningFriendTableViewCell.h"
#include "games/GamesScreenFixture.h"
#include "model/PlayerCard.h"
#include "model/RunnersList.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using Place = FilterView::Place;

// Setup answers this route with three runners. AnEmptyListSaysWhy overrides it once with an empty
// list, and the standing reply returns for the refresh that follows.
const QString runnersListRoute = "/api/*/KX_User_Friends/GetUserByLatLng";

// Builds one runner in the shape the list route replies with; there is no distance field, and the
// row test relies on that.
QJsonObject runner(qint64 id, const QString &name, qint64 sex, qint64 age)
{
    return {{"UserID", id}, {"NickName", name}, {"HeadImgUrl", ""}, {"Sex", sex}, {"OldYears", age}};
}

// The runners list in the app's storyboard, the player's card a stand-in.
class RunningFriendViewControllerTest : public GamesScreenFixture
{
protected:
    // Replies are registered before the screen opens because the wait for rows below depends on
    // them.
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        // Opening a PlayerCard then records its argument in `opened`, which the row test reads
        // back.
        standIn<PlayerCard>();
        server.replyJson("GET", runnersListRoute,
                         QJsonObject{{"Success", 1},
                                     {"Data", QJsonArray{runner(12, "陈静", 2, 28), runner(13, "王磊", 1, 35),
                                                         runner(14, "刘洋", 1, 41)}}});
        // Marks runner 12 as a friend, so opening row 0 yields a card with its add button hidden.
        server.replyJson("GET", "/api/*/KX_User_Friends/GetFriendInfos",
                         QJsonObject{{"Success", 1}, {"Data", QJsonArray{QJsonObject{{"UserID", 12}}}}});
        server.replyJson("GET", "/api/*/KX_User_Static/GetUserStaticByUserId",
                         QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"NickName", "陈静"}}}});
        screen = open<RunningFriendViewController>(RunnersList());
        ASSERT_TRUE(screen);
        // Three is the number of runners in the reply; a failed wait stops the test before any
        // helper indexes a missing row.
        ASSERT_TRUE(waitUntil([&] { return screen->tableView()->count() == 3; }));
    }

    // Finds by object name anywhere under the screen and gives null when there is none, which
    // AnEmptyListSaysWhy asserts against.
    template <typename T> T *child(const char *name) const { return screen->findChild<T *>(name); }
    void tap(QWidget *widget) const
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Row geometry is in content coordinates, so the scroll value is subtracted to hit the row
    // where it sits in the viewport. For example, a row centred at y 300 with the list scrolled by
    // 100 is clicked at viewport y 200. The click goes to the viewport so that the list itself
    // picks the row.
    void tapRow(platform::RowList *list, int row) const
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->row(row)->geometry().center() -
                              QPoint(0, list->verticalScrollBar()->value()));
    }
    RunningFriendTableViewCell *cell(int row) const
    {
        // Gives null if the row is not a RunningFriendTableViewCell.
        return qobject_cast<RunningFriendTableViewCell *>(screen->tableView()->row(row));
    }
    bool panelAt(Place place) const
    {
        return waitUntil([&] {
            // The panel counts as arrived only once its slide has stopped and its corner equals
            // the computed point for the current size, so a frame passing through that point
            // mid-slide does not count.
            return !screen->filterView()->isSliding() &&
                   screen->filterView()->pos() == FilterView::position(place, screen->size());
        });
    }

    RunningFriendViewController *screen = nullptr;
};

// At 375 by 667, out of sight is x 375 (the width), overshoot is x -12 and rest is x 0, all at y
// 120. At 414 by 736, overshoot moves to x -13 and y to 132.
TEST(FilterViewTest, PanelPositionsScaleWithTheScreen)
{
    EXPECT_EQ(FilterView::position(Place::OutOfSight, {375, 667}), QPoint(375, 120));
    EXPECT_EQ(FilterView::position(Place::Overshoot, {375, 667}), QPoint(-12, 120));
    EXPECT_EQ(FilterView::position(Place::Rest, {375, 667}), QPoint(0, 120));
    EXPECT_EQ(FilterView::position(Place::Overshoot, {414, 736}), QPoint(-13, 132));
}

TEST_F(RunningFriendViewControllerTest, RowsShowTheRunnersAndTheRefreshEnds)
{
    // Row 1 is the second runner in the reply, whose age 35 is shown as 年龄:35; the distance label
    // is empty because the reply carries no distance.
    EXPECT_EQ(cell(1)->nameLabel()->text(), "王磊");
    EXPECT_EQ(cell(1)->yearLabel()->text(), "年龄:35");
    EXPECT_TRUE(cell(1)->meterLabel()->text().isEmpty());
    // The pull-to-refresh indicator must be stopped once the first rows have arrived.
    EXPECT_FALSE(screen->tableView()->refreshList()->isRefreshing());
    // The panel starts out of sight.
    EXPECT_EQ(screen->filterView()->pos(), FilterView::position(Place::OutOfSight, screen->size()));
    saveScreenshot(window.get(), "runners_list");
}

// The filter button slides the panel in; the panel's taps reach the model and its render comes back; OK
// sends the choices and the reply slides the panel out.
TEST_F(RunningFriendViewControllerTest, ThePanelIsWiredToTheList)
{
    tap(child<platform::ImageButton>("selectConditionBtn"));
    ASSERT_TRUE(panelAt(Place::Rest));
    FilterView *panel = screen->filterView();
    // Choosing Male unchecks All, so the sex buttons hold one choice; the checked one takes the
    // filter background image.
    tap(panel->sexButton(RunnerFilter::Sex::Male));
    EXPECT_TRUE(panel->sexButton(RunnerFilter::Sex::Male)->isChecked());
    EXPECT_FALSE(panel->sexButton(RunnerFilter::Sex::All)->isChecked());
    EXPECT_EQ(panel->sexButton(RunnerFilter::Sex::Male)->backgroundImageName(), "filter_background.png");

    // sanjiaobtn opens the seven-row age list and hides the distance list's container, so only one
    // list is open at a time.
    tap(panel->findChild<platform::ImageButton *>("sanjiaobtn"));
    ASSERT_TRUE(panel->oldYearsTableView()->isVisible());
    EXPECT_EQ(panel->oldYearsTableView()->count(), 7);
    EXPECT_FALSE(panel->distanceTableView()->parentWidget()->isVisible());
    saveScreenshot(window.get(), "runners_filter_open");

    // Row 4 shows 31~40岁 in yearLbel, and its index is sent as OldYears=4 below.
    tapRow(panel->oldYearsTableView(), 4);
    EXPECT_EQ(panel->findChild<QLabel *>("yearLbel")->text(), "31~40岁");
    EXPECT_FALSE(panel->oldYearsTableView()->isVisible());
    EXPECT_TRUE(panel->distanceTableView()->parentWidget()->isVisible());
    saveScreenshot(window.get(), "runners_filter_chosen");

    // Clearing earlier requests makes first() the one that OK sends.
    server.clearReceived();
    tap(panel->findChild<platform::ImageButton *>("sureBtn"));
    ASSERT_TRUE(server.waitForRequests(1));
    // Male is sent as Sex=1.
    EXPECT_EQ(server.receivedRequests().first().queryValue("Sex"), "1");
    EXPECT_EQ(server.receivedRequests().first().queryValue("OldYears"), "4");
    EXPECT_TRUE(panelAt(Place::OutOfSight));

    tap(child<platform::ImageButton>("selectConditionBtn"));
    ASSERT_TRUE(panelAt(Place::Rest));
    // clearBtn slides the panel out as well.
    tap(panel->findChild<platform::ImageButton *>("clearBtn"));
    EXPECT_TRUE(panelAt(Place::OutOfSight));
}

// A list a reply left empty shows the model's note over it; rows take its place again.
TEST_F(RunningFriendViewControllerTest, AnEmptyListSaysWhy)
{
    auto *note = child<QLabel>("emptyNote");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisible());
    // Only the next list request gets the empty array; the refresh further down gets the three
    // runners again.
    server.replyOnce("GET", runnersListRoute,
                     FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", QJsonArray()}}));
    tap(child<platform::ImageButton>("selectConditionBtn"));
    ASSERT_TRUE(panelAt(Place::Rest));
    // A filter change is what triggers the request that receives the empty reply.
    tap(screen->filterView()->sexButton(RunnerFilter::Sex::Female));
    tap(screen->filterView()->findChild<platform::ImageButton *>("sureBtn"));
    ASSERT_TRUE(panelAt(Place::OutOfSight));
    ASSERT_TRUE(waitUntil([&] { return note->isVisible(); }));
    EXPECT_EQ(note->text(), RunningFriendModel::noMatchText);
    EXPECT_EQ(screen->tableView()->count(), 0);
    saveScreenshot(window.get(), "runners_none_match");

    // A refresh brings the rows back, and the note must hide again.
    screen->tableView()->refreshList()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->count() == 3; }));
    EXPECT_FALSE(note->isVisible());
}

TEST_F(RunningFriendViewControllerTest, ARowOpensTheCardAndTheButtonsGoBack)
{
    // Row 0 is runner 12, the friend from setup, so the card carries userID "12" as text and
    // addbtnHidden true.
    tapRow(screen->tableView(), 0);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    const auto card = std::any_cast<PlayerCard>(opened.first());
    EXPECT_EQ(card.userID, "12");
    EXPECT_TRUE(card.addbtnHidden) << "a friend";
    // The push must settle before the card is popped without animation.
    ASSERT_TRUE(settled());
    stack()->pop(false);
    ASSERT_EQ(top(), screen);

    // homeBtn returns to the root, leaving one screen on the stack.
    tap(child<platform::ImageButton>("homeBtn"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);

    // A fresh list is opened so that backBtn starts from the same state homeBtn did.
    screen = open<RunningFriendViewController>(RunnersList());
    tap(child<platform::ImageButton>("backBtn"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
