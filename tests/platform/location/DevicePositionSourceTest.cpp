/*
 * Tests DevicePositionSource against a fake PositioningBackend whose Receiver records start, stop
 * and its own destruction in the backend's flags. The fake keeps the Handlers the source passes to
 * createReceiver, so the test can call them the way a real receiver would, and a LocationRecorder
 * collects what the source emits. Other cases check that create gives null without a backend or
 * without a receiver, and that the real backend instance loads and is the same object on each
 * call.
 */
#include "platform/location/DevicePositionSource.h"

#include "LocationRecorder.h"
#include "platform/location/PositioningBackend.h"

#include <gtest/gtest.h>

using platform::DevicePositionSource;
using platform::PositionReceiver;

namespace {

// A backend whose receiver the test drives through the handlers the source gave it.
class FakePositioningBackend : public platform::PositioningBackend
{
public:
    // Writes into the backend's fields, because the receiver itself is owned and destroyed by the
    // source.
    class Receiver : public PositionReceiver
    {
    public:
        explicit Receiver(FakePositioningBackend &backend) : m_backend(backend) {}
        // Clearing alive here lets the test prove that destroying the source also destroyed its
        // receiver.
        ~Receiver() override { m_backend.alive = false; }
        void start() override { m_backend.started = true; }
        void stop() override { m_backend.started = false; }

    private:
        FakePositioningBackend &m_backend;
    };

    // The handlers are kept before the hasReceiver check, so even a refused create leaves them in
    // place.
    std::unique_ptr<PositionReceiver> createReceiver(PositionReceiver::Handlers given) override
    {
        handlers = std::move(given);
        if (!hasReceiver)
            return nullptr;
        alive = true;
        return std::make_unique<Receiver>(*this);
    }

    bool hasReceiver = true;
    PositionReceiver::Handlers handlers;
    bool started = false;
    bool alive = false;
};

TEST(DevicePositionSourceTest, PassesOnWhatTheReceiverReportsAndOwnsIt)
{
    FakePositioningBackend backend;
    {
        // create hands over a raw pointer; the unique_ptr makes the source, and with it the
        // receiver, go away at the end of this block.
        const std::unique_ptr<DevicePositionSource> source(DevicePositionSource::create(&backend));
        ASSERT_NE(source, nullptr);
        LocationRecorder recorder(source.get());
        source->start();
        EXPECT_TRUE(source->isActive());
        EXPECT_TRUE(backend.started);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The fields are the coordinate, the horizontal accuracy of 8.5 and the time; the source
        // should pass them on unchanged as one fix.
        backend.handlers.position({{22.54, 113.95}, 8.5, now});
        backend.handlers.heading({123.0, 4.0, now});
        // A failure message reaches the recorder word for word, and it does not stop the source.
        backend.handlers.failure("access to the position source was denied");
        source->stop();
        EXPECT_FALSE(source->isActive());
        EXPECT_FALSE(backend.started);

        ASSERT_EQ(recorder.fixes.size(), 1u);
        EXPECT_EQ(recorder.fixes[0].coordinate, (platform::Coordinate{22.54, 113.95}));
        EXPECT_EQ(recorder.fixes[0].horizontalAccuracy, 8.5);
        ASSERT_EQ(recorder.headings.size(), 1u);
        EXPECT_EQ(recorder.headings[0].degrees, 123.0);
        EXPECT_EQ(recorder.failures, QStringList{"access to the position source was denied"});
    }
    // Destroying the source must destroy the receiver it took from the backend.
    EXPECT_FALSE(backend.alive);
}

// No module, or a machine without a receiver, gives no source: the location service then reports a failure
// at its start, which the screens already show.
TEST(DevicePositionSourceTest, WithoutBackendOrReceiverThereIsNoSource)
{
    EXPECT_EQ(DevicePositionSource::create(nullptr), nullptr);
    FakePositioningBackend backend;
    backend.hasReceiver = false;
    EXPECT_EQ(DevicePositionSource::create(&backend), nullptr);
}

// The positioning module is found from the tests' folder too.
TEST(DevicePositionSourceTest, ThePositioningModuleLoads)
{
    platform::PositioningBackend *backend = platform::PositioningBackend::instance();
    ASSERT_NE(backend, nullptr);
    // A second call must return the same pointer.
    EXPECT_EQ(platform::PositioningBackend::instance(), backend);
}

} // namespace
