#pragma once

#include "platform/map/Coordinate.h"

#include <QDateTime>
#include <optional>

namespace platform {

// One position from a position source.
struct LocationFix
{
    Coordinate coordinate;
    // Radius in metres within which the true position lies; none when the source did not say.
    std::optional<double> horizontalAccuracy;
    // When the fix was taken, in UTC.
    QDateTime timestamp;
};

} // namespace platform
