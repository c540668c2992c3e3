#include "games/CreateRouteViewController.h"

#include "GamesScreenFixture.h"
#include "model/RouteEditorSetup.h"
#include "platform/location/LocationService.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapCircle.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "support/Screenshot.h"
#include "support/TestPaths.h"
#include "support/Touch.h"
#include "util/GameUtil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <cmath>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::MapView;

namespace {

// Beside the sample lap, in the Shenzhen package.
constexpr Coordinate start{22.5468, 113.9440};
// The map's zoom in these tests: six places 200 m apart fit on the screen.
constexpr double overviewZoom = 16;

// The place 200 m south of the one before, `index` times over from the start.
Coordinate southOfStart(int index)
{
    // index * 200 is computed as an int and then divided by 110750.0 to turn metres into degrees
    // of latitude. For example, index 3 gives 600 / 110750 ≈ 0.005418°, so the latitude is about
    // 22.54138 and the longitude stays the same.
    return {start.latitude - index * 200 / 110750.0, start.longitude};
}

// The first `count` places south of the start.
QList<Coordinate> southOfStartRoute(int count)
{
    // Index 0 is the start itself, so `count` places span (count − 1) × 200 m.
    QList<Coordinate> places;
    for (int index = 0; index < count; ++index)
        places.append(southOfStart(index));
    return places;
}

QImage pictureOf(const QPixmap &pixmap)
{
    // Both sides of each image check go through this one conversion, so a rendered flag and an
    // expected picture are compared in the same pixel format.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage numberedFlag(const QString &base, int number)
{
    // Builds the expected marker picture: the named base flag with the number drawn on it by the
    // same GameUtil::addText call, then converted the way pictureOf converts.
    return GameUtil::addText(ImageLibrary::named(base).toImage(), QString::number(number))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The app's storyboard over a fake server that holds no points for game 3001 unless a test gives it some,
// with the Shenzhen city package installed.
class CreateRouteViewControllerTest : public GamesScreenFixture
{
protected:
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        // These are the default replies. An empty point list opens the editor in editing, and
        // sending points succeeds.
        server.replyJson("GET", "/api/*/KX_Games/GetGamePointsByGameId", R"({"Success":1,"Data":[]})");
        server.replyJson("GET", "/api/*/KX_Games/AddGamePoints", R"({"Success":1})");
        const QString maps = services.dataFolder() + QStringLiteral("/maps");
        ASSERT_TRUE(QDir().mkpath(maps));
        // RUNQUEST_MAPS_DIR is pasted beside the file name as a string literal. QFile::copy fails
        // if the destination already exists.
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUNQUEST_MAPS_DIR "/440300.rqmap"), maps + "/440300.rqmap"));
        // The package is not listed as soon as it is copied. Waiting until the library holds a
        // package keeps the tests from running on a map without it.
        ASSERT_TRUE(waitUntil([&] { return !services->offlineMaps().library().packages().empty(); }));
    }

    // The server holds these places as game 3001's route, in order.
    void serveRoute(const QList<Coordinate> &places)
    {
        QJsonArray rows;
        for (const Coordinate &place : places)
            rows.append(
                QJsonObject{{"OrderId", rows.size()}, {"Lat", place.latitude}, {"Lng", place.longitude}});
        // This overrides the empty reply set in SetUp. It only takes effect if it comes before
        // openEditor issues the request.
        server.replyJson("GET", "/api/*/KX_Games/GetGamePointsByGameId",
                         QJsonObject{{"Success", 1}, {"Data", rows}});
    }

    // Opens the editor of game 3001 and waits for its points; the map shows the route's stretch.
    CreateRouteViewController *openEditor()
    {
        // The hub goes under the editor so the editor has a screen to return to, as
        // FinishingARouteOnDisplayGoesBack checks.
        pushHub();
        auto *editor = open<CreateRouteViewController>(RouteEditorSetup{.gameId = 3001});
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot be used in a
        // function that returns a value. A timeout is reported and the test goes on.
        EXPECT_TRUE(waitUntil([&] { return !editor->model().isLoading(); }));
        // Zoom and centre are set after loading, overriding wherever the editor put the map.
        // Centring on place 3 keeps places 0–5 on screen at this zoom.
        map(editor)->setZoomLevel(overviewZoom);
        map(editor)->setCenterCoordinate(southOfStart(3));
        return editor;
    }
    // Looks the map up by its object name. findChild returns null if no child of that name and
    // type exists.
    static MapView *map(CreateRouteViewController *editor) { return editor->findChild<MapView *>("mapView"); }
    template <typename T = QWidget> static T *child(CreateRouteViewController *editor, const char *name)
    {
        return editor->findChild<T *>(QLatin1String(name));
    }
    // A finger taps the map at `at`.
    static void tap(MapView *map, QPointF at)
    {
        // A press and a release at one point, with no move in between, unlike the drag in
        // CalloutDeletesAndTheLastFlagDrags.
        sendTouch(map, QEvent::MouseButtonPress, at);
        sendTouch(map, QEvent::MouseButtonRelease, at);
    }
    // The annotations on the map by the index they carry.
    static std::vector<std::shared_ptr<platform::MapAnnotation>> markers(MapView *map)
    {
        // Copies the list and sorts it by tag, ascending, so entry i carries tag i when the tags
        // run 0..n−1.
        auto annotations = map->annotations();
        std::sort(annotations.begin(), annotations.end(),
                  [](const auto &a, const auto &b) { return a->tag() < b->tag(); });
        return annotations;
    }
};

