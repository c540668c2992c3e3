#pragma once

#include "platform/location/PositioningBackend.h"

#include <QObject>

namespace platform {

// The positioning module's root over Qt Positioning. PluginModule loads it as the module "positioning".
class QtPositioningBackend : public QObject, public PositioningBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_POSITIONING_BACKEND_IID)
    Q_INTERFACES(platform::PositioningBackend)

public:
    std::unique_ptr<PositionReceiver> createReceiver(PositionReceiver::Handlers handlers) override;
};

} // namespace platform
