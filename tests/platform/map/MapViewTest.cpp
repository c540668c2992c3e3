/*
 * Drives MapView with synthetic touches and wheel events and with direct calls, then checks the
 * MapObserverRecorder log and offscreen-painted frames. The fixture gives each test a 375 × 667
 * map at zoom 17, centred on kBase and observed by the recorder, so kBase starts at the view's
 * middle (187.5, 333.5). The helpers build taps from a press and a release, and drags from a
 * press, five moves and a release; frame() renders one frame into an image. The tests cover
 * selection and callouts, hit testing, view reuse, annotation and map drags, tracking, zoom
 * limits, fitting coordinates, animation, the scale bar and line and background drawing.
 */
#include "platform/map/MapView.h"

#include "MapObserverRecorder.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapCircle.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapPolyline.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::MapAnnotation;
using platform::MapAnnotationView;
using platform::MapDragState;
using platform::MapGeometry;
using platform::MapTrackingMode;
using platform::MapView;
using Kind = MapObserverRecorder::Kind;

namespace {

// This is the centre every test starts from.
constexpr Coordinate kBase{22.5430, 113.9523};
// Where a tap lands on a pin: the middle of its head, above the tip that marks the coordinate.
constexpr QPointF kPinHead(0, -27);

// Offsets are in degrees of latitude and longitude.
Coordinate offset(Coordinate from, double north, double east)
{
    return {from.latitude + north, from.longitude + east};
}

// Gives GeographicLib's WGS84 distance, the ground truth for pixel-scale checks.
double metresBetween(Coordinate a, Coordinate b)
{
    return MapGeometry::metresBetweenCoordinates(a, b);
}

// A square filled with one colour; as an annotation image it gives a hit area of exactly side ×
// side pixels.
QPixmap squareImage(int side, QColor color)
{
    QPixmap image(side, side);
    image.fill(color);
    return image;
}

class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map.resize(375, 667);
        map.setCenterCoordinate(kBase);
        map.setZoomLevel(17);
        map.setObserver(&recorder);
    }

    // Each touch is a single point sent through the support helper.
    void mouse(QEvent::Type type, QPointF point) { sendTouch(&map, type, point); }
    void tap(QPointF point)
    {
        mouse(QEvent::MouseButtonPress, point);
        mouse(QEvent::MouseButtonRelease, point);
    }
    // The five moves go in fifths, so a drag by (80, 40) passes (16, 8), (32, 16) and so on, and
    // the last move lands exactly on `to` before the release.
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 5; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 5.0);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // 240 is two standard 120-unit notches; at zoom 17 it brings the map to 18 in the wheel test.
    void wheel(QPointF point, int angle)
    {
        QWheelEvent event(point, map.mapToGlobal(point), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&map, &event);
    }
    // The shared_ptr is returned so the test can keep the annotation and compare it with logged
    // pointers.
    std::shared_ptr<MapAnnotation> annotate(Coordinate where, const QString &title = {})
    {
        auto annotation = std::make_shared<MapAnnotation>(where, title);
        map.addAnnotation(annotation);
        return annotation;
    }
    // Renders through paintFrame into an image the size of the view, so tests can compare pixels
    // without a window.
    QImage frame()
    {
        QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        map.paintFrame(painter);
        return image;
    }

    MapView map;
    MapObserverRecorder recorder;
};

TEST_F(MapViewTest, TapOnAnAnnotationSelectsItShowsItsCalloutAndTheCalloutIsTappable)
{
    const auto pin = annotate(offset(kBase, 0.0003, 0), "第1个点");
    pin->setSubtitle("删除此点标");
    // The default pin's tip marks its coordinate.
    const QPointF tip = map.pointForCoordinate(pin->coordinate());

    tap(tip + kPinHead);
    ASSERT_EQ(recorder.eventsOf(Kind::Select).size(), 1u);
    EXPECT_EQ(recorder.events.back().annotation, pin.get());
    EXPECT_EQ(map.selectedAnnotation(), pin.get());
    const QRectF callout = map.calloutFrame();
    ASSERT_FALSE(callout.isEmpty());
    // The callout's bottom must be above the centre of the pin's head.
    EXPECT_LT(callout.bottom(), tip.y() + kPinHead.y()) << "the callout sits above the pin";
    EXPECT_NEAR(callout.center().x(), tip.x(), 1);

    // A tap in the callout's middle must go to the callout, not to the ground beneath it.
    tap(callout.center());
    ASSERT_EQ(recorder.eventsOf(Kind::CalloutTap).size(), 1u);
    EXPECT_EQ(recorder.events.back().annotation, pin.get());
    EXPECT_TRUE(recorder.eventsOf(Kind::TapEmpty).empty());
}