TEST_F(CreateRouteViewControllerTest, AnEmptyGameIdNeverMakesTheEditor)
{
    platform::Screen *hub = pushHub();
    // Both the storyboard and pushScreen refuse a setup with no game id by returning null, and the
    // hub stays on top.
    EXPECT_EQ(services->storyboard().instantiate(RouteEditorSetup::screenIdentifier, RouteEditorSetup{}),
              nullptr);
    EXPECT_EQ(hub->pushScreen(RouteEditorSetup{}), nullptr);
    EXPECT_EQ(top(), hub);
    // A setup with id 3001 does make the editor. The unique_ptr owns it because it is never
    // pushed.
    std::unique_ptr<platform::Screen> made(
        services->storyboard().instantiate(RouteEditorSetup::screenIdentifier, RouteEditorSetup{3001}));
    EXPECT_TRUE(qobject_cast<CreateRouteViewController *>(made.get()));
    // None of these steps sends a games request, not even the editor that was made.
    for (const QString &target : server.receivedTargets())
        EXPECT_FALSE(target.contains("KX_Games")) << target.toStdString();
}

TEST_F(CreateRouteViewControllerTest, TapsOnTheMapLayOutTheRouteWithNumberedFlags)
{
    CreateRouteViewController *editor = openEditor();
    MapView *mapView = map(editor);
    // With no points on the server the editor starts in editing: the edit button is hidden and the
    // confirm button shows the create image.
    EXPECT_FALSE(child(editor, "editButton")->isVisible());
    EXPECT_EQ(child<platform::ImageButton>(editor, "sureCreateButton")->backgroundImageName(),
              "sure_create.png");
    for (int index = 0; index < 6; ++index)
        tap(mapView, mapView->pointForCoordinate(southOfStart(index)));

    ASSERT_EQ(editor->model().route().count(), 6);
    const auto shown = markers(mapView);
    ASSERT_EQ(shown.size(), 6u);
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        platform::MapAnnotation *marker = shown[size_t(index)].get();
        EXPECT_EQ(marker->tag(), index);
        EXPECT_EQ(marker->title(), "删除此点标");
        // 5 / 110750 degrees is about 5 m on the same scale as southOfStart. This allows for
        // rounding through screen points.
        EXPECT_LT(std::abs(marker->coordinate().latitude - southOfStart(index).latitude), 5 / 110750.0);
        platform::MapAnnotationView *view = mapView->viewForAnnotation(marker);
        ASSERT_TRUE(view);
        // Flag numbers start at 1, while tags start at 0.
        EXPECT_EQ(pictureOf(view->image()), numberedFlag("next_flag.png", index + 1));
        // Only the last flag can be dragged while editing.
        EXPECT_EQ(view->isDraggable(), index == 5);
        EXPECT_TRUE(view->canShowCallout());
    }
    EXPECT_EQ(child<QLabel>(editor, "totalDistance")->text(), editor->model().lengthText());

    // Counts the polylines and collects the circle radii. Any other kind of overlay is passed
    // over.
    int lines = 0;
    QList<double> ringRadii;
    for (const auto &overlay : mapView->overlays()) {
        const auto style = mapView->observer()->styleForOverlay(mapView, *overlay);
        ASSERT_TRUE(style);
        if (dynamic_cast<const platform::MapPolyline *>(overlay.get())) {
            ++lines;
            EXPECT_EQ(style->lineWidth, 15);
            EXPECT_EQ(style->strokeColor, QColor(0, 0, 255));
            EXPECT_EQ(pictureOf(style->strokeTexture),
                      pictureOf(QPixmap::fromImage(
                          GameUtil::rotate180Image(ImageLibrary::named("texture_arrow.png").toImage()))));
        } else if (const auto *ring = dynamic_cast<const platform::MapCircle *>(overlay.get())) {
            ringRadii.append(ring->radius());
            // Each ring is centred on the last place in the route.
            EXPECT_EQ(ring->centre(), editor->model().route().places().last());
            EXPECT_EQ(style->strokeColor, QColor(255, 0, 0));
            EXPECT_EQ(style->fillColor.alpha(), 0);
            EXPECT_EQ(style->lineWidth, 1.5);
        }
    }
    EXPECT_EQ(lines, 1);
    // There are exactly two rings, with radii 100 and 300, in that overlay order.
    EXPECT_EQ(ringRadii, QList<double>({100, 300}));
    saveScreenshot(window.get(), "route-editor-editing");

    // A tap some 50 m from the last place adds nothing.
    const QPointF last = mapView->pointForCoordinate(southOfStart(5));
    // At overviewZoom, 25 px is the stated ~50 m. The count stays at 6, so a tap that close to the
    // last place is turned down.
    tap(mapView, last + QPointF(-25, 0));
    EXPECT_EQ(editor->model().route().count(), 6);
}

