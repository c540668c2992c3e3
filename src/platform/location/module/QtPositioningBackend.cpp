/*
 * Makes a QtPositionReceiver over Qt's default source, or returns null when the machine offers
 * none. The receiver takes over both the Qt source and the handlers.
 */
#include "platform/location/module/QtPositioningBackend.h"

#include "platform/location/module/QtPositionReceiver.h"

#include <QGeoPositionInfoSource>

namespace platform {

std::unique_ptr<PositionReceiver> QtPositioningBackend::createReceiver(PositionReceiver::Handlers handlers)
{
    QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nullptr;
    return std::make_unique<QtPositionReceiver>(source, std::move(handlers));
}

} // namespace platform
