#pragma once

#include "platform/location/GpxTrack.h"
#include "platform/location/PositionSource.h"

#include <QThreadPool>
#include <QTimer>
#include <optional>

namespace platform {

// Plays a GPX track as if a receiver were walking it: each point becomes a fix, delivered after the time
// its <time> says passed since the previous point (1 s where either has no time), divided by the speed
// factor. A fix is stamped with the moment it is delivered, as a live receiver would stamp it; the track's
// own times only set the pace. After each fix whose position differs from the previous one comes a heading
// along the track (the first fix takes the direction towards the second). The replay ends at the last
// point. The file is read at the first start(), on a worker thread: a long track takes a second or more to
// parse, which the window must not wait for. The first fix comes once it is read; a missing or malformed one
// is reported once through failed(), after which the source stays silent.
class GpxReplaySource : public PositionSource
{
    Q_OBJECT

public:
    explicit GpxReplaySource(const QString &path, double speedFactor = 1.0, QObject *parent = nullptr);
    // Waits for a read under way.
    ~GpxReplaySource() override;

    QString path() const { return m_path; }
    double speedFactor() const { return m_speedFactor; }

    // Starting again after stop() resumes at the point that was due next.
    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

    // Delivers the next fix now rather than at its time, and schedules the one after from there; returns
    // false when there is none (not started, track not read yet or unreadable, or the end). Lets tests step
    // through a track without waiting.
    bool deliverNext();
    // Milliseconds from the last delivered fix to the next, or none when no fix is scheduled.
    std::optional<int> nextDelayMs() const;
    // Points of the loaded track (0 until it is read), and how many of them have been delivered.
    qsizetype pointCount() const;
    qsizetype deliveredCount() const { return m_next; }

private:
    void load();
    void loaded(GpxTrack track);
    int delayBefore(qsizetype index) const;
    void schedule();
    std::optional<LocationHeading> headingAt(qsizetype index, const QDateTime &timestamp) const;

    QString m_path;
    double m_speedFactor;
    std::optional<GpxTrack> m_track;
    bool m_loading = false;
    qsizetype m_next = 0;
    bool m_active = false;
    QTimer m_timer;
    // Reads the track; waited for when the source goes.
    QThreadPool m_reader;
};

} // namespace platform