TEST_F(MapViewTest, TapBesideAnAnnotationReportsTheGroundUnderTheFinger)
{
    const auto pin = annotate(kBase, "宝藏点");
    map.selectAnnotation(pin.get());
    const QPointF tip = map.pointForCoordinate(kBase);

    // The selected pin stays in place, and the tap falls 60 px east of it, clear of the pin.
    tap(tip + QPointF(60, 0));
    ASSERT_EQ(recorder.eventsOf(Kind::TapEmpty).size(), 1u);
    const Coordinate tapped = recorder.events.back().coordinate;
    // 60 px east of the pin's tip: east of it by the map's scale (its sphere is within 0.5 % of the ground).
    EXPECT_NEAR(tapped.latitude, kBase.latitude, 1e-7);
    EXPECT_GT(tapped.longitude, kBase.longitude);
    // metresPerPixel turns the 60 px into ground metres; with 0.5 % tolerance for the sphere.
    const double expectedMetres = 60 * map.camera().metresPerPixel();
    EXPECT_NEAR(metresBetween(tapped, kBase), expectedMetres, expectedMetres * 0.005);
    // The tap on empty ground must also clear the previous selection.
    EXPECT_EQ(recorder.eventsOf(Kind::Deselect).size(), 1u) << "a tap elsewhere closes the callout";
    EXPECT_EQ(map.selectedAnnotation(), nullptr);
    EXPECT_TRUE(map.calloutFrame().isEmpty());
}

TEST_F(MapViewTest, HitTestingFollowsTheViewsImageOffsetHiddenStateAndMoves)
{
    recorder.makeView = [](MapView *, MapAnnotation *) {
        auto view = std::make_unique<MapAnnotationView>("item");
        view->setImage(squareImage(30, Qt::yellow));
        return view;
    };
    const auto item = annotate(kBase, "金币道具");
    const QPointF centre = map.pointForCoordinate(kBase);
    // An image is centred on its coordinate: 15 px either side.
    tap(centre + QPointF(13, -13));
    EXPECT_EQ(map.selectedAnnotation(), item.get());
    tap(centre + QPointF(17, 0));
    EXPECT_EQ(map.selectedAnnotation(), nullptr);
    EXPECT_EQ(recorder.eventsOf(Kind::TapEmpty).size(), 1u);

    // The image moves 20 px up and now spans y −35 to −5 from the coordinate, so +10 misses and
    // −30 hits.
    map.viewForAnnotation(item.get())->setCenterOffset(QPointF(0, -20));
    tap(centre + QPointF(0, 10));
    EXPECT_EQ(map.selectedAnnotation(), nullptr) << "the offset moved the image up";
    tap(centre + QPointF(0, -30));
    EXPECT_EQ(map.selectedAnnotation(), item.get());

    map.deselectAnnotation();
    // Moving the annotation's coordinate must move its hit area with no re-adding.
    item->setCoordinate(offset(kBase, 0, 0.0005));
    const QPointF moved = map.pointForCoordinate(item->coordinate());
    tap(moved + QPointF(0, -20));
    EXPECT_EQ(map.selectedAnnotation(), item.get()) << "moving the annotation moves what a tap finds";

    map.deselectAnnotation();
    // A hidden view stays registered but must be ignored by hit testing.
    map.viewForAnnotation(item.get())->setHidden(true);
    tap(moved + QPointF(0, -20));
    EXPECT_EQ(map.selectedAnnotation(), nullptr) << "a hidden view cannot be tapped";
}

