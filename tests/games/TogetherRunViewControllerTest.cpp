/*
 * Drives the together-run hub screen through the games screen fixture. Each test stubs the
 * nearby-field reply, opens the hub as the second screen on the navigation stack, and taps rows of
 * its picture list with mouse clicks on the list's viewport. The hub's model takes the field ID
 * from that reply, and the together-run row hands it to the join screen it pushes. A tap made
 * before the reply arrives shows a spinner and waits for it. The other rows push their own screens
 * or show an alert, and the back button pops the hub.
 */
#include "games/TogetherRunViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRoutes.h"
#include "games/JoinRunViewController.h"
#include "games/TogetherRuningTbableViewCell.h"
#include "model/GatheringOrders.h"
#include "model/RunnersList.h"
#include "model/TogetherRunHub.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoopSpinner.h"
#include "platform/ui/RowList.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTest>
#include <future>

namespace {

class TogetherRunViewControllerTest : public GamesScreenFixture
{
protected:
    // Stubs the nearby-field request with one field whose FieldId is the given value. A number or
    // a text can be passed, so tests can check that either reaches the model as text: 7 arrives as
    // "7".
    void replyField(const QJsonValue &fieldId)
    {
        server.replyJson(
            "GET", fieldsNearRoute,
            QJsonObject{{"Success", 1}, {"Data", QJsonArray{QJsonObject{{"FieldId", fieldId}}}}});
        // The together run's own requests, which these tests do not look at.
        server.replyJson("GET", "/api/*/KX_Points/Get", QJsonObject{{"Success", 1}});
        server.replyJson("GET", "/api/*/KX_YuePao/AddYuePao",
                         QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"YPID", 1}}}});
    }
    // The hub opens above the fixture's first screen, which is why hub() reads index 1 of the
    // stack.
    TogetherRunViewController *openHub() { return open<TogetherRunViewController>(TogetherRunHub{}); }

    platform::RowList *table() const { return hub()->findChild<platform::RowList *>("tableView"); }
    TogetherRunViewController *hub() const
    {
        // QList::value gives null rather than failing when fewer than two screens are stacked, and
        // qobject_cast gives null when another kind of screen sits at index 1.
        return qobject_cast<TogetherRunViewController *>(stack()->screens().value(1));
    }
    TogetherRuningTbableViewCell *cell(int row) const
    {
        // Null when the row widget is not a together-run cell.
        return qobject_cast<TogetherRuningTbableViewCell *>(table()->row(row));
    }
    void tapRow(int row)
    {
        platform::RowList *list = table();
        // The list scrolls, so the row is first brought into view.
        list->ensureWidgetVisible(cell(row));
        // The row's geometry is treated as content coordinates and shifted up by the scroll offset
        // to land on the viewport. For example, a centre at y 585 with the bar at 200 is clicked
        // at y 385.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          cell(row)->geometry().center() - QPoint(0, list->verticalScrollBar()->value()));
    }
};

// Compares pixmap cache keys, so each row must show the very image loaded by name, and also use it
// as its pressed background.
TEST_F(TogetherRunViewControllerTest, FivePictureRowsEach130Of667PointsHigh)
{
    replyField(7);
    openHub();
    ASSERT_EQ(table()->count(), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QPixmap picture = platform::ImageLibrary::named(TogetherRunModel::rowImages().at(row));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(cell(row)->typeOfGameImageView()->pixmap().cacheKey(), picture.cacheKey());
        EXPECT_EQ(cell(row)->selectedBackground().cacheKey(), picture.cacheKey());
        EXPECT_EQ(cell(row)->height(), 130);
    }
    // The numeric FieldId 7 reaches the model as the text "7".
    ASSERT_TRUE(waitUntil([&] { return hub()->model().fieldID() == "7"; }));
    EXPECT_FALSE(saveScreenshot(window.get(), "games_together_run_hub").isEmpty());

    // On a shorter screen the rows follow its height: 568 points give rows of about 110.7.
    window->resize(375, 568);
    // 130 × 568 / 667 ≈ 110.7, which rounds to 111. The wait covers the relayout that follows the
    // resize.
    ASSERT_TRUE(waitUntil([&] { return cell(0)->height() == 111; }));
}

