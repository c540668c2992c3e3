#include "platform/geodesy/SphericalGeodesy.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::Geodesy;
using platform::SphericalGeodesy;

namespace {

// The sphere stands in for the ellipsoid where the geodesy module is missing: its lengths stay within half
// a percent of the module's, from a step of a run to across the world, and its bearings point where the step
// goes, across the antimeridian too.
TEST(SphericalGeodesyTest, MeasuresNearTheEllipsoidAndPointsAlongTheStep)
{
    const struct
    {
        const char *name;
        Coordinate from;
        Coordinate to;
        double bearing;
    } cases[] = {
        {.name = "a step north", .from = {22.54, 113.95}, .to = {22.5401, 113.95}, .bearing = 0},
        {.name = "a step east", .from = {22.54, 113.95}, .to = {22.54, 113.9501}, .bearing = 90},
        {.name = "a kilometre south", .from = {22.54, 113.95}, .to = {22.531, 113.95}, .bearing = 180},
        {.name = "west at the equator", .from = {0, 10}, .to = {0, 9}, .bearing = 270},
        {.name = "east over the antimeridian", .from = {0, 179.5}, .to = {0, -179.5}, .bearing = 90},
        {.name = "Shenzhen to Beijing", .from = {22.54, 113.95}, .to = {39.99, 116.32}, .bearing = 6.03},
        {.name = "near the pole", .from = {80, 0}, .to = {80, 90}, .bearing = 45.4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double ellipsoid = Geodesy::instance().metresBetween(c.from, c.to);
        EXPECT_NEAR(SphericalGeodesy::metres(c.from, c.to), ellipsoid, ellipsoid * 0.005);
        EXPECT_NEAR(SphericalGeodesy::initialBearing(c.from, c.to), c.bearing, 0.1);
        EXPECT_EQ(SphericalGeodesy().metresBetween(c.from, c.to), SphericalGeodesy::metres(c.from, c.to));
    }
}

// A track that stands still has no direction: the same place is 0 m and 0° away. A bearing a hair west of
// north rounds to 360 before it is shifted, and comes out as 0, never 360.
TEST(SphericalGeodesyTest, TheSamePlaceIsNothingAway)
{
    const Coordinate here{22.54, 113.95};
    EXPECT_EQ(SphericalGeodesy::metres(here, here), 0);
    EXPECT_EQ(SphericalGeodesy::initialBearing(here, here), 0);
    EXPECT_GT(SphericalGeodesy::metres(here, {22.54, 113.9500001}), 0);
    EXPECT_EQ(SphericalGeodesy::initialBearing(here, {60, std::nextafter(113.95, 0.0)}), 0);
}

} // namespace
