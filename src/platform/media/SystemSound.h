#pragma once

#include <functional>

namespace platform {

// Short system sounds by number: alert plays the app's own chime; vibrate shakes the device where it has a
// vibrator, and a desktop has none, so it only logs. Other numbers are logged and ignored.
class SystemSound
{
public:
    static constexpr int alert = 1007;
    static constexpr int vibrate = 4095;

    static void play(int id);

    // Called with every id passed to play(), heard or not; tests use it to see which sounds a screen asked
    // for. An empty function removes it.
    static void setObserver(std::function<void(int id)> observer);
};

} // namespace platform
