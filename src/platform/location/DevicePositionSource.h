#pragma once

#include "platform/location/PositionReceiver.h"
#include "platform/location/PositionSource.h"

#include <memory>

namespace platform {

class PositioningBackend;

// The machine's own receiver as a position source: what the receiver a positioning backend makes reports,
// passed on as the source's signals.
class DevicePositionSource : public PositionSource
{
    Q_OBJECT

public:
    // A source over the backend's receiver; null where there is no backend (its module did not load) or the
    // machine has no receiver.
    static DevicePositionSource *create(PositioningBackend *backend, QObject *parent = nullptr);

    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    explicit DevicePositionSource(QObject *parent) : PositionSource(parent) {}

    std::unique_ptr<PositionReceiver> m_receiver;
    bool m_active = false;
};

} // namespace platform
