/*
 * Keeps the idle-timer request in a process-wide flag, false at start, which isDisabled reads
 * back.
 */
#include "platform/media/IdleTimer.h"

namespace platform {

namespace {

bool idleTimerDisabled = false;

} // namespace

void IdleTimer::setDisabled(bool disabled)
{
    idleTimerDisabled = disabled;
}

bool IdleTimer::isDisabled()
{
    return idleTimerDisabled;
}

} // namespace platform
