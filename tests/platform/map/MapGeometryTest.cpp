/*
 * Checks MapGeometry's Web Mercator projection against GeographicLib's WGS84 geodesic, and checks
 * MapCamera's mapping between map points and view pixels. Coordinates go through
 * mapPointForCoordinate onto a square of side kWorldSize and come back through
 * coordinateForMapPoint. Distances are measured two ways: by way of map points, and by
 * metresBetweenCoordinates. Each test builds its own values, so the tests share no state and can
 * run in any order.
 */
#include "platform/map/MapGeometry.h"

#include "platform/map/MapCamera.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::MapCamera;
using platform::MapGeometry;
using platform::MapPoint;

namespace {

// The side of the map-point square, so the world's middle sits at kWorld / 2 on both axes.
constexpr double kWorld = MapGeometry::kWorldSize;

// x must lie in (0, kWorld]: the meridian at -180/180 lands on the right edge rather than at 0.
TEST(MapGeometryTest, ProjectionRoundTripsAndNeverGivesXZero)
{
    // The samples cover both hemispheres and the antimeridian from either side. They also include
    // ±85 degrees, which must still round-trip exactly, so that latitude lies inside the
    // projection's clamp.
    const Coordinate places[] = {{0, 0},
                                 {22.543096, 113.952282},
                                 {-33.8568, 151.2153},
                                 {51.4779, -0.0015},
                                 {60, -179.9999},
                                 {-85, 180},
                                 {85, -180},
                                 {-41.29, 174.78}};
    for (const Coordinate &place : places) {
        const MapPoint point = MapGeometry::mapPointForCoordinate(place);
        // The streamed coordinate names the failing place in the test output.
        EXPECT_GT(point.x, 0) << place.latitude << "," << place.longitude;
        EXPECT_LE(point.x, kWorld);
        const Coordinate back = MapGeometry::coordinateForMapPoint(point);
        // 1e-9 degrees is about a tenth of a millimetre on the ground.
        EXPECT_NEAR(back.latitude, place.latitude, 1e-9);
        // -180 and 180 are one meridian; it comes back as 180.
        EXPECT_NEAR(back.longitude, place.longitude == -180 ? 180 : place.longitude, 1e-9);
    }
}

TEST(MapGeometryTest, ProjectionPlacesTheWorldOnItsSquare)
{
    const MapPoint origin = MapGeometry::mapPointForCoordinate({0, 0});
    // Longitude runs linearly across x: 90 degrees is a quarter turn past the middle, so 0.5 +
    // 0.25 = 0.75 of kWorld.
    EXPECT_DOUBLE_EQ(origin.x, kWorld / 2);
    // y goes through Mercator's trigonometry, so the equator is only near the middle, not
    // bit-exact.
    EXPECT_NEAR(origin.y, kWorld / 2, 1e-6);
    EXPECT_DOUBLE_EQ(MapGeometry::mapPointForCoordinate({0, 90}).x, kWorld * 3 / 4);
    EXPECT_DOUBLE_EQ(MapGeometry::mapPointForCoordinate({0, -180}).x, kWorld);
    // Longitudes wrap by whole turns: 540 − 360 = 180, the same meridian as -180, so x is again
    // kWorld.
    EXPECT_DOUBLE_EQ(MapGeometry::mapPointForCoordinate({0, 540}).x, kWorld);
    // kMaxLatitude maps to the top edge, y = 0.
    EXPECT_NEAR(MapGeometry::mapPointForCoordinate({MapGeometry::kMaxLatitude, 0}).y, 0, 1e-3);
    // Beyond the Mercator limit latitudes are held at it rather than running off the square.
    EXPECT_EQ(MapGeometry::mapPointForCoordinate({89.9, 10}), MapGeometry::mapPointForCoordinate({90, 10}));
    // The south pole is held at the southern limit, which is the bottom edge, y = kWorld.
    EXPECT_NEAR(MapGeometry::mapPointForCoordinate({-90, 10}).y, kWorld, 1e-3);
}

TEST(MapGeometryTest, MetresAgreeWithTheGeodesicForShortAndLongStepsAtAllLatitudes)
{
    const GeographicLib::Geodesic &geodesic = GeographicLib::Geodesic::WGS84();
    for (double latitude : {0.0, 15.0, 22.5, 30.0, 45.0, 60.0}) {
        for (double metres : {1.0, 2.5, 5.0, 10.0, 1000.0}) {
            for (double bearing : {0.0, 37.0, 90.0, 200.0}) {
                const Coordinate from{latitude, 113.95};
                Coordinate to;
                // Direct gives the destination after the step, and Inverse measures the pair
                // again. The expected figure is therefore GeographicLib's distance for exactly
                // these two coordinates.
                geodesic.Direct(from.latitude, from.longitude, bearing, metres, to.latitude, to.longitude);
                double expected = 0;
                geodesic.Inverse(from.latitude, from.longitude, to.latitude, to.longitude, expected);

                const double viaPoints = MapGeometry::metresBetweenMapPoints(
                    MapGeometry::mapPointForCoordinate(from), MapGeometry::mapPointForCoordinate(to));
                // The tolerance is 0.1 % of the step: 1 mm for the 1 m steps and 1 m for the 1 km
                // ones.
                EXPECT_NEAR(viaPoints, expected, expected * 0.001)
                    << "lat " << latitude << ", " << metres << " m, bearing " << bearing;
                // The geodesy module's figure is GeographicLib's, to the last bit.
                EXPECT_EQ(MapGeometry::metresBetweenCoordinates(from, to), expected);
            }
        }
    }
}

TEST(MapGeometryTest, PathLengthSumsTheLegs)
{
    // With no points or only one point there is no leg, so the length is 0.
    EXPECT_EQ(MapGeometry::pathLength({}), 0);
    EXPECT_EQ(MapGeometry::pathLength({{22.5, 113.9}}), 0);
    const Coordinate a{22.5, 113.9}, b{22.501, 113.9}, c{22.501, 113.902};
    // The path returns to a, so the closing leg c→a is counted too. EXPECT_DOUBLE_EQ allows a few
    // ULPs in case the sum is taken in another order.
    EXPECT_DOUBLE_EQ(MapGeometry::pathLength({a, b, c, a}), MapGeometry::metresBetweenCoordinates(a, b) +
                                                                MapGeometry::metresBetweenCoordinates(b, c) +
                                                                MapGeometry::metresBetweenCoordinates(c, a));
}

TEST(MapGeometryTest, MapPointsPerMetreMatchesTheGroundWithinMercatorsSphere)
{
    // Circles are drawn with this scale; the sphere behind Web Mercator is within half a percent of WGS84.
    const GeographicLib::Geodesic &geodesic = GeographicLib::Geodesic::WGS84();
    for (double latitude : {0.0, 30.0, 60.0}) {
        Coordinate east;
        // The step is 300 m due east (bearing 90) from longitude 10 at each latitude.
        geodesic.Direct(latitude, 10, 90, 300, east.latitude, east.longitude);
        const MapPoint from = MapGeometry::mapPointForCoordinate({latitude, 10});
        const MapPoint to = MapGeometry::mapPointForCoordinate(east);
        // This gives the map points per metre measured over the step. At 60° Mercator's scale
        // factor, 1/cos 60° = 2, doubles the equator's figure, and mapPointsPerMetre must follow
        // it.
        const double measured = std::hypot(to.x - from.x, to.y - from.y) / 300;
        // 0.5 % leaves room for the sphere-versus-ellipsoid difference named above.
        EXPECT_NEAR(MapGeometry::mapPointsPerMetre(latitude), measured, measured * 0.005) << latitude;
    }
}

TEST(MapGeometryTest, CameraMapsBothWaysUnderRotationAndZoom)
{
    MapCamera camera;
    camera.centre = MapGeometry::mapPointForCoordinate({22.54, 113.95});
    camera.viewSize = QSizeF(375, 667);
    camera.zoomLevel = 20;
    // At zoom 20 one map point is exactly one pixel.
    EXPECT_DOUBLE_EQ(camera.pixelsPerMapPoint(), 1);
    // The camera centre falls on the middle of the 375 × 667 view: (187.5, 333.5).
    EXPECT_EQ(camera.toView(camera.centre), QPointF(187.5, 333.5));

    camera.zoomLevel = 17.5;
    camera.rotation = 90; // east at the top: a point east of the centre is above it
    const MapPoint east{camera.centre.x + 100, camera.centre.y};
    const QPointF onScreen = camera.toView(east);
    EXPECT_NEAR(onScreen.x(), 187.5, 1e-6);
    // 100 map points east become 100 × pixelsPerMapPoint pixels straight up, with x unchanged.
    EXPECT_NEAR(onScreen.y(), 333.5 - 100 * camera.pixelsPerMapPoint(), 1e-6);
    // Off-centre pixels must survive toMap followed by toView, so the rotation and the scale are
    // exactly inverse.
    const MapPoint back = camera.toMap(QPointF(12.25, 600.5));
    EXPECT_NEAR(camera.toView(back).x(), 12.25, 1e-6);
    EXPECT_NEAR(camera.toView(back).y(), 600.5, 1e-6);
}

} // namespace
