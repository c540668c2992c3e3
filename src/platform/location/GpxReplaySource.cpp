#include "platform/location/GpxReplaySource.h"

#include "platform/geodesy/SphericalGeodesy.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform {

namespace {

constexpr int millisecondsWithoutTimes = 1000;

} // namespace

GpxReplaySource::GpxReplaySource(const QString &path, double speedFactor, QObject *parent)
    : PositionSource(parent), m_path(path), m_speedFactor(speedFactor > 0 ? speedFactor : 1.0)
{
    if (!(speedFactor > 0))
        qWarning() << "GpxReplaySource: speed factor" << speedFactor << "is not positive; replaying at 1";
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &GpxReplaySource::deliverNext);
    m_reader.setMaxThreadCount(1);
}

GpxReplaySource::~GpxReplaySource()
{
    m_reader.waitForDone();
}

void GpxReplaySource::start()
{
    if (m_active)
        return;
    m_active = true;
    if (!m_track) {
        load();
        return;
    }
    // The first fix of a restart comes from the event loop, like a receiver's first answer.
    if (m_track->isValid())
        m_timer.start(0);
}

void GpxReplaySource::stop()
{
    m_active = false;
    m_timer.stop();
}

void GpxReplaySource::load()
{
    if (m_loading)
        return;
    m_loading = true;
    m_reader.start([this, path = m_path] {
        auto track = std::make_shared<GpxTrack>(GpxTrack::fromFile(path));
        // The destructor waits for this read, so the source is still here to post to.
        QMetaObject::invokeMethod(
            this, [this, track] { loaded(std::move(*track)); }, Qt::QueuedConnection);
    });
}

void GpxReplaySource::loaded(GpxTrack track)
{
    m_loading = false;
    m_track = std::move(track);
    if (!m_track->isValid()) {
        // Nobody but the log may see it on the desktop: the run screen only waits for a position.
        qWarning().noquote() << "GpxReplaySource: the track" << m_path
                             << "is refused:" << m_track->errorString();
        emit failed(m_track->errorString());
        return;
    }
    // Stopped while the track was read: the first fix waits for the next start().
    if (m_active)
        m_timer.start(0);
}

qsizetype GpxReplaySource::pointCount() const
{
    return m_track ? qsizetype(m_track->points().size()) : 0;
}

bool GpxReplaySource::deliverNext()
{
    if (!m_active || !m_track || m_next >= pointCount())
        return false;
    const qsizetype index = m_next++;
    const GpxTrack::Point &point = m_track->points()[size_t(index)];
    const QDateTime now = QDateTime::currentDateTimeUtc();
    emit positionUpdated(LocationFix{point.coordinate, point.horizontalAccuracy, now});
    // A handler may have stopped the source; then nothing more is due.
    if (!m_active)
        return true;
    if (const auto heading = headingAt(index, now))
        emit headingUpdated(*heading);
    schedule();
    return true;
}

void GpxReplaySource::schedule()
{
    m_timer.stop();
    if (m_active && m_next < pointCount())
        m_timer.start(delayBefore(m_next));
}

std::optional<int> GpxReplaySource::nextDelayMs() const
{
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.interval();
}

int GpxReplaySource::delayBefore(qsizetype index) const
{
    if (index == 0)
        return 0;
    const auto &points = m_track->points();
    const auto &previous = points[size_t(index - 1)].time;
    const auto &current = points[size_t(index)].time;
    // Points out of time order follow at once rather than waiting backwards.
    const qint64 trackMs =
        previous && current ? std::max<qint64>(0, previous->msecsTo(*current)) : millisecondsWithoutTimes;
    const double delayMs = std::round(double(trackMs) / m_speedFactor);
    return int(std::min(delayMs, double(std::numeric_limits<int>::max())));
}

std::optional<LocationHeading> GpxReplaySource::headingAt(qsizetype index, const QDateTime &timestamp) const
{
    const auto &points = m_track->points();
    const qsizetype from = index > 0 ? index - 1 : 0;
    const qsizetype to = index > 0 ? index : 1;
    if (to >= qsizetype(points.size()))
        return std::nullopt;
    const Coordinate &a = points[size_t(from)].coordinate;
    const Coordinate &b = points[size_t(to)].coordinate;
    if (SphericalGeodesy::metres(a, b) == 0)
        return std::nullopt;
    return LocationHeading{SphericalGeodesy::initialBearing(a, b), std::nullopt, timestamp};
}

} // namespace platform
