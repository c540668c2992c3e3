#include "platform/location/module/QtPositionReceiver.h"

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
        return QStringLiteral("the position source gave no fix within %1 s")
            .arg(QtPositionReceiver::firstFixTimeoutMs / 1000);
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QStringLiteral("the position source failed");
}

std::optional<double> attribute(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute which)
{
    if (!info.hasAttribute(which))
        return std::nullopt;
    return info.attribute(which);
}

} // namespace

QtPositionReceiver::QtPositionReceiver(QGeoPositionInfoSource *source, Handlers handlers)
    : m_source(source), m_handlers(std::move(handlers))
{
    m_source->setParent(nullptr);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    // As often as the receiver has a fix: there is no distance filter.
    m_source->setUpdateInterval(0);
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, m_source.get(),
                     [this](const QGeoPositionInfo &info) { handlePosition(info); });
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, m_source.get(),
                     [this](QGeoPositionInfoSource::Error error) { m_handlers.failure(describe(error)); });
}

// Out of line, where QGeoPositionInfoSource is complete.
QtPositionReceiver::~QtPositionReceiver() = default;

void QtPositionReceiver::start()
{
    m_active = true;
    m_source->startUpdates();
    // Some sources (a location service with nobody behind it) neither deliver nor complain; a first fix that
    // never comes is reported as a failure instead of leaving the app waiting in silence.
    m_source->requestUpdate(firstFixTimeoutMs);
}

void QtPositionReceiver::stop()
{
    m_active = false;
    m_source->stopUpdates();
}

void QtPositionReceiver::handlePosition(const QGeoPositionInfo &info)
{
    if (!m_active || !info.isValid())
        return;
    const QDateTime timestamp = info.timestamp().toUTC();
    const QGeoCoordinate coordinate = info.coordinate();
    m_handlers.position(LocationFix{{coordinate.latitude(), coordinate.longitude()},
                                    attribute(info, QGeoPositionInfo::HorizontalAccuracy),
                                    timestamp});
    if (const auto direction = attribute(info, QGeoPositionInfo::Direction))
        m_handlers.heading(
            LocationHeading{*direction, attribute(info, QGeoPositionInfo::DirectionAccuracy), timestamp});
}

} // namespace platform
