#pragma once

#include "platform/map/Coordinate.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

// The track points of a GPX file (1.0 or 1.1), in file order across all tracks and segments. Each point has
// its coordinate, its time if it has one, and its horizontal accuracy if it has one: the metres of an <hAcc>
// among its <extensions>, as phones record it, else <hdop> × metresPerHdop, the usual rule of thumb for a
// consumer receiver and what our sample track is written for. A point with neither has no accuracy.
class GpxTrack
{
public:
    static constexpr double metresPerHdop = 5.0;

    struct Point
    {
        Coordinate coordinate;
        std::optional<QDateTime> time;
        std::optional<double> horizontalAccuracy;
    };

    // A file that cannot be opened, is not well-formed XML, holds a point without a valid lat/lon or with an
    // unreadable time, hdop or hAcc (negative, not a number, or an accuracy beyond any finite size), or has
    // no points at all gives an invalid track with the reason.
    static GpxTrack fromFile(const QString &path);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    const std::vector<Point> &points() const { return m_points; }

private:
    std::vector<Point> m_points;
    QString m_error;
};

} // namespace platform
