/*
 * Checks that QtPositionSource configures a Qt position source and turns its updates into fixes,
 * headings and failure text. A fake Qt source records the interval, running state and request
 * timeout it is given, and emits updates and errors when the test asks. A LocationRecorder
 * attached to the QtPositionSource collects what it passes on. The test keeps a raw pointer to the
 * fake so it can read that state back. The call order matters: updates before start() and after
 * stop() must be dropped, and start() must both begin updates and ask for a first fix.
 */
#include "platform/location/QtPositionSource.h"

#include "LocationRecorder.h"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <gtest/gtest.h>

using platform::QtPositionSource;

namespace {

// A Qt position source under the test's control: it records what it was asked and emits what it is told.
class FakeQtSource : public QGeoPositionInfoSource
{
public:
    // Built with no QObject parent, so nothing in Qt's object tree deletes it on its own.
    FakeQtSource() : QGeoPositionInfoSource(nullptr) {}

    // Each override stores the request in a public field below, or reports a fixed answer, so the
    // test can read back how the code under test set the source up.
    void setUpdateInterval(int msec) override { interval = msec; }
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override { updating = true; }
    void stopUpdates() override { updating = false; }
    void requestUpdate(int timeout) override { requestTimeout = timeout; }

    // Emits the source's own signals, so the code under test receives these updates and errors
    // through its normal connections.
    void deliver(const QGeoPositionInfo &info) { emit positionUpdated(info); }
    void fail(Error error) { emit errorOccurred(error); }

    // -1 means "never set", so reading 0 or the first-fix timeout proves that the call happened.
    int interval = -1;
    bool updating = false;
    int requestTimeout = -1;
};

QGeoPositionInfo
positionInfo(std::initializer_list<std::pair<QGeoPositionInfo::Attribute, double>> attributes)
{
    // A valid fix at a fixed coordinate and the current UTC time; an empty attribute list gives a
    // fix with no accuracy and no direction.
    QGeoPositionInfo info(QGeoCoordinate(22.54, 113.95), QDateTime::currentDateTimeUtc());
    for (const auto &[attribute, value] : attributes)
        info.setAttribute(attribute, value);
    return info;
}

TEST(QtPositionSourceTest, TurnsQtFixesIntoFixesAndHeadings)
{
    auto *fake = new FakeQtSource;
    QtPositionSource source(fake);
    LocationRecorder recorder(&source);
    EXPECT_EQ(fake->interval, 0); // every fix the receiver has, no filtering
    EXPECT_EQ(fake->preferredPositioningMethods(), QGeoPositionInfoSource::AllPositioningMethods);

    fake->deliver(positionInfo({})); // not started: dropped
    source.start();
    EXPECT_TRUE(fake->updating);
    // start() must also ask for a single update, bounded by the class's first-fix timeout.
    EXPECT_EQ(fake->requestTimeout, QtPositionSource::firstFixTimeoutMs);

    using A = QGeoPositionInfo;
    // Carries a direction, so it should produce a heading as well as a fix; the next update has
    // neither accuracy nor direction and yields only a fix.
    fake->deliver(
        positionInfo({{A::HorizontalAccuracy, 8.5}, {A::Direction, 123.0}, {A::DirectionAccuracy, 4.0}}));
    fake->deliver(positionInfo({}));
    fake->deliver(QGeoPositionInfo()); // invalid: dropped
    // Should reach the recorder as one readable message.
    fake->fail(QGeoPositionInfoSource::AccessError);
    source.stop();
    EXPECT_FALSE(fake->updating);
    fake->deliver(positionInfo({}));

    // Only the two valid updates made while running count; the pre-start, invalid and post-stop
    // ones are gone.
    ASSERT_EQ(recorder.fixes.size(), 2u);
    EXPECT_EQ(recorder.fixes[0].coordinate, QGeoCoordinate(22.54, 113.95));
    EXPECT_EQ(recorder.fixes[0].horizontalAccuracy, 8.5);
    EXPECT_FALSE(recorder.fixes[1].horizontalAccuracy.has_value());
    ASSERT_EQ(recorder.headings.size(), 1u);
    EXPECT_EQ(recorder.headings[0].degrees, 123.0);
    EXPECT_EQ(recorder.headings[0].accuracy, 4.0);
    EXPECT_EQ(recorder.failures, QStringList{"access to the position source was denied"});
}

} // namespace
