#pragma once

#include "platform/location/LocationFix.h"
#include "platform/location/LocationHeading.h"
#include "platform/location/PositionSource.h"

#include <QObject>
#include <QPointer>

namespace platform {

// The app's position service: start and stop, and signals for each new fix, each new heading and a failure.
// It always asks its source for the best accuracy it has and filters nothing by distance. Observers connect
// to the signals and disconnect when they stop listening; the service keeps running for the others.
class LocationService : public QObject
{
    Q_OBJECT

public:
    // The environment's source: see createSource().
    explicit LocationService(QObject *parent = nullptr);
    // A given source, which the service takes over; a null one makes every start() report a failure.
    explicit LocationService(PositionSource *source, QObject *parent = nullptr);
    ~LocationService() override;

    // With RUNQUEST_TRACK naming a GPX file, a replay of it, sped up by RUNQUEST_TRACK_SPEED (default 1);
    // otherwise the machine's receiver through the positioning module (loaded here); null where it has none
    // or the module cannot be loaded.
    static PositionSource *createSource(QObject *parent = nullptr);

    void start();
    void stop();
    // Between start() and stop(), whether or not fixes arrive.
    bool isRunning() const { return m_running; }
    PositionSource *source() const { return m_source; }

signals:
    void positionUpdated(const platform::LocationFix &fix);
    void headingUpdated(const platform::LocationHeading &heading);
    void failed(const QString &error);

private:
    QPointer<PositionSource> m_source;
    bool m_running = false;
};

} // namespace platform
