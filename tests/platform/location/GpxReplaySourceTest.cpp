#include "platform/location/GpxReplaySource.h"

#include "LocationRecorder.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using platform::GpxReplaySource;

namespace {

class GpxReplaySourceTest : public ::testing::Test
{
protected:
    QString writeTrack(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("track%1.gpx").arg(++written));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray gpx(const QByteArray &points)
    {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)" +
               points + "</trkseg></trk></gpx>";
    }

    QTemporaryDir dir;
    int written = 0;
};

// North, then east, then standing still; the last point has no time, so the pause before it is one second.
const QByteArray fourPoints = R"(
<trkpt lat="22.5400" lon="113.9500"><ele>12</ele><time>2024-05-18T07:00:00Z</time><hdop>2.4</hdop></trkpt>
<trkpt lat="22.5401" lon="113.9500"><time>2024-05-18T07:00:02Z</time></trkpt>
<trkpt lat="22.5401" lon="113.9501"><time>2024-05-18T07:00:03.500Z</time><hdop>1</hdop></trkpt>
<trkpt lat="22.5401" lon="113.9501"><hdop>3</hdop></trkpt>)";

TEST_F(GpxReplaySourceTest, DeliversFixesInOrderAtTheTracksPaceWithAccuracyAndHeading)
{
    GpxReplaySource source(writeTrack(gpx(fourPoints)), 2.0);
    LocationRecorder recorder(&source);
    const QDateTime started = QDateTime::currentDateTimeUtc();
    source.start();
    EXPECT_FALSE(source.nextDelayMs().has_value()); // the track is being read
    EXPECT_FALSE(source.deliverNext());
    EXPECT_TRUE(recorder.fixes.empty()); // nothing from inside start()
    // The first fix is due as soon as the track has been read.
    ASSERT_TRUE(waitUntil([&] { return !recorder.fixes.empty(); }));

    // Pauses between points are their time differences halved by the speed factor; 1 s without times.
    const std::vector<std::optional<int>> delaysAfter = {1000, 750, 500, std::nullopt};
    for (size_t i = 0; i < delaysAfter.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(source.deliverNext());
        }
        EXPECT_EQ(source.nextDelayMs(), delaysAfter[i]) << "after fix " << i;
    }
    EXPECT_FALSE(source.deliverNext());

    ASSERT_EQ(recorder.fixes.size(), 4u);
    const std::vector<platform::Coordinate> coordinates = {
        {22.5400, 113.9500}, {22.5401, 113.9500}, {22.5401, 113.9501}, {22.5401, 113.9501}};
    const std::vector<std::optional<double>> accuracies = {12.0, std::nullopt, 5.0, 15.0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder.fixes[i].coordinate, coordinates[i]) << i;
        EXPECT_EQ(recorder.fixes[i].horizontalAccuracy, accuracies[i]) << i;
        // Stamped when delivered, not with the track's own old times.
        EXPECT_GE(recorder.fixes[i].timestamp, started) << i;
    }
    // The first fix looks towards the second; standing still gives no heading.
    ASSERT_EQ(recorder.headings.size(), 3u);
    EXPECT_NEAR(recorder.headings[0].degrees, 0.0, 0.01);
    EXPECT_NEAR(recorder.headings[1].degrees, 0.0, 0.01);
    EXPECT_NEAR(recorder.headings[2].degrees, 90.0, 0.05);
    EXPECT_FALSE(recorder.headings[2].accuracy.has_value());
    EXPECT_TRUE(recorder.failures.isEmpty());
}

TEST_F(GpxReplaySourceTest, PlaysTheWholeTrackOnItsOwnTimerAndResumesAfterAStop)
{
    GpxReplaySource source(writeTrack(gpx(fourPoints)), 1000.0);
    LocationRecorder recorder(&source);
    QObject::connect(&source, &GpxReplaySource::positionUpdated, &source, [&] {
        if (source.deliveredCount() == 2)
            source.stop();
    });
    source.start();
    ASSERT_TRUE(waitUntil([&] { return recorder.fixes.size() == 2; }));
    EXPECT_FALSE(source.isActive());
    EXPECT_FALSE(source.nextDelayMs().has_value());
    EXPECT_FALSE(source.deliverNext()); // a stopped source delivers nothing

    source.start();
    ASSERT_TRUE(waitUntil([&] { return recorder.fixes.size() == 4; }));
    EXPECT_EQ(recorder.fixes[2].coordinate, (platform::Coordinate{22.5401, 113.9501}));
    EXPECT_EQ(source.deliveredCount(), source.pointCount());
}

