#include "platform/location/GpxTrack.h"

#include <gtest/gtest.h>

using platform::GpxTrack;

namespace {

// The bundled track that scripts/run replays: a lap of about 3 km around a park in Shenzhen, one point a
// second at running pace, with a receiver's settling accuracy at first and 5-15 m after.
TEST(GpxTrackTest, TheSampleTrackIsAClosedLapAtRunningPace)
{
    const GpxTrack track = GpxTrack::fromFile(":/resources/tracks/sample.gpx");
    ASSERT_TRUE(track.isValid()) << track.errorString().toStdString();
    const auto &points = track.points();
    ASSERT_GT(points.size(), 900u);

    double metres = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double step = points[i - 1].coordinate.distanceTo(points[i].coordinate);
        metres += step;
        ASSERT_TRUE(points[i].time && points[i - 1].time);
        EXPECT_EQ(points[i - 1].time->secsTo(*points[i].time), 1) << i;
        EXPECT_LT(step, 6.0) << i;
    }
    EXPECT_NEAR(metres, 3000, 200);
    EXPECT_LT(points.front().coordinate.distanceTo(points.back().coordinate), 10.0);
    EXPECT_NEAR(points.front().coordinate.latitude(), 22.54, 0.01);
    EXPECT_NEAR(points.front().coordinate.longitude(), 113.95, 0.01);

    EXPECT_GT(points.front().horizontalAccuracy.value_or(0), 30.0);
    for (size_t i = 10; i < points.size(); ++i) {
        ASSERT_TRUE(points[i].horizontalAccuracy) << i;
        EXPECT_GE(*points[i].horizontalAccuracy, 5.0) << i;
        EXPECT_LE(*points[i].horizontalAccuracy, 15.0) << i;
    }
}

} // namespace
