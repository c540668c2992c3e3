#pragma once

#include <QJsonObject>
#include <functional>

namespace platform {
class Screen;
}

// Where the run set-up screens get the run screen from. The run screen is made in code and handed its run
// data before it is pushed; it registers its maker here once, so the set-up screens need not know its class.
class RunScreenFactory
{
public:
    using Maker = std::function<platform::Screen *(const QJsonObject &gameData)>;

    // Replaces the maker; an empty one removes it.
    static void install(Maker maker);
    static bool isInstalled();

    // Makes a run screen for `gameData` and pushes it (animated) onto the stack of `source`. Without a maker,
    // or when `source` is in no stack, the push is logged and ignored. Returns whether a screen was pushed.
    static bool push(platform::Screen *source, const QJsonObject &gameData);

private:
    static Maker &maker();
};
