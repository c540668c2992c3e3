#pragma once

#include <QDateTime>
#include <optional>

namespace platform {

// The direction the device is moving in, from a position source.
struct LocationHeading
{
    // Degrees clockwise from true north, in [0, 360).
    double degrees = 0;
    // Uncertainty in degrees; none when the source did not say.
    std::optional<double> accuracy;
    QDateTime timestamp;
};

} // namespace platform
