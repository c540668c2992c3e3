/*
 * Checks that QtPositionReceiver drives a Qt position source and reports what it gets through a
 * struct of three callbacks: position, heading and failure. A fake Qt source records the interval,
 * running state and request timeout it receives and emits updates and errors on demand. The test's
 * callbacks append to local vectors and a string list, so the assertions read exactly what the
 * receiver passed out. Fixes arrive with a platform::Coordinate rather than a QGeoCoordinate.
 * Updates before start() and after stop() must be dropped, and start() must request a first fix
 * with the receiver's own timeout.
 */
#include "platform/location/module/QtPositionReceiver.h"

#include <QGeoPositionInfoSource>
#include <QStringList>
#include <gtest/gtest.h>

using platform::QtPositionReceiver;

namespace {

// A Qt position source under the test's control: it records what it was asked and emits what it is told.
class FakeQtSource : public QGeoPositionInfoSource
{
public:
    // No QObject parent is given, so no Qt parent deletes it automatically.
    FakeQtSource() : QGeoPositionInfoSource(nullptr) {}

    // The overrides save what the receiver asks for in the public fields below; the remaining ones
    // return fixed answers that never vary during the test.
    void setUpdateInterval(int msec) override { interval = msec; }
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override { updating = true; }
    void stopUpdates() override { updating = false; }
    void requestUpdate(int timeout) override { requestTimeout = timeout; }

    // These helpers emit the base class's signals, the same path a real source uses, so the
    // receiver's connections are exercised.
    void deliver(const QGeoPositionInfo &info) { emit positionUpdated(info); }
    void fail(Error error) { emit errorOccurred(error); }

    // Each field starts at -1 or false, so a changed value shows the matching call was made.
    int interval = -1;
    bool updating = false;
    int requestTimeout = -1;
};

QGeoPositionInfo
positionInfo(std::initializer_list<std::pair<QGeoPositionInfo::Attribute, double>> attributes)
{
    // Always a valid fix at one fixed coordinate; only the attributes passed in are set, so an
    // empty list leaves accuracy and direction unset.
    QGeoPositionInfo info(QGeoCoordinate(22.54, 113.95), QDateTime::currentDateTimeUtc());
    for (const auto &[attribute, value] : attributes)
        info.setAttribute(attribute, value);
    return info;
}

TEST(QtPositionReceiverTest, TurnsQtFixesIntoFixesAndHeadings)
{
    std::vector<platform::LocationFix> fixes;
    std::vector<platform::LocationHeading> headings;
    QStringList failures;
    auto *fake = new FakeQtSource;
    // The callbacks capture the locals by reference, so they must outlive the receiver's use of
    // them; here everything lives until the end of the test.
    QtPositionReceiver receiver(fake,
                                {
                                    .position = [&](const auto &fix) { fixes.push_back(fix); },
                                    .heading = [&](const auto &heading) { headings.push_back(heading); },
                                    .failure = [&](const QString &error) { failures.append(error); },
                                });
    EXPECT_EQ(fake->interval, 0); // every fix the receiver has, no filtering
    EXPECT_EQ(fake->preferredPositioningMethods(), QGeoPositionInfoSource::AllPositioningMethods);

    fake->deliver(positionInfo({})); // not started: dropped
    receiver.start();
    EXPECT_TRUE(fake->updating);
    // start() is expected to request one update, with firstFixTimeoutMs as its timeout.
    EXPECT_EQ(fake->requestTimeout, QtPositionReceiver::firstFixTimeoutMs);

    using A = QGeoPositionInfo;
    // Has a direction with accuracy 4, so a heading of 123° should be reported next to the fix
    // with accuracy 8.5.
    fake->deliver(
        positionInfo({{A::HorizontalAccuracy, 8.5}, {A::Direction, 123.0}, {A::DirectionAccuracy, 4.0}}));
    fake->deliver(positionInfo({}));
    fake->deliver(QGeoPositionInfo()); // invalid: dropped
    // The error enum should be turned into text and passed to the failure callback once.
    fake->fail(QGeoPositionInfoSource::AccessError);
    receiver.stop();
    EXPECT_FALSE(fake->updating);
    fake->deliver(positionInfo({}));

    // Two fixes: the ones before start, the invalid one and the one after stop must all be
    // dropped.
    ASSERT_EQ(fixes.size(), 2u);
    // Compares against platform::Coordinate, which shows the receiver converts the Qt coordinate
    // type.
    EXPECT_EQ(fixes[0].coordinate, (platform::Coordinate{22.54, 113.95}));
    EXPECT_EQ(fixes[0].horizontalAccuracy, 8.5);
    EXPECT_FALSE(fixes[1].horizontalAccuracy.has_value());
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0].degrees, 123.0);
    EXPECT_EQ(headings[0].accuracy, 4.0);
    EXPECT_EQ(failures, QStringList{"access to the position source was denied"});
}

} // namespace