TEST_F(MapViewTest, ViewsAreAskedForOnceAndReusedByIdentifier)
{
    // The dequeue returns a view queued when its annotation was removed, or nothing, in which case
    // a new one is made.
    recorder.makeView = [](MapView *map, MapAnnotation *) {
        auto view = map->dequeueReusableAnnotationView("下个跑点");
        if (!view)
            view = std::make_unique<MapAnnotationView>("下个跑点");
        view->setPinColor(platform::MapPinColor::Green);
        return view;
    };
    const auto first = annotate(kBase, "第1个点");
    frame();
    frame();
    // Two frames still lead to a single request: the view is kept per annotation.
    EXPECT_EQ(recorder.viewRequests, std::vector<MapAnnotation *>{first.get()});
    MapAnnotationView *firstView = map.viewForAnnotation(first.get());
    ASSERT_NE(firstView, nullptr);
    EXPECT_EQ(firstView->annotation(), first.get());

    // Removing queues first's view, and the next annotation's makeView dequeues it. The same
    // object is then rebound to second, and first no longer has a view.
    map.removeAllAnnotations();
    const auto second = annotate(offset(kBase, 0.001, 0), "第2个点");
    EXPECT_EQ(map.viewForAnnotation(second.get()), firstView) << "the removed view came back from the queue";
    EXPECT_EQ(firstView->annotation(), second.get());
    EXPECT_EQ(map.viewForAnnotation(first.get()), nullptr);

    // With no makeView the map supplies its default pin: no image, red, and able to show a
    // callout.
    recorder.makeView = nullptr;
    const auto plain = annotate(offset(kBase, -0.001, 0), "集结点");
    const MapAnnotationView *pin = map.viewForAnnotation(plain.get());
    EXPECT_TRUE(pin->image().isNull());
    EXPECT_EQ(pin->pinColor(), platform::MapPinColor::Red);
    EXPECT_TRUE(pin->canShowCallout()) << "the default pin shows its title";
}

TEST_F(MapViewTest, AnnotationsAreAddedOnceAndRemovedOneByOneOrTogether)
{
    const auto a = annotate(kBase, "a");
    // Adding a again changes nothing.
    map.addAnnotation(a);
    const auto b = std::make_shared<MapAnnotation>(offset(kBase, 0.001, 0), "b");
    const auto c = std::make_shared<MapAnnotation>(offset(kBase, 0.002, 0), "c");
    // b given twice is also kept once, and the order stays first-added: a, b, c.
    map.addAnnotations({b, c, b});
    EXPECT_EQ(map.annotations(), (std::vector<std::shared_ptr<MapAnnotation>>{a, b, c}));
    map.removeAnnotation(b.get());
    EXPECT_EQ(map.annotations(), (std::vector<std::shared_ptr<MapAnnotation>>{a, c}));
    // Passing the map's own list removes everything in it.
    map.removeAnnotations(map.annotations());
    EXPECT_TRUE(map.annotations().empty());
}

TEST_F(MapViewTest, TheUsersPositionIsNeverAnAnnotation)
{
    // The user's position is kept apart from the annotations: it is not listed, it survives
    // removeAllAnnotations, and a tap on it is an empty tap.
    map.setShowsUserLocation(true);
    map.setUserLocation(kBase, 25);
    EXPECT_TRUE(map.annotations().empty());
    annotate(offset(kBase, 0.001, 0), "宝藏点");
    annotate(offset(kBase, -0.001, 0), "生命道具");
    EXPECT_EQ(map.annotations().size(), 2u);

    map.removeAllAnnotations();
    EXPECT_TRUE(map.annotations().empty());
    ASSERT_TRUE(map.userLocation().has_value());
    EXPECT_EQ(*map.userLocation(), kBase);
    EXPECT_EQ(map.userLocationAccuracy(), 25);

    tap(map.pointForCoordinate(kBase));
    EXPECT_TRUE(recorder.eventsOf(Kind::Select).empty());
    EXPECT_EQ(recorder.eventsOf(Kind::TapEmpty).size(), 1u);
}

