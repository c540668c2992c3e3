// The gathering orders' list and map in the app's storyboard, over the local server's world.
#include "friends/AssembleListViewController.h"
#include "friends/AssembleMapViewController.h"
#include "friends/AssembleTableViewCell.h"
#include "model/GatheringOrderList.h"
#include "model/GatheringOrderMap.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "platform/ui/ViewTag.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "testserver/TestServerRoutes.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

using platform::Coordinate;

// Screens over the test server's routes, loaded from the default fixtures, with helpers to tap
// widgets and list rows.
class GatheringListAndMapTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        // Loading the fixtures must succeed, and the routes go onto the server before the base
        // SetUp runs.
        ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
        routes.install(server);
        ScreenFixture::SetUp();
    }

    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Row geometry is in content coordinates, so the scroll bar's value is subtracted to click
    // where the row shows in the viewport: row 10 at y 650, 51 high, with the list scrolled 100 is
    // clicked at viewport y 575.
    static void tapRow(platform::RowList *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->row(row)->geometry().center() -
                              QPoint(0, list->verticalScrollBar()->value()));
    }
    // Null when the row at that index is not an AssembleTableViewCell.
    static AssembleTableViewCell *cell(platform::RowList *list, int row)
    {
        return qobject_cast<AssembleTableViewCell *>(list->row(row));
    }

    // Holds the routes installed on the server for the fixture's life.
    TestServerRoutes routes;
};

// The list shows the first page of orders and "查看更多", which brings the next page; rows of 65 and 51
// points show the order's title, time and address in their fonts. Back pops the list.
TEST_F(GatheringListAndMapTest, TheListPagesThroughTheOrders)
{
    auto *screen = open<AssembleListViewController>(GatheringOrderList());
    ASSERT_TRUE(screen);
    platform::RowList *list = screen->tableView();
    // Eleven rows: ten order rows of 65 and the 查看更多 row after them.
    ASSERT_TRUE(waitUntil([&] { return list->count() == 11; }));
    EXPECT_EQ(screen->findChild<QLabel *>("jijieLabel")->font().pixelSize(), 24);

    AssembleTableViewCell *first = cell(list, 0);
    EXPECT_EQ(first->height(), 65);
    EXPECT_EQ(first->assembleNameLabel()->text(), "周六早晨深圳湾10公里");
    EXPECT_EQ(first->timeLabel()->text(), "2024-04-06 06:30");
    EXPECT_EQ(first->addressLabel()->text(), "深圳市南山区深圳湾公园日出剧场");
    // meterLbael stays empty in the list rows.
    EXPECT_TRUE(first->meterLbael()->text().isEmpty());
    const std::pair<QLabel *, int> fonts[] = {{first->assembleNameLabel(), 17},
                                              {first->timeLabel(), 15},
                                              {first->addressLabel(), 15},
                                              {first->meterLbael(), 14}};
    for (const auto &[label, size] : fonts)
        EXPECT_EQ(label->font().pixelSize(), size) << label->objectName().toStdString();
    EXPECT_TRUE(first->addressLabel()->isVisible());

    AssembleTableViewCell *last = cell(list, 10);
    EXPECT_EQ(last->height(), 51);
    // Ten rows of 65 put the last row at y 650.
    EXPECT_EQ(last->y(), 10 * 65);
    // The see-more row hides the order labels and shows the label tagged 1000 instead.
    EXPECT_FALSE(last->assembleNameLabel()->isVisible());
    auto *seeMore = qobject_cast<QLabel *>(platform::viewWithTag(last, 1000));
    ASSERT_TRUE(seeMore);
    EXPECT_EQ(seeMore->text(), "查看更多");
    EXPECT_EQ(seeMore->font().pixelSize(), 16);
    saveScreenshot(window.get(), "gathering_order_list");

    tapRow(list, 10);
    // The next page brings the row count from 11 to 15.
    ASSERT_TRUE(waitUntil([&] { return list->count() == 15; }));
    EXPECT_EQ(cell(list, 13)->assembleNameLabel()->text(), "蛇口港晨跑看日出");
    // Scrolled to the end, the footer asks for the page after: there is none, and the rows stay.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Reaching the scroll maximum starts the footer's load-more at once, checked before it ends.
    ASSERT_TRUE(list->refreshList()->isLoadingMore());
    ASSERT_TRUE(waitUntil([&] { return !list->refreshList()->isLoadingMore(); }));
    EXPECT_EQ(list->count(), 15);
    saveScreenshot(window.get(), "gathering_order_list_more");

    tap(screen->findChild<platform::ImageButton *>("backBtn"));
    EXPECT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);
}