// The track is read off the window's thread: start() returns while the file cannot yet be read (a pipe whose
// writer waits for start() to return), and the fixes follow, in the track's order, once it has been read.
TEST_F(GpxReplaySourceTest, StartReturnsBeforeTheTrackIsReadAndItsFixesFollowInOrder)
{
    const QString path = dir.filePath(QStringLiteral("track.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    constexpr int count = 5000;
    QByteArray points;
    std::vector<double> latitudes;
    for (int i = 0; i < count; ++i) {
        const QString latitude = QString::number(22.5 + i * 1e-5, 'f', 5);
        latitudes.push_back(latitude.toDouble());
        points += QStringLiteral(R"(<trkpt lat="%1" lon="113.95"/>)").arg(latitude).toLatin1();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool startReturned = false;
    bool writtenAfterStart = false;
    std::thread writer([&] {
        {
            std::unique_lock lock(mutex);
            // Bounded, so that a start() reading the pipe itself fails the test rather than hanging it.
            writtenAfterStart =
                changed.wait_for(lock, std::chrono::seconds(30), [&] { return startReturned; });
        }
        QFile pipe(path);
        if (pipe.open(QIODevice::WriteOnly))
            pipe.write(gpx(points));
    });

    GpxReplaySource source(path);
    LocationRecorder recorder(&source);
    source.start();
    {
        const std::lock_guard lock(mutex);
        startReturned = true;
    }
    changed.notify_one();
    EXPECT_TRUE(source.isActive());
    EXPECT_EQ(source.pointCount(), 0);

    const bool firstFixCame = waitUntil([&] { return !recorder.fixes.empty(); });
    writer.join();
    EXPECT_TRUE(writtenAfterStart) << "start() waited for the track";
    ASSERT_TRUE(firstFixCame);
    EXPECT_EQ(source.pointCount(), count);
    while (source.deliverNext()) {
    }
    ASSERT_EQ(recorder.fixes.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(recorder.fixes[size_t(i)].coordinate, (platform::Coordinate{latitudes[size_t(i)], 113.95}))
            << i;
    EXPECT_TRUE(recorder.failures.isEmpty());
}

// A source stopped while its track is read delivers nothing until it is started again.
TEST_F(GpxReplaySourceTest, AStopWhileTheTrackIsReadHoldsTheFirstFix)
{
    GpxReplaySource source(writeTrack(gpx(fourPoints)));
    LocationRecorder recorder(&source);
    source.start();
    source.stop();
    ASSERT_TRUE(waitUntil([&] { return source.pointCount() == 4; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.fixes.empty());
    EXPECT_FALSE(source.nextDelayMs().has_value());

    source.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.fixes.empty(); }));
    EXPECT_EQ(recorder.fixes.front().coordinate, (platform::Coordinate{22.5400, 113.9500}));
}

TEST_F(GpxReplaySourceTest, AnUnreadableTrackGivesOneFailureAndNoFixes)
{
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"not XML", "this is not a track"},
        {"empty file", ""},
        {"cut off", gpx(fourPoints).left(200)},
        {"no points", gpx("")},
        {"latitude out of range", gpx(R"(<trkpt lat="95" lon="113.95"/>)")},
        {"longitude missing", gpx(R"(<trkpt lat="22.54"/>)")},
        {"latitude not a number", gpx(R"(<trkpt lat="north" lon="113.95"/>)")},
        {"unreadable time", gpx(R"(<trkpt lat="22.54" lon="113.95"><time>yesterday</time></trkpt>)")},
        {"negative hdop", gpx(R"(<trkpt lat="22.54" lon="113.95"><hdop>-1</hdop></trkpt>)")},
    };
    std::vector<QString> paths;
    for (const auto &[name, content] : cases)
        paths.push_back(writeTrack(content));
    paths.push_back(dir.filePath("missing.gpx"));

    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        GpxReplaySource source(path);
        LocationRecorder recorder(&source);
        LogCapture log;
        source.start();
        EXPECT_TRUE(recorder.failures.isEmpty()); // reported from the event loop, not from inside start()
        ASSERT_TRUE(waitUntil([&] { return !recorder.failures.isEmpty(); }));
        source.stop();
        source.start();
        EXPECT_FALSE(source.deliverNext());
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.failures.size(), 1);
        EXPECT_TRUE(recorder.failures.first().contains(path));
        const QStringList warnings = log.lines(QtWarningMsg);
        ASSERT_EQ(warnings.size(), 1) << "the refusal is logged once, with its reason";
        EXPECT_TRUE(warnings.first().endsWith("is refused: " + recorder.failures.first()))
            << warnings.first().toStdString();
        EXPECT_TRUE(recorder.fixes.empty());
        EXPECT_EQ(source.pointCount(), 0);
    }
}

} // namespace