TEST_F(MapViewTest, DraggingReportsItsStatesInOrderAndMovesTheAnnotation)
{
    recorder.makeView = [](MapView *, MapAnnotation *) {
        auto view = std::make_unique<MapAnnotationView>();
        view->setDraggable(true);
        return view;
    };
    const auto point = annotate(kBase, "删除此点标");
    const Coordinate centreBefore = map.centerCoordinate();
    const QPointF tip = map.pointForCoordinate(kBase);

    // The drag starts on the head of a draggable view, so it moves the annotation instead of
    // panning.
    drag(tip + kPinHead, tip + kPinHead + QPointF(80, 40));
    // Each pair is (new, old). The five moves produce only one Dragging report.
    const std::vector<std::pair<MapDragState, MapDragState>> expected{
        {MapDragState::Starting, MapDragState::None},
        {MapDragState::Dragging, MapDragState::Starting},
        {MapDragState::Ending, MapDragState::Dragging},
        {MapDragState::None, MapDragState::Ending}};
    EXPECT_EQ(recorder.dragStates(), expected);
    const QPointF movedTip = map.pointForCoordinate(point->coordinate());
    // The tip follows the finger exactly: 80 px right and 40 px down, within 0.01 px.
    EXPECT_NEAR(movedTip.x(), tip.x() + 80, 0.01);
    EXPECT_NEAR(movedTip.y(), tip.y() + 40, 0.01);
    // Index 2 is Ending; 0 is Starting and 1 is Dragging.
    EXPECT_EQ(recorder.eventsOf(Kind::DragState)[2].coordinate, point->coordinate())
        << "at Ending the annotation already stands at its new place";
    EXPECT_EQ(map.centerCoordinate(), centreBefore) << "dragging a marker does not pan";
    EXPECT_TRUE(recorder.eventsOf(Kind::TapEmpty).empty());
    EXPECT_EQ(map.viewForAnnotation(point.get())->dragState(), MapDragState::None);
}

TEST_F(MapViewTest, ADragCalledOffPutsTheAnnotationBack)
{
    recorder.makeView = [](MapView *, MapAnnotation *) {
        auto view = std::make_unique<MapAnnotationView>();
        view->setDraggable(true);
        return view;
    };
    const auto point = annotate(kBase);
    const QPointF head = map.pointForCoordinate(kBase) + kPinHead;
    // The press and one move put the drag into Dragging and move the annotation 30 px.
    mouse(QEvent::MouseButtonPress, head);
    mouse(QEvent::MouseMove, head + QPointF(30, 0));
    EXPECT_NE(point->coordinate(), kBase);

    // Leaving the screen calls the drag off and puts the annotation back at once, before any
    // release.
    map.viewWillDisappear();
    EXPECT_EQ(point->coordinate(), kBase);
    // The release only finishes the cancel: Canceling, then None.
    mouse(QEvent::MouseButtonRelease, head + QPointF(30, 0));
    const std::vector<std::pair<MapDragState, MapDragState>> expected{
        {MapDragState::Starting, MapDragState::None},
        {MapDragState::Dragging, MapDragState::Starting},
        {MapDragState::Canceling, MapDragState::Dragging},
        {MapDragState::None, MapDragState::Canceling}};
    EXPECT_EQ(recorder.dragStates(), expected);
}

