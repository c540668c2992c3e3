/*
 * Picks a position source from the environment, or takes one it is given, and owns it. It re-emits
 * the source's fix, heading and failure signals as its own, so observers connect to the service
 * alone. start() and stop() pass through to the source and keep the running flag. Without a
 * source, start() still reports a failure, through the event loop.
 */
#include "platform/location/LocationService.h"

#include "platform/location/DevicePositionSource.h"
#include "platform/location/GpxReplaySource.h"
#include "platform/location/PositionSource.h"
#include "platform/location/PositioningBackend.h"

#include <QDebug>

namespace platform {

namespace {

// An unset variable gives 1. Text that is not a number, or is zero or negative such as "0" or
// "-2", logs a warning and also gives 1.
double trackSpeedFromEnvironment()
{
    const QString text = qEnvironmentVariable("RUNQUEST_TRACK_SPEED");
    if (text.isEmpty())
        return 1.0;
    bool ok = false;
    const double speed = text.toDouble(&ok);
    if (ok && speed > 0)
        return speed;
    qWarning() << "LocationService: RUNQUEST_TRACK_SPEED" << text << "is not a positive number; using 1";
    return 1.0;
}

} // namespace

LocationService::LocationService(QObject *parent) : LocationService(createSource(), parent) {}

LocationService::LocationService(PositionSource *source, QObject *parent) : QObject(parent), m_source(source)
{
    if (!m_source)
        return;
    // Made a child so it is destroyed with the service; the QPointer turns null should the source
    // be destroyed first.
    m_source->setParent(this);
    connect(m_source, &PositionSource::positionUpdated, this, &LocationService::positionUpdated);
    connect(m_source, &PositionSource::headingUpdated, this, &LocationService::headingUpdated);
    connect(m_source, &PositionSource::failed, this, &LocationService::failed);
}

LocationService::~LocationService()
{
    // QObject deletes children only after this body has run, so the source still exists here and
    // is stopped first.
    stop();
}

PositionSource *LocationService::createSource(QObject *parent)
{
    const QString track = qEnvironmentVariable("RUNQUEST_TRACK");
    if (!track.isEmpty())
        return new GpxReplaySource(track, trackSpeedFromEnvironment(), parent);
    return DevicePositionSource::create(PositioningBackend::instance(), parent);
}

void LocationService::start()
{
    m_running = true;
    if (m_source) {
        m_source->start();
        return;
    }
    // From the event loop, as any source's failure arrives.
    QMetaObject::invokeMethod(
        this, [this] { emit failed(QStringLiteral("this machine has no position source")); },
        Qt::QueuedConnection);
}

void LocationService::stop()
{
    m_running = false;
    if (m_source)
        m_source->stop();
}

} // namespace platform
