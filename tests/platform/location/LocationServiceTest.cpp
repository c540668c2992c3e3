/*
 * Tests how LocationService picks and uses its source. When the track variable is set, it builds a
 * GpxReplaySource whose speed is read from the speed variable. Given a ScriptedPositionSource, it
 * passes on only what arrives while it runs and deletes that source when it is destroyed. Given no
 * source, starting reports one failure later, from the event loop. ScopedEnvironment keeps each
 * case's variables from leaking into the next.
 */
#include "platform/location/LocationService.h"

#include "LocationRecorder.h"
#include "platform/location/GpxReplaySource.h"
#include "platform/location/ScriptedPositionSource.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>

using platform::GpxReplaySource;
using platform::LocationService;
using platform::ScriptedPositionSource;

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment
{
public:
    // Saves the earlier value, or the fact that there was none, before overwriting it, so the
    // destructor can restore or unset it.
    void set(const char *name, const QByteArray &value)
    {
        saved.emplace_back(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Restoring in reverse order means that setting one name twice ends with the value it had
        // before the first set.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved;
};

TEST(LocationServiceTest, ReplaysTheTrackNamedByTheEnvironmentAtItsSpeed)
{
    // Empty, zero, negative or non-numeric text falls back to 1.0; only positive numbers such as
    // "8" or "0.5" are taken as they are.
    const std::vector<std::pair<QByteArray, double>> speeds = {{"", 1.0},  {"8", 8.0},  {"0.5", 0.5},
                                                               {"0", 1.0}, {"-3", 1.0}, {"fast", 1.0}};
    for (const auto &[text, speed] : speeds) {
        SCOPED_TRACE(text.toStdString());
        ScopedEnvironment environment;
        environment.set("RUNQUEST_TRACK", ":/resources/tracks/sample.gpx");
        environment.set("RUNQUEST_TRACK_SPEED", text);
        // The source is chosen when the service is constructed, so the variables have to be set
        // before this line.
        LocationService service;
        auto *replay = qobject_cast<GpxReplaySource *>(service.source());
        ASSERT_NE(replay, nullptr);
        EXPECT_EQ(replay->path(), ":/resources/tracks/sample.gpx");
        EXPECT_EQ(replay->speedFactor(), speed);
    }

    ScopedEnvironment environment;
    environment.set("RUNQUEST_TRACK", ":/resources/tracks/sample.gpx");
    LocationService service;
    LocationRecorder recorder(&service);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.fixes.empty(); }));
    EXPECT_NEAR(recorder.fixes.front().coordinate.latitude, 22.54, 0.01);
    EXPECT_TRUE(recorder.fixes.front().horizontalAccuracy.has_value());
    // By the time the first fix arrives, the heading toward the second point has come with it.
    EXPECT_EQ(recorder.headings.size(), 1u);
}

TEST(LocationServiceTest, PassesOnWhatItsSourceDeliversWhileRunning)
{
    auto *source = new ScriptedPositionSource;
    QPointer<ScriptedPositionSource> watched = source;
    {
        LocationService service(source);
        LocationRecorder recorder(&service);
        // deliver returns false when the source is inactive, so nothing can reach the recorder
        // before start().
        EXPECT_FALSE(source->deliver(22.54, 113.95, 10.0)); // not started yet

        service.start();
        EXPECT_TRUE(service.isRunning());
        EXPECT_EQ(source->startCount(), 1);
        EXPECT_TRUE(source->deliver(22.5401, 113.9502, std::nullopt));
        EXPECT_TRUE(source->deliverHeading({270.0, 15.0, QDateTime::currentDateTimeUtc()}));
        source->fail("lost the receiver");

        service.stop();
        EXPECT_FALSE(service.isRunning());
        EXPECT_FALSE(source->isActive());
        // After stop() the source refuses deliveries, so nothing more is recorded.
        EXPECT_FALSE(source->deliver(22.55, 113.96, 5.0));

        ASSERT_EQ(recorder.fixes.size(), 1u);
        EXPECT_EQ(recorder.fixes[0].coordinate, (platform::Coordinate{22.5401, 113.9502}));
        EXPECT_FALSE(recorder.fixes[0].horizontalAccuracy.has_value());
        ASSERT_EQ(recorder.headings.size(), 1u);
        EXPECT_EQ(recorder.headings[0].degrees, 270.0);
        EXPECT_EQ(recorder.headings[0].accuracy, 15.0);
        EXPECT_EQ(recorder.failures, QStringList{"lost the receiver"});

        // Starting again starts the same source a second time.
        service.start();
        EXPECT_EQ(source->startCount(), 2);
    }
    EXPECT_TRUE(watched.isNull()); // the service owned its source
}

TEST(LocationServiceTest, WithoutASourceStartingReportsOneFailure)
{
    // A typed null pointer, so the constructor that takes a source is called with no source.
    platform::PositionSource *none = nullptr;
    LocationService service(none);
    LocationRecorder recorder(&service);
    service.start();
    EXPECT_TRUE(recorder.failures.isEmpty()); // from the event loop, not from inside start()
    ASSERT_TRUE(waitUntil([&] { return !recorder.failures.isEmpty(); }));
    // Running the event loop once more would let a second failure show; the count must stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.failures.size(), 1);
    EXPECT_TRUE(recorder.fixes.empty());
}

} // namespace
