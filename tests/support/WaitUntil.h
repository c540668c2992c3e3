#pragma once
// Waiting on a condition without sleeping through it: Qt events, including deferred deletes, keep flowing
// while the condition is polled, so replies, timers and deleteLater() all make progress in the meantime.

#include <functional>

// Returns the condition's result once it holds or once timeoutMs have passed. The default is generous: a
// condition that holds returns at once, and a busy machine may take many times the usual while.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);