// An order row keeps its texts inside the card of its picture, the title with the time on one line above the
// rule and the address under it, and the card carries no badge: the list has no figure to put in one.
TEST_F(GatheringListAndMapTest, AnOrderRowKeepsItsTextsInsideItsCard)
{
    auto *screen = open<AssembleListViewController>(GatheringOrderList());
    ASSERT_TRUE(screen);
    platform::RowList *list = screen->tableView();
    ASSERT_TRUE(waitUntil([&] { return list->count() == 11; }));
    AssembleTableViewCell *row = cell(list, 0);
    ASSERT_TRUE(waitUntil([&] { return !row->addressLabel()->text().isEmpty(); }));

    const QRect card = row->cardRect();
    // Each label must sit inside the card and be at least as wide as its text needs, so no text is
    // clipped.
    for (QLabel *label :
         {row->assembleNameLabel(), row->timeLabel(), row->addressLabel(), row->meterLbael()}) {
        EXPECT_TRUE(card.contains(label->geometry())) << label->objectName().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
    EXPECT_FALSE(row->assembleNameLabel()->geometry().intersects(row->timeLabel()->geometry()));
    EXPECT_FALSE(row->addressLabel()->geometry().intersects(row->meterLbael()->geometry()));
    EXPECT_LT(row->timeLabel()->geometry().bottom(), row->addressLabel()->geometry().top());
    const QColor badgeOrange(0xff, 0x7a, 0x1a);
    // Any pixel of the badge's colour in the row would mean a badge was drawn.
    EXPECT_EQ(pixelsOfColour(row, badgeOrange), 0);
}

// The map shows a purple pin per order of the box with its title in the callout, the player's position, the
// compass and the scale bar where they belong; the refresh button turns and its reload replaces the pins.
TEST_F(GatheringListAndMapTest, TheMapPinsTheOrders)
{
    auto *screen = open<AssembleMapViewController>(GatheringOrderMap());
    ASSERT_TRUE(screen);
    platform::MapView *map = screen->mapView();
    // A position fix for the player; the ten pins come from the routes' orders.
    services.positions()->deliver(22.5416, 113.9436, 8);
    ASSERT_TRUE(waitUntil([&] { return map->annotations().size() == 10; }));
    // The map opens at zoom 14.5 and allows no further out than 14.
    EXPECT_EQ(map->zoomLevel(), 14.5);
    EXPECT_EQ(map->minZoomLevel(), 14);
    EXPECT_TRUE(map->showsUserLocation());
    EXPECT_TRUE(map->userLocation());
    EXPECT_EQ(map->compassPosition(), QPointF(180, 200));
    EXPECT_TRUE(map->showsScaleBar());
    EXPECT_EQ(map->scaleBarPosition(), QPointF(10, map->height() - 40));
    // The map centres on the last order's coordinate.
    const Coordinate lastOrder{22.5417, 113.9436};
    EXPECT_NEAR(map->centerCoordinate().latitude, lastOrder.latitude, 1e-7);
    EXPECT_NEAR(map->centerCoordinate().longitude, lastOrder.longitude, 1e-7);

    const std::vector<std::shared_ptr<platform::MapAnnotation>> pins = map->annotations();
    EXPECT_EQ(pins.front()->title(),
              "标题为:周六早晨深圳湾10公里 纬度:22.5183 经度:113.9446 IIDD:501 集结令时间:2024-04-06 06:30");
    // The view of the last pin: reused under myAnnotation, purple, with an image and a callout.
    platform::MapAnnotationView *view = map->viewForAnnotation(pins.back().get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->reuseIdentifier(), "myAnnotation");
    EXPECT_EQ(view->pinColor(), platform::MapPinColor::Purple);
    EXPECT_FALSE(view->image().isNull());
    EXPECT_TRUE(view->canShowCallout());
    // Selecting the pin opens its callout for the screenshot.
    map->selectAnnotation(pins.back().get());
    saveScreenshot(window.get(), "gathering_order_map");

    tap(screen->findChild<platform::ImageButton *>("zoomInMapBtn"));
    // Each zoom button step is 1: 14.5 becomes 15.5, and two steps out would give 13.5 but stop at
    // the minimum 14.
    EXPECT_EQ(map->zoomLevel(), 15.5);
    tap(screen->findChild<platform::ImageButton *>("zoomOutMapBtn"));
    tap(screen->findChild<platform::ImageButton *>("zoomOutMapBtn"));
    EXPECT_EQ(map->zoomLevel(), 14) << "no further out than the smallest zoom";
    // The map is moved away so the locate button can be seen to bring it back to the last order.
    map->setCenterCoordinate({22.60, 114.10});
    tap(screen->findChild<platform::ImageButton *>("locationCoordinateBtn"));
    EXPECT_NEAR(map->centerCoordinate().longitude, lastOrder.longitude, 1e-7);

    tap(screen->findChild<platform::ImageButton *>("refreshBtn"));
    EXPECT_TRUE(platform::Animations::isAnimating(screen->findChild<platform::ImageView *>("refreshImage")));
    tap(screen->findChild<platform::ImageButton *>("refreshBtn"));
    // The first tap starts the refresh image turning; a different first annotation object shows
    // the second tap's reload rebuilt the pins.
    ASSERT_TRUE(waitUntil([&] { return map->annotations().front() != pins.front(); }));
    EXPECT_EQ(map->annotations().size(), 10) << "replaced, not doubled";
    EXPECT_EQ(map->annotations().front()->title(), pins.front()->title());
    EXPECT_TRUE(map->userLocation()) << "the player's position stays";

    // Back pops the map, leaving only the root screen.
    tap(screen->findChild<platform::ImageButton *>("backBtn"));
    EXPECT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
