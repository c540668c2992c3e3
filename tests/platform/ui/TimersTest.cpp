#include "platform/ui/Timers.h"

#include "support/WaitUntil.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using platform::after;
using platform::every;

namespace {

// The callbacks write into their context, so one that ran after the context's deletion is a use after free.
struct Counter : QObject
{
    int count = 0;
};

TEST(TimersTest, DelayedCallRunsOnlyWhileItsContextLives)
{
    Counter survivor;
    auto *doomed = new Counter;
    after(doomed, 0, [doomed] { ++doomed->count; });
    after(&survivor, 0, [&survivor] { ++survivor.count; });
    after(&survivor, 0.01, [&survivor] { ++survivor.count; });
    delete doomed;

    // Both survivor calls ran, the later one after the doomed call would have.
    EXPECT_TRUE(waitUntil([&] { return survivor.count == 2; }));
}

TEST(TimersTest, RepeatingTimerRunsUntilStoppedOrItsContextIsGone)
{
    Counter stopped;
    QTimer *stoppedTimer = every(&stopped, 0.001, [&stopped] { ++stopped.count; });
    auto *doomed = new Counter;
    QPointer<QTimer> doomedTimer = every(doomed, 0.001, [doomed] { ++doomed->count; });
    ASSERT_TRUE(waitUntil([&] { return stopped.count >= 3 && doomed->count >= 3; }));

    stoppedTimer->stop();
    const int stoppedAt = stopped.count;
    delete doomed;
    EXPECT_TRUE(doomedTimer.isNull()); // the context owned its timer

    Counter sentinel;
    after(&sentinel, 0.02, [&sentinel] { ++sentinel.count; });
    ASSERT_TRUE(waitUntil([&] { return sentinel.count == 1; }));
    EXPECT_EQ(stopped.count, stoppedAt);
}

TEST(TimersTest, RefusesANullContext)
{
    bool ran = false;
    after(nullptr, 0, [&] { ran = true; });
    EXPECT_EQ(every(nullptr, 0, [&] { ran = true; }), nullptr);
    Counter sentinel;
    after(&sentinel, 0, [&sentinel] { ++sentinel.count; });
    ASSERT_TRUE(waitUntil([&] { return sentinel.count == 1; }));
    EXPECT_FALSE(ran);
}

} // namespace
