/*
 * Checks the run map's marker layer on a real map view: which flag images a route of a given
 * length gets, which flags, lines and distance label a route or treasure line puts on the map, and
 * when an existing annotation is kept or made again. Each map test sizes the view, sets the
 * markers object as the map's observer before drawing, and clears the observer at the end, because
 * markers is declared after the map and so is destroyed first.
 */
#include "run/RunMapMarkers.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

using Images = RunMapMarkers::PointImages;

// The flags are made for as many points as the route has, the start first and the end last.
TEST(RunMapMarkers, PointFlagsFollowTheRoutesLength)
{
    const Images start{"start_point.png", "", "flag.png", "1"};
    const Images end{"end_point.png", "", "end_point.png", ""};
    // A middle point at index i carries i and i + 1 in its two number fields, so five points give
    // middles numbered 1, 2 and 3 between the start and the end.
    const auto numbered = [](int index) {
        return Images{"next_flag.png", QString::number(index), "flag.png", QString::number(index + 1)};
    };
    // Zero points give no flags at all, one gives only the start with no end, and two give the
    // start and the end with no middle.
    const std::vector<std::pair<int, QList<Images>>> cases = {
        {0, {}},
        {1, {start}},
        {2, {start, end}},
        {3, {start, numbered(1), end}},
        {5, {start, numbered(1), numbered(2), numbered(3), end}},
    };
    for (const auto &[count, images] : cases)
        EXPECT_EQ(RunMapMarkers::pointImages(count), images) << count << " points";
}

TEST(RunMapMarkers, RouteShowsTheNextTwoPointsTheirLinesAndTheDistance)
{
    platform::MapView map;
    map.resize(375, 667);
    RunMapMarkers markers(&map);
    map.setObserver(&markers);
    // The first point lies 0.001° of latitude north of the runner, about 111 m, which is the
    // metres value the route is given below.
    const platform::Coordinate runner{22.5400, 113.9500};
    const QList<platform::Coordinate> points{{22.5410, 113.9500}, {22.5410, 113.9510}, {22.5400, 113.9510}};

    // The flag number is the total minus the points still to run: 4 − 3 = 1 here, and 4 − 1 = 3
    // once the route is cut further down.
    markers.showRoute(ViewControllerModel::Route{points, 4, runner, 111});
    ASSERT_NE(markers.nextPoint(), nullptr);
    EXPECT_EQ(markers.nextPoint()->title(), "第1个点") << "one of four points passed";
    EXPECT_EQ(markers.afterNextPoint()->title(), "第2个点");
    EXPECT_EQ(markers.nextPoint()->coordinate(), points[0]);
    EXPECT_EQ(map.overlays().size(), 2u) << "runner to the next point, and on to the one after";
    EXPECT_EQ(map.annotations().size(), 3u) << "two flags and the distance";
    ASSERT_NE(markers.distanceLabel(), nullptr);
    EXPECT_FALSE(map.viewForAnnotation(markers.nextPoint())->image().isNull());

    // Only the last point is left, so there is one line, from the runner to it, and no flag after
    // it.
    markers.showRoute(ViewControllerModel::Route{points.mid(2), 4, runner, 100});
    EXPECT_EQ(markers.nextPoint()->title(), "第3个点");
    EXPECT_EQ(markers.afterNextPoint(), nullptr);
    EXPECT_EQ(map.overlays().size(), 1u) << "the last point has none after it";
    EXPECT_EQ(map.annotations().size(), 2u);

    markers.showRoute(std::nullopt);
    EXPECT_TRUE(map.overlays().empty());
    EXPECT_TRUE(map.annotations().empty());
    map.setObserver(nullptr);
}