TEST_F(MapViewTest, TheObserverMayRedrawEverythingWhenADragEnds)
{
    // The route editor removes every annotation and adds new ones when a drag ends.
    recorder.makeView = [](MapView *, MapAnnotation *) {
        auto view = std::make_unique<MapAnnotationView>("下个跑点");
        view->setDraggable(true);
        return view;
    };
    std::shared_ptr<MapAnnotation> redrawn;
    // At Ending the observer swaps every annotation for a fresh one, inside the map's own drag
    // callback.
    recorder.onDragState = [&](MapView *map, MapDragState state) {
        if (state != MapDragState::Ending)
            return;
        map->removeAllAnnotations();
        redrawn = std::make_shared<MapAnnotation>(kBase, "删除此点标");
        map->addAnnotation(redrawn);
    };
    annotate(kBase);
    const QPointF head = map.pointForCoordinate(kBase) + kPinHead;
    drag(head, head + QPointF(50, 0));

    const auto states = recorder.dragStates();
    // The removed view gets no final None, so only three states are logged.
    ASSERT_EQ(states.size(), 3u) << "nothing is reported for a view that left the map";
    EXPECT_EQ(states.back().first, MapDragState::Ending);
    EXPECT_EQ(map.annotations(), std::vector<std::shared_ptr<MapAnnotation>>{redrawn});
    frame();
    // After a frame the replacement's view starts in None, not in the old drag's state.
    EXPECT_EQ(map.viewForAnnotation(redrawn.get())->dragState(), MapDragState::None);
}

TEST_F(MapViewTest, DraggingTheMapPansItAndLeavesFollowTracking)
{
    // kBase starts at the view's middle; with follow tracking on, a pan must switch tracking off.
    const auto item = annotate(kBase, "分数道具"); // not draggable: a drag starting on it pans
    map.setUserLocation(kBase, 10);
    map.setTrackingMode(MapTrackingMode::Follow);
    const QPointF start = map.pointForCoordinate(kBase) + kPinHead;

    drag(start, start + QPointF(-100, 50));
    // The pan moves the ground with the finger: (187.5, 333.5) + (−100, 50).
    EXPECT_NEAR(map.pointForCoordinate(kBase).x(), 187.5 - 100, 0.01);
    EXPECT_NEAR(map.pointForCoordinate(kBase).y(), 333.5 + 50, 0.01);
    EXPECT_EQ(map.trackingMode(), MapTrackingMode::None);
    // The drop to None is reported exactly once.
    ASSERT_EQ(recorder.eventsOf(Kind::TrackingMode).size(), 1u);
    EXPECT_EQ(recorder.eventsOf(Kind::TrackingMode)[0].trackingMode, MapTrackingMode::None);
    EXPECT_FALSE(recorder.eventsOf(Kind::RegionChange).empty());
    EXPECT_TRUE(recorder.dragStates().empty());
    EXPECT_TRUE(recorder.eventsOf(Kind::Select).empty());

    // With scrolling off the same gesture neither moves the map nor counts as a tap.
    map.setScrollEnabled(false);
    const Coordinate centre = map.centerCoordinate();
    drag({100, 100}, {200, 300});
    EXPECT_EQ(map.centerCoordinate(), centre);
    EXPECT_EQ(recorder.eventsOf(Kind::TapEmpty).size(), 0u) << "a drag is never a tap";
}

TEST_F(MapViewTest, FollowTrackingKeepsThePositionCentredAndTurnsWithTheHeading)
{
    map.setTrackingMode(MapTrackingMode::Follow);
    const Coordinate next = offset(kBase, 0.0004, 0.0002);
    map.setUserLocation(next, 8);
    // Follow recentres the map on each new user location.
    EXPECT_NEAR(map.centerCoordinate().latitude, next.latitude, 1e-9);
    EXPECT_NEAR(map.centerCoordinate().longitude, next.longitude, 1e-9);
    map.setHeading(120);
    EXPECT_EQ(map.rotation(), 0) << "plain following keeps north up";

    map.setTrackingMode(MapTrackingMode::FollowWithHeading);
    EXPECT_EQ(map.rotation(), 120);
    map.setHeading(-30);
    // FollowWithHeading turns the map to the heading, normalised into [0, 360): −30 + 360 = 330.
    EXPECT_EQ(map.rotation(), 330);

    map.setTrackingMode(MapTrackingMode::None);
    map.setUserLocation(kBase, 8);
    // Once tracking is None, location updates no longer move the map.
    EXPECT_NEAR(map.centerCoordinate().latitude, next.latitude, 1e-9) << "no tracking: the map stays";
}

