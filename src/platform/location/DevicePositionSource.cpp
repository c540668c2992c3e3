/*
 * Turns a positioning backend's receiver into a PositionSource: create() hands the backend
 * callbacks that re-emit each fix, heading and failure as this source's signals, and start() and
 * stop() record the state and pass the call on to the receiver.
 */
#include "platform/location/DevicePositionSource.h"

#include "platform/location/PositioningBackend.h"

namespace platform {

DevicePositionSource *DevicePositionSource::create(PositioningBackend *backend, QObject *parent)
{
    if (!backend)
        return nullptr;
    // Held in a unique_ptr so that the source is deleted again when the backend makes no receiver.
    std::unique_ptr<DevicePositionSource> source(new DevicePositionSource(parent));
    DevicePositionSource *self = source.get();
    source->m_receiver = backend->createReceiver({
        .position = [self](const LocationFix &fix) { emit self->positionUpdated(fix); },
        .heading = [self](const LocationHeading &heading) { emit self->headingUpdated(heading); },
        .failure = [self](const QString &error) { emit self->failed(error); },
    });
    return source->m_receiver ? source.release() : nullptr;
}

void DevicePositionSource::start()
{
    m_active = true;
    m_receiver->start();
}

void DevicePositionSource::stop()
{
    m_active = false;
    m_receiver->stop();
}

} // namespace platform
