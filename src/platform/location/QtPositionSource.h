#pragma once

#include "platform/location/PositionSource.h"

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace platform {

// A receiver reached through Qt Positioning, asked for its most accurate fixes as often as it has them.
// Heading comes from the fixes' direction of travel where the receiver reports one. No first fix within
// firstFixTimeoutMs of a start is reported as a failure; the source keeps listening all the same.
class QtPositionSource : public PositionSource
{
    Q_OBJECT

public:
    static constexpr int firstFixTimeoutMs = 30'000;

    // Takes ownership of the Qt source.
    explicit QtPositionSource(QGeoPositionInfoSource *source, QObject *parent = nullptr);

    // The machine's default Qt source, or null where it has none.
    static QtPositionSource *createDefault(QObject *parent = nullptr);

    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    void handlePosition(const QGeoPositionInfo &info);

    QGeoPositionInfoSource *m_source;
    bool m_active = false;
};

} // namespace platform
