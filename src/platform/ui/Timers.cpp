/*
 * Converts a delay in seconds to whole milliseconds and hands the callback to a QTimer bound to
 * the context, so Qt drops the call once the context is deleted.
 */
#include "platform/ui/Timers.h"

#include <QPointer>
#include <QTimer>
#include <chrono>

namespace platform {

namespace {
std::chrono::milliseconds interval(double seconds)
{
    // Rounds to the nearest millisecond, so 0.0015 s becomes 2 ms. Zero, negative and NaN delays
    // all fail the test and become 0, so the call runs on a later pass of the event loop.
    return std::chrono::milliseconds(seconds > 0 ? qRound64(seconds * 1000) : 0);
}
} // namespace

void after(QObject *context, double seconds, std::function<void()> fn)
{
    if (!context) {
        qWarning("after: refused a delayed call without a context");
        return;
    }
    // Qt 6.4 posts a zero-delay single shot without watching its context, so the guard checks it again.
    QTimer::singleShot(interval(seconds), context, [guard = QPointer<QObject>(context), fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

QTimer *every(QObject *context, double seconds, std::function<void()> fn)
{
    if (!context) {
        qWarning("every: refused a timer without a context");
        return nullptr;
    }
    // The context owns the timer, so the timer dies with it.
    auto *timer = new QTimer(context);
    timer->setInterval(interval(seconds));
    QObject::connect(timer, &QTimer::timeout, context, std::move(fn));
    timer->start();
    return timer;
}

} // namespace platform
