/*
 * Walks a signed-in player from the gathering hub to the create form, where the name and address
 * are filled through pop-up boxes and the place is chosen on a map that has received a scripted
 * position. After submitting, the walk checks that the new order heads the list and has a pin on
 * the map. PlayerWalk supplies the sign-in, taps, typing, top-screen waits, screenshots and the
 * fake server. The place must be chosen and brought back to the same form before submitting. The
 * server's log is cleared just before the submit tap, so the AddJiJie count covers that tap alone.
 */
#include "PlayerWalk.h"
#include "friends/AssembleListModel.h"
#include "friends/AssembleListViewController.h"
#include "friends/AssembleMapModel.h"
#include "friends/AssembleMapViewController.h"
#include "friends/AssembleViewController.h"
#include "friends/CreateAssembleInMapModel.h"
#include "friends/CreateAssembleInMapViewController.h"
#include "friends/CreateAssembleViewController.h"
#include "games/TogetherRunViewController.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/RowList.h"
#include "util/CustomAlertView.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// A gathering order made at a place the player tapped, then found in the list and on the map.
class GatheringWalk : public PlayerWalk
{
protected:
    // Opens the form's box behind the button, types the text and confirms it.
    void fillBox(CreateAssembleViewController *form, const char *button, const QString &text)
    {
        // The box exists only after its button is tapped, so customView is read after the tap.
        tap(form->findChild<QWidget *>(button));
        CustomAlertView *box = form->customView();
        // A fatal gtest assertion here returns only from fillBox, so the test itself goes on to
        // its next steps.
        ASSERT_NE(box, nullptr);
        type(box->textField(), text);
        tap(box->findChild<QWidget *>("confirmButton"));
    }
};

TEST_F(GatheringWalk, AnOrderMadeAtATappedPlaceShowsInTheListAndOnTheMap)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    TogetherRunViewController *together = openHub(menu);
    ASSERT_NE(together, nullptr);
    // Row 1 of the hub's table leads to the gathering screen that the next wait expects.
    tap(together->findChild<platform::RowList *>("tableView")->row(1));
    auto *hub = waitForTop<AssembleViewController>();
    ASSERT_NE(hub, nullptr);
    shot("walk-gathering-hub");

    tap(hub->findChild<QWidget *>("jiJieBtn1"));
    auto *form = waitForTop<CreateAssembleViewController>();
    ASSERT_NE(form, nullptr);
    const QString title = QStringLiteral("周日后海晨跑");
    fillBox(form, "nameButton", title);
    fillBox(form, "addressButton", QStringLiteral("后海滨海步道"));
    // The name box was confirmed, so its text must now show on the form's label.
    EXPECT_TRUE(showsText(form, "nameLabel", title));

    // The place: the map opens on the player, who taps the meeting point and confirms it.
    tap(form->findChild<QWidget *>("getLatAndLngButton"));
    auto *picker = waitForTop<CreateAssembleInMapViewController>();
    ASSERT_NE(picker, nullptr);
    const platform::GpxTrack::Point start =
        platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points().front();
    // The track's first recorded point is fed in as the current fix, and the map must report a
    // user location before the tap is expected to choose a place.
    services->positions()->deliver(start.coordinate.latitude, start.coordinate.longitude, 5);
    platform::MapView *map = picker->mapView();
    ASSERT_TRUE(waitUntil([&] { return map->userLocation().has_value(); }));
    tap(map);
    // The offered text is kept so the form's coordinate label can be compared with exactly what
    // the picker offered.
    ASSERT_TRUE(picker->model().chosenPlace().has_value());
    const QString place = picker->model().offeredText();
    shot("walk-gathering-picker");
    tap(picker->findChild<QWidget *>("createAssembleBtn"));
    // Confirming returns to the very same form instance, so the name and address typed earlier are
    // still there.
    ASSERT_EQ(waitForTop<CreateAssembleViewController>(), form);
    EXPECT_TRUE(showsText(form, "coordinateLabel", place));
    shot("walk-gathering-form");

    // Clearing here means the AddJiJie count below counts only the submit tap.
    server.clearReceived();
    tap(form->findChild<QWidget *>("createAssembleBtn"));
    ASSERT_TRUE(waitUntil([] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    // last() is the newest alert, the one raised by the submit.
    EXPECT_EQ(platform::Alert::visibleAlerts().last()->message(), "创建成功");
    shot("walk-gathering-created");
    platform::Alert::visibleAlerts().last()->dismissWithoutAction();
    EXPECT_EQ(server.receivedTargets().filter("/KX_JiJie/AddJiJie?").size(), 1);
    tap(form->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<AssembleViewController>(), hub);

    // The newest order heads the list.
    tap(hub->findChild<QWidget *>("jiJieBtn3"));
    auto *list = waitForTop<AssembleListViewController>();
    ASSERT_NE(list, nullptr);
    platform::RowList *rows = list->tableView();
    // Waiting for both a loaded model and more than one row keeps row 0 from being checked before
    // the orders have loaded.
    ASSERT_TRUE(waitUntil([&] { return rows->count() > 1 && !list->model().orders().isEmpty(); }));
    EXPECT_EQ(list->model().orders().front().Title(), title);
    EXPECT_TRUE(showsText(rows->row(0), "assembleNameLabel", title));
    shot("walk-gathering-list");
    tap(list->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<AssembleViewController>(), hub);

    // And it has its pin on the map, titled with its name.
    tap(hub->findChild<QWidget *>("jiJieBtn2"));
    auto *orders = waitForTop<AssembleMapViewController>();
    ASSERT_NE(orders, nullptr);
    const auto titledWithOrder = [&] {
        const auto pins = orders->mapView()->annotations();
        return std::any_of(pins.cbegin(), pins.cend(), [&](const auto &pin) {
            // The title is matched as a prefix plus the order's name, because the pin's title may
            // carry more text after it.
            return pin->title().startsWith(QStringLiteral("标题为:") + title);
        });
    };
    // Pins may appear after the screen is shown, so the check is waited on rather than made once.
    EXPECT_TRUE(waitUntil(titledWithOrder));
    shot("walk-gathering-map");
    // Visiting the list and the map sends no further AddJiJie, so the count is still one.
    EXPECT_EQ(server.receivedTargets().filter("/KX_JiJie/AddJiJie?").size(), 1) << "one order, made once";
}

} // namespace
