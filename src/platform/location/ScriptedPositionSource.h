#pragma once

#include "platform/location/PositionSource.h"

namespace platform {

// A position source driven by its owner: tests and demos hand it fixes, headings and failures, and it passes
// them on at once while started, as a receiver would. It counts starts and stops so a test can check who
// turned it on.
class ScriptedPositionSource : public PositionSource
{
    Q_OBJECT

public:
    using PositionSource::PositionSource;

    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int startCount() const { return m_startCount; }
    int stopCount() const { return m_stopCount; }

    // Each returns whether it was delivered: a stopped source delivers nothing.
    bool deliver(const LocationFix &fix);
    // A fix at a coordinate with an accuracy, stamped now.
    bool deliver(double latitude, double longitude, std::optional<double> horizontalAccuracy);
    bool deliverHeading(const LocationHeading &heading);
    // Failures are delivered whether started or not, as a receiver reports a lost permission at any time.
    void fail(const QString &error);

private:
    bool m_active = false;
    int m_startCount = 0;
    int m_stopCount = 0;
};

} // namespace platform