TEST_F(TogetherRunViewControllerTest, TheTogetherRunRowOpensTheRunOnTheHubsField)
{
    replyField("F-12");
    openHub();
    ASSERT_TRUE(waitUntil([&] { return hub()->model().fieldID() == "F-12"; }));
    tapRow(TogetherRunModel::TogetherRunRow);
    tapRow(TogetherRunModel::TogetherRunRow); // a second tap while the first one's screen slides in
    // Three screens means that the double tap pushed the join screen only once.
    ASSERT_TRUE(settled());
    ASSERT_EQ(stack()->screens().size(), 3);
    auto *together = qobject_cast<JoinRunViewController *>(top());
    ASSERT_TRUE(together);
    EXPECT_EQ(together->storyboardIdentifier(), "joinRunVC");
    EXPECT_EQ(together->model().setup().fieldID, "F-12");
}

TEST_F(TogetherRunViewControllerTest, TappedBeforeItsFieldTheTogetherRunWaitsWithASpinner)
{
    // replyField still answers the run's own requests, and the field route then gets a handler
    // that blocks.
    replyField(9);
    // The field's reply waits until the test lets it go.
    std::promise<void> release;
    // std::future cannot be copied, while a shared_future can be held by value in the handler
    // lambda. wait() holds the reply until release.set_value() below.
    std::shared_future<void> released = release.get_future().share();
    server.route("GET", fieldsNearRoute, [released](const FakeServer::Request &) {
        released.wait();
        return FakeServer::jsonReply(
            QJsonObject{{"Success", 1}, {"Data", QJsonArray{QJsonObject{{"FieldId", 9}}}}});
    });
    openHub();
    // Waiting for the request means the tap below comes while the field is still unknown.
    ASSERT_TRUE(server.waitForRequests(1));
    auto *spinner = hub()->findChild<platform::LoopSpinner *>("progressView");
    tapRow(TogetherRunModel::TogetherRunRow);
    EXPECT_TRUE(spinner->isVisible());
    // The hub stays on top because the tap is held until the field arrives.
    EXPECT_EQ(top(), hub());
    release.set_value();
    // Both a join screen on top and a settled stack are required, since the push may still be
    // sliding in.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<JoinRunViewController *>(top()) && settled(); }));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(qobject_cast<JoinRunViewController *>(top())->model().setup().fieldID, "9");
}

TEST_F(TogetherRunViewControllerTest, TheOtherRowsAndTheBackButton)
{
    replyField(7);
    standIn<TreasureHuntGames>();
    openHub();

    standIn<RunnersList>();
    tapRow(TogetherRunModel::RunnersRow);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top()->storyboardIdentifier(), RunnersList::screenIdentifier);
    // Each pop(false) returns to the hub, so every row is tapped from the same screen.
    stack()->pop(false);

    tapRow(TogetherRunModel::GatheringOrdersRow);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top()->storyboardIdentifier(), GatheringOrders::screenIdentifier);
    stack()->pop(false);

    tapRow(TogetherRunModel::TreasureHuntRow);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top()->storyboardIdentifier(), TreasureHuntGames::screenIdentifier);
    stack()->pop(false);

    // The recorder listens to the hub's model from before the tap, so the alert can be checked
    // against what the model reported.
    FeedbackRecorder told(&hub()->model());
    tapRow(TogetherRunModel::ComingSoonRow);
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert *alert = platform::Alert::visibleAlerts().first();
    expectShown(alert, told);
    EXPECT_FALSE(saveScreenshot(window.get(), "games_together_run_hub_coming_soon").isEmpty());
    // Dismissing the alert pushes nothing, which leaves the hub on top.
    alert->tapButton(0);
    EXPECT_EQ(top(), hub());

    hub()->findChild<platform::ImageButton *>("backCalcelBtn")->click();
    ASSERT_TRUE(settled());
    // Once the hub pops, only the fixture's first screen is left.
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
