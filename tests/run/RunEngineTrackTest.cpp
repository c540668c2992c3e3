// A recorded street lap replayed through the engine second by second, measured on the real ellipsoid.
#include "platform/location/GpxTrack.h"
#include "platform/map/MapGeometry.h"
#include "run/RunEngine.h"
#include "run/RunTexts.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::MapGeometry;

namespace {

TEST(RunEngineTrackTest, TwentyMinutesFromARecordedTrack)
{
    const platform::GpxTrack track = platform::GpxTrack::fromFile(":/resources/tracks/sample.gpx");
    ASSERT_TRUE(track.isValid()) << track.errorString().toStdString();
    std::vector<std::pair<Coordinate, double>> fixes;
    for (const platform::GpxTrack::Point &point : track.points())
        fixes.emplace_back(point.coordinate, point.horizontalAccuracy.value());

    QRandomGenerator random(5);
    RunEngine engine(RunData::from({}, {}), &MapGeometry::metresBetweenCoordinates, &random);
    // The runner waits at the start for a good fix.
    engine.locationUpdated(fixes.front().first, 5);
    engine.startTapped(true);
    engine.startReplied(true, RunStartReply{.life = 100000});
    for (int step = 0; step < 6; ++step)
        engine.countdownStep();

    // The track lasts under 17 minutes; after it the fixes stop and the runner's last one stays.
    constexpr int seconds = 20 * 60;
    ASSERT_LT(fixes.size(), std::size_t(seconds));
    for (int second = 0; second < seconds; ++second) {
        if (std::size_t(second) < fixes.size())
            engine.locationUpdated(fixes[second].first, fixes[second].second);
        engine.tick();
    }

    // What the rule says counts: every fix within the 20 m radius is a sample, and a step between samples
    // of at least 1.31 m (none of this track is faster than 8 m/s) adds its geodesic metres.
    double expected = 0;
    Coordinate last = fixes.front().first;
    int counted = 0;
    for (const auto &[coordinate, accuracy] : fixes) {
        if (accuracy > 20)
            continue;
        const double step = MapGeometry::metresBetweenCoordinates(last, coordinate);
        if (step >= 1.31) {
            expected += step;
            ++counted;
        }
        last = coordinate;
    }
    const RunSnapshot shot = engine.snapshot();
    EXPECT_GT(counted, 900);
    EXPECT_DOUBLE_EQ(shot.distances, expected);
    EXPECT_NEAR(shot.distances, 2945, 60) << "the lap is about 2.94 km";
    EXPECT_EQ(shot.times, seconds);
    EXPECT_EQ(shot.timeText, "00:19:59") << "the time label shows the seconds before the last tick";
    EXPECT_EQ(shot.distanceText, RunTexts::distanceText(expected));
    EXPECT_FALSE(shot.ended) << "a run without a target never ends by distance";
}

} // namespace
