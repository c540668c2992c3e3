#include "platform/location/GpxTrack.h"

#include "platform/geodesy/SphericalGeodesy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using platform::GpxTrack;
using platform::SphericalGeodesy;

namespace {

// The bundled track that scripts/run replays: a lap of about 3 km along the streets of Nanshan, Shenzhen, one
// point a second at running pace, with a receiver's settling accuracy at first and 5-15 m after. Every point
// lies where the Shenzhen city map has whole streets, so the replayed runner is drawn on them.
TEST(GpxTrackTest, TheSampleTrackIsAClosedLapAtRunningPace)
{
    const GpxTrack track = GpxTrack::fromFile(":/resources/tracks/sample.gpx");
    ASSERT_TRUE(track.isValid()) << track.errorString().toStdString();
    const auto &points = track.points();
    ASSERT_GT(points.size(), 900u);

    for (size_t i = 0; i < points.size(); ++i) {
        const platform::Coordinate &at = points[i].coordinate;
        EXPECT_TRUE(at.latitude >= 22.539 && at.latitude <= 22.559 && at.longitude >= 113.925 &&
                    at.longitude <= 113.968)
            << i;
    }

    double metres = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double step = SphericalGeodesy::metres(points[i - 1].coordinate, points[i].coordinate);
        metres += step;
        ASSERT_TRUE(points[i].time && points[i - 1].time);
        EXPECT_EQ(points[i - 1].time->secsTo(*points[i].time), 1) << i;
        EXPECT_LT(step, 6.0) << i;
    }
    EXPECT_NEAR(metres, 3000, 200);
    EXPECT_LT(SphericalGeodesy::metres(points.front().coordinate, points.back().coordinate), 10.0);

    EXPECT_GT(points.front().horizontalAccuracy.value_or(0), 30.0);
    for (size_t i = 10; i < points.size(); ++i) {
        ASSERT_TRUE(points[i].horizontalAccuracy) << i;
        EXPECT_GE(*points[i].horizontalAccuracy, 5.0) << i;
        EXPECT_LE(*points[i].horizontalAccuracy, 15.0) << i;
    }
}

// The accuracy of a point from its <hdop>, or from the metres of an <hAcc> extension that phones write; a
// value that is no finite, non-negative accuracy makes the track invalid. Each point is followed by a plain
// one, so a case also shows that reading goes on past its elements.
TEST(GpxTrackTest, AccuracyComesFromHAccOrHdopAndAnUnreadableOneInvalidatesTheTrack)
{
    const struct
    {
        const char *name;
        QByteArray children; // of the first <trkpt>
        bool valid;
        std::optional<double> accuracy;
    } cases[] = {
        {"hdop", "<hdop>2.4</hdop>", true, 12.0},
        {"zero hdop", "<hdop> 0 </hdop>", true, 0.0},
        {"hAcc extension", "<extensions><hAcc>3.05</hAcc></extensions>", true, 3.05},
        {"hAcc beats hdop", "<hdop>2</hdop><extensions><hAcc>3.05</hAcc></extensions>", true, 3.05},
        {"hAcc nested in a namespace",
         R"(<extensions><x:fix xmlns:x="urn:x"><x:speed>3</x:speed><x:hAcc>4</x:hAcc></x:fix></extensions>)",
         true, 4.0},
        {"other extensions only", "<extensions><hr>150</hr><cad/></extensions><ele>3</ele>", true,
         std::nullopt},
        {"neither", "<ele>12</ele>", true, std::nullopt},
        {"hdop nan", "<hdop>nan</hdop>", false, std::nullopt},
        {"hdop inf", "<hdop>inf</hdop>", false, std::nullopt},
        {"hdop 1e308, infinite in metres", "<hdop>1e308</hdop>", false, std::nullopt},
        {"hdop negative", "<hdop>-1</hdop>", false, std::nullopt},
        {"hdop text", "<hdop>good</hdop>", false, std::nullopt},
        {"hAcc nan", "<extensions><hAcc>NaN</hAcc></extensions>", false, std::nullopt},
        {"hAcc negative", "<extensions><hAcc>-3</hAcc></extensions>", false, std::nullopt},
        {"hAcc empty", "<extensions><hAcc/></extensions>", false, std::nullopt},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("track.gpx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"(<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)"
                   R"(<trkpt lat="22.54" lon="113.95">)" +
                   c.children +
                   R"(</trkpt><trkpt lat="22.55" lon="113.95"><hdop>1</hdop></trkpt>)"
                   R"(</trkseg></trk></gpx>)");
        file.close();

        const GpxTrack track = GpxTrack::fromFile(path);
        EXPECT_EQ(track.isValid(), c.valid) << track.errorString().toStdString();
        if (!track.isValid() || !c.valid)
            continue;
        ASSERT_EQ(track.points().size(), 2u);
        EXPECT_EQ(track.points()[0].horizontalAccuracy, c.accuracy);
        EXPECT_EQ(track.points()[1].horizontalAccuracy, 5.0);
    }
}

} // namespace