TEST_F(MapViewTest, ZoomStaysWithinItsLimits)
{
    map.setMinZoomLevel(12);
    map.setMaxZoomLevel(19);
    struct Case
    {
        double set;
        double expected;
    };
    // Values outside [12, 19] are clamped (5 → 12, 25 → 19), and values inside are kept as given.
    for (const Case &c : {Case{5, 12}, Case{14.5, 14.5}, Case{19, 19}, Case{25, 19}, Case{12, 12}}) {
        map.setZoomLevel(c.set);
        EXPECT_EQ(map.zoomLevel(), c.expected) << c.set;
    }
    map.setZoomLevel(18.5);
    // zoomIn from 18.5 is clamped to 19 rather than reaching 19.5; zoomOut from 19 gives 18, a
    // step of 1.
    map.zoomIn();
    EXPECT_EQ(map.zoomLevel(), 19);
    map.zoomIn();
    EXPECT_EQ(map.zoomLevel(), 19);
    map.zoomOut();
    EXPECT_EQ(map.zoomLevel(), 18);

    map.setMinZoomLevel(18.5);
    EXPECT_EQ(map.zoomLevel(), 18.5) << "a raised minimum lifts the current zoom";
    map.setMinZoomLevel(12);
    map.setZoomLevel(13);
    // From 13 the first zoomOut gives 12, and the second is held at the minimum.
    map.zoomOut();
    map.zoomOut();
    EXPECT_EQ(map.zoomLevel(), 12);
}

// Every coordinate lands inside the padded room, and one side of the box spans it nearly whole (the closest
// zoom that fits); a turned map measures in its own directions.
TEST_F(MapViewTest, ShowingCoordinatesFitsThemInsideThePadding)
{
    // The margins are left 20, top 160, right 70 and bottom 80, so the room is 285 × 427 from (20,
    // 160), centred at (162.5, 373.5).
    const QMarginsF padding(20, 160, 70, 80);
    const QRectF room = QRectF(0, 0, 375, 667).marginsRemoved(padding);
    struct Case
    {
        const char *name;
        std::vector<Coordinate> coordinates;
        double rotation;
    };
    const Case cases[] = {
        {"a tall route", {offset(kBase, -0.004, 0), offset(kBase, 0.003, 0.001), kBase}, 0},
        {"a wide route, far from the view", {offset(kBase, 0.5, 0.3), offset(kBase, 0.5, 0.31)}, 0},
        {"a route on a turned map", {kBase, offset(kBase, 0.002, 0.004), offset(kBase, -0.001, 0.002)}, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        map.setRotation(c.rotation);
        // The third argument is the closest zoom allowed.
        map.showCoordinates(c.coordinates, padding, 19);
        QPolygonF shown;
        for (const Coordinate &coordinate : c.coordinates) {
            shown.append(map.pointForCoordinate(coordinate));
            // Half a pixel of slack absorbs rounding at the room's edges.
            EXPECT_TRUE(room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.last()))
                << shown.last().x() << "," << shown.last().y();
        }
        const QRectF box = shown.boundingRect();
        EXPECT_TRUE(std::abs(box.width() - room.width()) < 1 || std::abs(box.height() - room.height()) < 1)
            << box.width() << " x " << box.height();
        EXPECT_NEAR(box.center().x(), room.center().x(), 0.5);
        EXPECT_NEAR(box.center().y(), room.center().y(), 0.5);
    }
    map.setRotation(0);

    // A lone place, or places closer together than the closest zoom shows, are shown at that zoom.
    map.showCoordinates({offset(kBase, 0.01, 0)}, padding, 18);
    EXPECT_EQ(map.zoomLevel(), 18);
    EXPECT_NEAR(map.pointForCoordinate(offset(kBase, 0.01, 0)).y(), room.center().y(), 0.5);
    map.showCoordinates({kBase, offset(kBase, 0.00001, 0)}, padding, 18);
    EXPECT_EQ(map.zoomLevel(), 18);

    // Nothing valid to show: the camera stays.
    const platform::MapCamera before = map.camera();
    map.showCoordinates({}, padding, 18);
    // Latitude 200 and longitude 500 are out of range and are refused like an empty list.
    map.showCoordinates({Coordinate{200, 500}}, padding, 18);
    EXPECT_EQ(map.camera(), before);
}