TEST_F(CreateRouteViewControllerTest, CalloutDeletesAndTheLastFlagDrags)
{
    CreateRouteViewController *editor = openEditor();
    MapView *mapView = map(editor);
    for (int index = 0; index < 6; ++index)
        tap(mapView, mapView->pointForCoordinate(southOfStart(index)));
    ASSERT_EQ(editor->model().route().count(), 6);

    // Selecting flag 5 (the sixth) opens its callout, whose title is the delete text checked in
    // the previous test.
    mapView->selectAnnotation(markers(mapView)[5].get());
    const QRectF callout = mapView->calloutFrame();
    ASSERT_FALSE(callout.isEmpty());
    // Tapping the callout's centre removes that place, leaving 5 places and 5 markers.
    tap(mapView, callout.center());
    EXPECT_EQ(editor->model().route().count(), 5);
    EXPECT_EQ(markers(mapView).size(), 5u);

    // The last flag, taken by its cloth and dropped 20 pixels (some 45 m) to the east.
    const Coordinate before = editor->model().route().places().last();
    // Screen y grows downward, so the offset (25, −45) is right of and above the flag's anchor
    // point.
    const QPointF grip = mapView->pointForCoordinate(before) + QPointF(25, -45);
    sendTouch(mapView, QEvent::MouseButtonPress, grip);
    // Four moves of 5 px each, then a release at +20 px, make a drag that ends 20 px east of the
    // grip.
    for (int step = 1; step <= 4; ++step)
        sendTouch(mapView, QEvent::MouseMove, grip + QPointF(5 * step, 0));
    sendTouch(mapView, QEvent::MouseButtonRelease, grip + QPointF(20, 0));
    const Coordinate after = editor->model().route().places().last();
    EXPECT_EQ(editor->model().route().count(), 5);
    // Only the eastward shift is checked, not its size. The marker must follow the model's new
    // last place.
    EXPECT_GT(after.longitude, before.longitude);
    EXPECT_EQ(markers(mapView).back()->coordinate(), after);
}