// The metres at the middle of the line to the treasure sit on a dark pill, which reads over the light map and
// its streets, and follow the metres: a step that leaves them the same keeps the picture.
TEST(RunMapMarkers, TreasureDistanceSitsOnADarkPill)
{
    platform::MapView map;
    map.resize(375, 667);
    RunMapMarkers markers(&map);
    map.setObserver(&markers);
    // A fixed zoom and centre keep the saved screenshot the same from one test run to the next.
    map.setZoomLevel(18);
    map.setCenterCoordinate({22.5405, 113.9500}, false);
    const platform::Coordinate treasure{22.5410, 113.9500};

    markers.showTreasureLine(ViewControllerModel::TreasureLine{treasure, {22.5400, 113.9500}, 111});
    ASSERT_NE(markers.distanceLabel(), nullptr);
    const QPixmap picture = map.viewForAnnotation(markers.distanceLabel())->image();
    const QImage pixels = picture.toImage();
    // Two pixels in from the left edge at half height lies the pill beside the digits; a high
    // alpha and a low grey mean it is opaque and dark.
    const QRgb besideTheDigits = pixels.pixel(2, pixels.height() / 2);
    EXPECT_GT(qAlpha(besideTheDigits), 150);
    EXPECT_LT(qGray(besideTheDigits), 90);
    EXPECT_FALSE(saveScreenshot(&map, "run_treasure_distance").isEmpty());

    // The runner moves but the metres stay 111, so the very same pixmap, with the same cache key,
    // must come back.
    markers.showTreasureLine(ViewControllerModel::TreasureLine{treasure, {22.5401, 113.9500}, 111});
    EXPECT_EQ(map.viewForAnnotation(markers.distanceLabel())->image().cacheKey(), picture.cacheKey());
    // Changed metres redraw the label, and its width follows the length of the text.
    markers.showTreasureLine(ViewControllerModel::TreasureLine{treasure, {22.5402, 113.9500}, 99});
    EXPECT_LT(map.viewForAnnotation(markers.distanceLabel())->image().width(), picture.width())
        << "a digit fewer";
    map.setObserver(nullptr);
}

// A flag moves while it stands for the same point and is on the map; once every marker has left the map, or
// the point it stands for is passed, the next drawing makes it anew.
TEST(RunMapMarkers, FlagsComeBackAtTheNextDrawing)
{
    platform::MapView map;
    map.resize(375, 667);
    RunMapMarkers markers(&map);
    map.setObserver(&markers);
    const QList<platform::Coordinate> points{{22.5410, 113.9500}, {22.5410, 113.9510}, {22.5400, 113.9510}};
    ViewControllerModel::Route route{points, 3, {22.5400, 113.9500}, 111};

    markers.showRoute(route);
    const platform::MapAnnotation *next = markers.nextPoint();
    route.runner = {22.5402, 113.9500};
    markers.showRoute(route);
    EXPECT_EQ(markers.nextPoint(), next) << "moved with the runner, not made again";

    // Taking every annotation off the map stands for the markers leaving it; the next drawing must
    // notice and add new ones.
    map.removeAllAnnotations();
    markers.showRoute(route);
    ASSERT_NE(markers.nextPoint(), nullptr);
    EXPECT_NE(markers.nextPoint(), next) << "the same drawing puts the flags up again";
    EXPECT_EQ(map.annotations().size(), 3u);

    // Flags and lines are switched separately: hiding the flags removes every annotation, the
    // distance label too, while the overlays stay until linesShown is cleared as well.
    route.flagsShown = false;
    markers.showRoute(route);
    EXPECT_TRUE(map.annotations().empty());
    EXPECT_EQ(map.overlays().size(), 2u) << "the lines stay";
    route.linesShown = false;
    markers.showRoute(route);
    EXPECT_TRUE(map.overlays().empty());

    next = nullptr;
    markers.showRoute(ViewControllerModel::Route{points, 3, route.runner, 100});
    next = markers.nextPoint();
    // Dropping the first point marks it passed; with total 3 and two points left the next flag is
    // numbered 3 − 2 = 1 and is a new annotation.
    markers.showRoute(ViewControllerModel::Route{points.mid(1), 3, route.runner, 100});
    EXPECT_NE(markers.nextPoint(), next) << "a flag for the next point is a new one";
    EXPECT_EQ(markers.nextPoint()->title(), "第1个点");
    map.setObserver(nullptr);
}

} // namespace