TEST_F(MapViewTest, WheelZoomKeepsTheGroundUnderTheCursorAndObeysTheSwitch)
{
    const QPointF cursor(300, 120);
    // The ground under the cursor is recorded before zooming, so its drift can be measured.
    const Coordinate under = map.coordinateForPoint(cursor);
    wheel(cursor, 240);
    EXPECT_EQ(map.zoomLevel(), 18);
    const QPointF after = map.pointForCoordinate(under);
    // The wheel zoom is anchored at the cursor, so that ground returns to (300, 120) to 1e-6 px.
    EXPECT_NEAR(after.x(), cursor.x(), 1e-6);
    EXPECT_NEAR(after.y(), cursor.y(), 1e-6);

    map.setZoomEnabled(false);
    // With zooming disabled the same wheel leaves zoom 18.
    wheel(cursor, 240);
    EXPECT_EQ(map.zoomLevel(), 18);
}

TEST_F(MapViewTest, AnimatedCentringArrivesAndReportsOnce)
{
    const Coordinate target = offset(kBase, 0.002, -0.003);
    map.setCenterCoordinate(target, true);
    // Right after the call the centre has not yet reached the target; the move is in progress.
    EXPECT_NE(map.centerCoordinate(), target);
    // waitUntil keeps polling until the region-change report arrives.
    EXPECT_TRUE(waitUntil([&] { return !recorder.eventsOf(Kind::RegionChange).empty(); }));
    EXPECT_NEAR(map.centerCoordinate().latitude, target.latitude, 1e-9);
    EXPECT_NEAR(map.centerCoordinate().longitude, target.longitude, 1e-9);
    const auto changes = recorder.eventsOf(Kind::RegionChange);
    // The animation reports once and only at its end, with animated true.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].animated);
}

TEST_F(MapViewTest, ScaleBarStandsForARoundLengthThatFits)
{
    for (double zoom : {12.0, 14.5, 17.0, 19.0, 20.0}) {
        map.setZoomLevel(zoom);
        const double metres = map.scaleBarMetres();
        // This converts the bar's metres to its length on screen at this zoom.
        const double pixels = metres / map.camera().metresPerPixel();
        EXPECT_LE(pixels, 100) << zoom;
        EXPECT_GE(pixels, 40) << zoom;
        // The mantissa is the leading digit: for 200 m, log10 = 2.30, floor 2, 200 / 100 = 2; only
        // 1, 2 and 5 pass.
        const double mantissa = metres / std::pow(10.0, std::floor(std::log10(metres)));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                    std::abs(mantissa - 5) < 1e-9)
            << metres;
    }
}

TEST_F(MapViewTest, TheScaleBarsLabelFollowsTheZoom)
{
    map.setShowsScaleBar(true);
    map.setScaleBarPosition({10, 600});
    // This first paint at zoom 17 would leave a stale label if the map did not redraw it after a
    // zoom change.
    frame();
    for (double zoom : {15.0, 19.0}) {
        map.setZoomLevel(zoom);
        // A fresh map painted once at the target zoom is the reference; it can carry nothing over
        // from another zoom.
        MapView fresh;
        fresh.resize(map.size());
        fresh.setCenterCoordinate(map.centerCoordinate());
        fresh.setZoomLevel(zoom);
        fresh.setShowsScaleBar(true);
        fresh.setScaleBarPosition({10, 600});
        QImage expected(map.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&expected);
        fresh.paintFrame(painter);
        painter.end();
        EXPECT_EQ(frame(), expected) << zoom;
    }
}