TEST_F(CreateRouteViewControllerTest, DisplayModeShowsTheServersRouteAndTheEditButton)
{
    // Serving six places before the editor opens puts it on display.
    serveRoute(southOfStartRoute(6));
    CreateRouteViewController *editor = openEditor();
    MapView *mapView = map(editor);
    EXPECT_TRUE(child(editor, "editButton")->isVisible());
    EXPECT_EQ(child<platform::ImageButton>(editor, "sureCreateButton")->backgroundImageName(),
              "next_step.png");
    const auto shown = markers(mapView);
    ASSERT_EQ(shown.size(), 6u);
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        // Titles number the places from 1, in the same order as the tags.
        EXPECT_EQ(shown[size_t(index)]->title(), QStringLiteral("第%1个点").arg(index + 1));
        platform::MapAnnotationView *view = mapView->viewForAnnotation(shown[size_t(index)].get());
        EXPECT_EQ(pictureOf(view->image()), numberedFlag("flag.png", index + 1));
        EXPECT_FALSE(view->isDraggable());
    }
    EXPECT_EQ(mapView->overlays().size(), 1u) << "the line, no rings";
    // southOfStart(6) lies 200 m past the last served place, the same spacing the editing test
    // adds.
    tap(mapView, mapView->pointForCoordinate(southOfStart(6)));
    EXPECT_EQ(editor->model().route().count(), 6) << "taps add nothing on display";
    saveScreenshot(window.get(), "route-editor-display");

    // Tapping edit switches to editing in place. The button hides, the confirm image changes, and
    // the flags redraw with the editing picture.
    QTest::mouseClick(child(editor, "editButton"), Qt::LeftButton);
    EXPECT_FALSE(child(editor, "editButton")->isVisible());
    EXPECT_EQ(child<platform::ImageButton>(editor, "sureCreateButton")->backgroundImageName(),
              "sure_create.png");
    EXPECT_EQ(pictureOf(mapView->viewForAnnotation(markers(mapView)[0].get())->image()),
              numberedFlag("next_flag.png", 1));
}

// On display the upload button reads "完成路线": it leaves the editor for the step under it, sending nothing.
TEST_F(CreateRouteViewControllerTest, FinishingARouteOnDisplayGoesBack)
{
    serveRoute(southOfStartRoute(5));
    CreateRouteViewController *editor = openEditor();
    // The screen just below the editor in the stack, recorded before the tap.
    platform::Screen *under = stack()->screens().at(stack()->screens().size() - 2);
    ASSERT_EQ(child<platform::ImageButton>(editor, "sureCreateButton")->backgroundImageName(),
              "next_step.png");
    // Clears what was received so far, so only what the tap sends is counted.
    server.clearReceived();
    QTest::mouseClick(child(editor, "sureCreateButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return top() == under && settled(); }));
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

// Before any fix the map shows the game's city; the stop button stops following the player, my-location
// follows again.
TEST_F(CreateRouteViewControllerTest, TheMapOpensOnTheGamesCityAndThePlayerCanStopBeingFollowed)
{
    pushHub();
    auto *editor = open<CreateRouteViewController>(RouteEditorSetup{.gameId = 3001, .city = "深圳市"});
    ASSERT_TRUE(waitUntil([&] { return !editor->model().isLoading(); }));
    MapView *mapView = map(editor);
    // The centre of the package copied in SetUp, looked up by the code in its file name. The map
    // must sit within 1 m of it.
    const Coordinate shenzhen = services->offlineMaps().library().package(440300)->centre();
    EXPECT_LT(platform::MapGeometry::metresBetweenCoordinates(mapView->centerCoordinate(), shenzhen), 1);

    auto *stop = child(editor, "stopLocateButton");
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(mapView->showsUserLocation());
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(mapView->showsUserLocation());
    // Stopping also stops the location service, not just the map's user dot.
    EXPECT_FALSE(services->location().isRunning());

    QTest::mouseClick(child(editor, "myLocationButton"), Qt::LeftButton);
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(mapView->showsUserLocation());
    // The my-location button undoes all three effects of stop.
    EXPECT_TRUE(services->location().isRunning());
}

TEST_F(CreateRouteViewControllerTest, UploadShowsItsProgressOnTheLabel)
{
    CreateRouteViewController *editor = openEditor();
    MapView *mapView = map(editor);
    for (int index = 0; index < 5; ++index)
        tap(mapView, mapView->pointForCoordinate(southOfStart(index)));
    // The server then holds the places as they are sent, to six decimals.
    QList<Coordinate> held;
    for (const Coordinate &place : editor->model().route().places())
        held.append({std::round(place.latitude * 1e6) / 1e6, std::round(place.longitude * 1e6) / 1e6});
    serveRoute(held);
    auto *progress = child<QLabel>(editor, "pointsUploaded");
    // The label stays hidden until an upload has run.
    EXPECT_FALSE(progress->isVisible());
    QTest::mouseClick(child(editor, "sureCreateButton"), Qt::LeftButton);
    // The label is checked only after uploading has finished, and it shows the success text.
    ASSERT_TRUE(waitUntil([&] { return !editor->model().isUploading(); }));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->text(), "上传成功");
}

} // namespace
