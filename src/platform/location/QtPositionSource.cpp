/*
 * Adapts a Qt Positioning source to PositionSource. The constructor takes the Qt source over and
 * asks for every positioning method with no update interval. Qt's position updates become fixes,
 * plus headings where a direction is present, and Qt's errors become failure texts. start() also
 * requests one update with the first-fix timeout, so a silent source surfaces as a failure. Fixes
 * arriving while inactive are dropped.
 */
#include "platform/location/QtPositionSource.h"

#include <QGeoPositionInfoSource>

namespace platform {

namespace {

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("access to the position source was denied");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("the position source was closed");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        // With the 30 000 ms timeout this reads "within 30 s".
        return QStringLiteral("the position source gave no fix within %1 s")
            .arg(QtPositionSource::firstFixTimeoutMs / 1000);
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QStringLiteral("the position source failed");
}

std::optional<double> attribute(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute which)
{
    // Tells a missing attribute apart from a reported value, so an absent accuracy or direction
    // stays empty rather than becoming a number.
    if (!info.hasAttribute(which))
        return std::nullopt;
    return info.attribute(which);
}

} // namespace

QtPositionSource::QtPositionSource(QGeoPositionInfoSource *source, QObject *parent)
    : PositionSource(parent), m_source(source)
{
    // Owned from here on, so it is deleted with this source.
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    // As often as the receiver has a fix: there is no distance filter.
    m_source->setUpdateInterval(0);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &QtPositionSource::handlePosition);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) { emit failed(describe(error)); });
}

QtPositionSource *QtPositionSource::createDefault(QObject *parent)
{
    QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    return source ? new QtPositionSource(source, parent) : nullptr;
}

void QtPositionSource::start()
{
    m_active = true;
    m_source->startUpdates();
    // Some sources (a location service with nobody behind it) neither deliver nor complain; a first fix that
    // never comes is reported as a failure instead of leaving the app waiting in silence.
    m_source->requestUpdate(firstFixTimeoutMs);
}

void QtPositionSource::stop()
{
    m_active = false;
    m_source->stopUpdates();
}

void QtPositionSource::handlePosition(const QGeoPositionInfo &info)
{
    // Fixes that arrive after stop(), or that carry no valid coordinate, are dropped.
    if (!m_active || !info.isValid())
        return;
    const QDateTime timestamp = info.timestamp().toUTC();
    emit positionUpdated(
        LocationFix{info.coordinate(), attribute(info, QGeoPositionInfo::HorizontalAccuracy), timestamp});
    // A heading shares the fix's UTC timestamp and is emitted only when the fix reports a
    // direction.
    if (const auto direction = attribute(info, QGeoPositionInfo::Direction))
        emit headingUpdated(
            LocationHeading{*direction, attribute(info, QGeoPositionInfo::DirectionAccuracy), timestamp});
}

} // namespace platform
