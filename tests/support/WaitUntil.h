#pragma once
// Waiting on a condition without sleeping through it: Qt events, including deferred deletes, keep flowing
// while the condition is polled, so replies, timers and deleteLater() all make progress in the meantime.

#include <functional>

// Returns the condition's result once it holds or once timeoutMs have passed.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
