#pragma once

namespace platform {

// Keeps the screen from dimming and locking while the app needs it lit, as during a run. A desktop gives an
// app no such switch without a session service we do not use, so this records the request, for the app and
// its tests to read back, and changes nothing on the machine.
class IdleTimer
{
public:
    static void setDisabled(bool disabled);
    static bool isDisabled();
};

} // namespace platform