// A line reaching far out of the view is stroked only up to the view's edge; what shows must be the same
// as the whole line drawn, also where a line leaves the view and comes back.
TEST_F(MapViewTest, LinesReachingOutOfTheViewLookAsIfDrawnWhole)
{
    recorder.makeStyle = [](const platform::MapOverlay &) {
        platform::MapOverlayStyle style;
        style.strokeColor = Qt::red;
        style.lineWidth = 3;
        return style;
    };
    // The compass is hidden, so only the map and the line make up the frames.
    map.setShowsCompass(false);
    const QImage empty = frame();
    // The points are view pixels far beyond 375 × 667, turned into coordinates so the line's
    // screen path is known. The third line leaves past the top at y −900 and comes back.
    const QList<QList<QPointF>> lines{
        {{100, 300}, {9000, -4000}},
        {{-3000, 5000}, {200, 200}, {8000, 9000}},
        {{50, 100}, {60, -900}, {300, 120}},
    };
    for (const QList<QPointF> &points : lines) {
        std::vector<Coordinate> coordinates;
        for (const QPointF &point : points)
            coordinates.push_back(map.coordinateForPoint(point));
        auto line = std::make_shared<platform::MapPolyline>(coordinates);
        map.addOverlay(line);
        const QImage drawn = frame();
        map.removeOverlay(line.get());

        QImage whole = empty;
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        // A thin opaque line is drawn leg by leg with square ends.
        painter.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::SquareCap));
        for (size_t i = 1; i < coordinates.size(); ++i)
            painter.drawLine(map.pointForCoordinate(coordinates[i - 1]),
                             map.pointForCoordinate(coordinates[i]));
        painter.end();
        // A pixel counts as differing when its R, G and B differences add up to more than 24, so
        // antialiasing noise passes.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor a = drawn.pixelColor(x, y);
                const QColor b = whole.pixelColor(x, y);
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                 std::abs(a.blue() - b.blue()) >
                             24;
            }
        }
        // The frame must also differ from the empty one, so at least some of the line shows.
        EXPECT_NE(drawn, empty) << points.first().x();
        EXPECT_EQ(differing, 0) << points.first().x();
    }
}

TEST_F(MapViewTest, TheBackgroundMovesWithTheMap)
{
    map.setShowsCompass(false);
    const QImage before = frame();
    // Pan by 7 px: the grid under a fixed row must shift by exactly that.
    map.setCenterCoordinate(map.coordinateForPoint(QPointF(187.5 + 7, 333.5)));
    const QImage after = frame();
    EXPECT_NE(before, after);
    const int row = 200;
    int differing = 0;
    // Row 200 is compared over every x that stays inside the image after the 7-px shift.
    for (int x = 0; x + 7 < before.width(); ++x)
        differing += before.pixel(x + 7, row) != after.pixel(x, row);
    EXPECT_EQ(differing, 0);
}

TEST_F(MapViewTest, OverlaysAreStyledOnceByTheObserverAndRemovable)
{
    int styleRequests = 0;
    recorder.makeStyle = [&](const platform::MapOverlay &) {
        ++styleRequests;
        platform::MapOverlayStyle style;
        style.strokeColor = Qt::red;
        style.lineWidth = 6;
        return style;
    };
    auto line = std::make_shared<platform::MapPolyline>(
        std::vector<Coordinate>{map.coordinateForPoint({20, 300}), map.coordinateForPoint({350, 300})});
    auto ring = std::make_shared<platform::MapCircle>(kBase, 100);
    // line is given twice but kept once, so two overlays remain.
    map.addOverlays({line, ring, line});
    EXPECT_EQ(map.overlays().size(), 2u);
    const QImage drawn = frame();
    frame();
    // The two frames bring only two style requests, one per overlay: styles are kept.
    EXPECT_EQ(styleRequests, 2);
    // The line runs along row 300 from x 20 to 350, and its 6-px red stroke covers (60, 300)
    // fully.
    EXPECT_EQ(QColor(drawn.pixel(60, 300)), QColor(Qt::red)) << "a level line is drawn across the view";

    map.removeOverlay(line.get());
    EXPECT_EQ(map.overlays(), std::vector<std::shared_ptr<platform::MapOverlay>>{ring});
    // With the line removed that pixel is no longer red.
    EXPECT_NE(QColor(frame().pixel(60, 300)), QColor(Qt::red));
    map.removeAllOverlays();
    EXPECT_TRUE(map.overlays().empty());
}

} // namespace
