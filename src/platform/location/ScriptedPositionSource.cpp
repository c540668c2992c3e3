/*
 * Lets its owner push fixes, headings and failures through PositionSource's signals by hand.
 * start() and stop() only flip the active flag and count calls; that flag gates every delivery
 * except a failure.
 */
#include "platform/location/ScriptedPositionSource.h"

namespace platform {

void ScriptedPositionSource::start()
{
    m_active = true;
    ++m_startCount;
}

void ScriptedPositionSource::stop()
{
    m_active = false;
    ++m_stopCount;
}

bool ScriptedPositionSource::deliver(const LocationFix &fix)
{
    if (m_active)
        emit positionUpdated(fix);
    return m_active;
}

bool ScriptedPositionSource::deliver(double latitude, double longitude,
                                     std::optional<double> horizontalAccuracy)
{
    // Stamped with the current UTC time, so tests need not build a timestamp.
    return deliver(
        LocationFix{Coordinate{latitude, longitude}, horizontalAccuracy, QDateTime::currentDateTimeUtc()});
}

bool ScriptedPositionSource::deliverHeading(const LocationHeading &heading)
{
    if (m_active)
        emit headingUpdated(heading);
    return m_active;
}

void ScriptedPositionSource::fail(const QString &error)
{
    emit failed(error);
}

} // namespace platform
