#pragma once

#include "platform/map/Coordinate.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// What the "Data" of a run's start reply gives the run: its id and start time, the points it sets (a free
// run's treasure places, a school run's or race's route) in the order sent, the life it starts with and the
// character's reach. Values are read as forgivingly as every reply's; "Data" that is not an object reads as
// a reply that names nothing.
struct RunStartReply
{
    // "RunId" and "StartTime" as texts (a number in plain decimal); null when missing.
    QString runId = {};
    QString startTime = {};
    // "Points", each {"Lat", "Lng"}; a missing or unreadable value reads as 0.
    QList<platform::Coordinate> points = {};
    // Whether every point names its latitude and longitude (neither missing nor null).
    bool pointsPlaced = true;
    // "LifeValue", before the friend's extra life; none when missing or null. A text beyond 64 bits reads as
    // the 64-bit limit on its side.
    std::optional<qint64> life = {};
    // "LenValue", the metres the character's reach adds to the pick-up radius; none when missing or null.
    std::optional<double> reach = {};

    // The points as a route to lead along: none when a point lacks its place, which would put it at (0, 0),
    // where no runner ever reaches it.
    std::optional<QList<platform::Coordinate>> route() const;

    static RunStartReply fromData(const QJsonValue &data);

    friend bool operator==(const RunStartReply &, const RunStartReply &) = default;
};
