#pragma once
// The run the run benchmarks play: laps of a 300 m circle in Shenzhen at about 3 m/s, and a 100-point route
// on a ring 1.5 km out, so every treasure is placed by scanning all of its points and none is reached.

#include "platform/map/Coordinate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <numbers>

namespace benchTrack {

constexpr platform::Coordinate centre{22.5430, 113.9523};
constexpr int routePoints = 100;

inline platform::Coordinate runnerAt(int second)
{
    const double angle = second * 3.0 / 300.0;
    return {centre.latitude + 0.0027 * std::sin(angle), centre.longitude + 0.0029 * std::cos(angle)};
}

inline QJsonArray route()
{
    QJsonArray points;
    for (int i = 0; i < routePoints; ++i) {
        const double angle = i * 2 * std::numbers::pi / routePoints;
        points.append(QJsonObject{{"Lat", centre.latitude + 0.0135 * std::sin(angle)},
                                  {"Lng", centre.longitude + 0.0146 * std::cos(angle)}});
    }
    return points;
}

} // namespace benchTrack
