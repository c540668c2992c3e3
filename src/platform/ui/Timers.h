#pragma once

#include <functional>

class QObject;
class QTimer;

namespace platform {

// Delayed calls and repeating timers tied to a context object: once the context is deleted the callback never
// runs. A null context is refused with a warning.

// Runs `fn` once, `seconds` from now.
void after(QObject *context, double seconds, std::function<void()> fn);

// Runs `fn` every `seconds` until the returned timer is stopped or deleted; the context owns the timer.
QTimer *every(QObject *context, double seconds, std::function<void()> fn);

} // namespace platform
