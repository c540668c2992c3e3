#pragma once

#include "platform/location/LocationFix.h"
#include "platform/location/LocationHeading.h"

#include <QString>
#include <functional>

namespace platform {

// The machine's position receiver, made by the positioning module (PositioningBackend). It calls its
// handlers on the thread that made it: fixes and headings only between start() and stop(), failures at any
// time. Destroying it stops it.
class PositionReceiver
{
public:
    struct Handlers
    {
        std::function<void(const LocationFix &fix)> position;
        std::function<void(const LocationHeading &heading)> heading;
        // The receiver cannot deliver (no permission, closed, no first fix in time); the text says why.
        std::function<void(const QString &error)> failure;
    };

    virtual ~PositionReceiver() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace platform
