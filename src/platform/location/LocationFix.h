#pragma once

#include <QDateTime>
#include <QGeoCoordinate>
#include <optional>

namespace platform {

// One position from a position source.
struct LocationFix
{
    QGeoCoordinate coordinate;
    // Radius in metres within which the true position lies; none when the source did not say.
    std::optional<double> horizontalAccuracy;
    // When the fix was taken, in UTC.
    QDateTime timestamp;
};

} // namespace platform
