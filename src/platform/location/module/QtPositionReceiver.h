#pragma once

#include "platform/location/PositionReceiver.h"

#include <memory>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace platform {

// A receiver reached through Qt Positioning, asked for its most accurate fixes as often as it has them.
// Heading comes from the fixes' direction of travel where the receiver reports one. No first fix within
// firstFixTimeoutMs of a start is reported as a failure; the receiver keeps listening all the same.
class QtPositionReceiver : public PositionReceiver
{
public:
    static constexpr int firstFixTimeoutMs = 30'000;

    // Takes ownership of the Qt source.
    QtPositionReceiver(QGeoPositionInfoSource *source, Handlers handlers);
    ~QtPositionReceiver() override;

    void start() override;
    void stop() override;

private:
    void handlePosition(const QGeoPositionInfo &info);

    std::unique_ptr<QGeoPositionInfoSource> m_source;
    Handlers m_handlers;
    bool m_active = false;
};

} // namespace platform
