#pragma once

#include "platform/location/PositionReceiver.h"

#include <QtPlugin>
#include <memory>

namespace platform {

// Position receivers of this machine. Its implementation lives in the positioning module (PluginModule
// "positioning"), loaded when the location service is first used, so that starting the app does not load
// Qt Positioning.
class PositioningBackend
{
public:
    virtual ~PositioningBackend() = default;

    // The machine's default receiver, asked for its most accurate fixes as often as it has them and calling
    // `handlers`; null where the machine has none.
    virtual std::unique_ptr<PositionReceiver> createReceiver(PositionReceiver::Handlers handlers) = 0;

    // The positioning module's, loaded at the first call; null where the module cannot be loaded.
    static PositioningBackend *instance();
};

} // namespace platform

#define RUNQUEST_POSITIONING_BACKEND_IID "runquest.platform.PositioningBackend/1"
Q_DECLARE_INTERFACE(platform::PositioningBackend, RUNQUEST_POSITIONING_BACKEND_IID)
