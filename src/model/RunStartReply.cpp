/*
 * Reads a run's start reply and hands its points out as a route only when every point was placed.
 */
#include "model/RunStartReply.h"

#include "net/ServerValue.h"
#include "util/GameUtil.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<QList<platform::Coordinate>> RunStartReply::route() const
{
    // Unplaced points are still kept in points; only this route view withholds them.
    if (!pointsPlaced)
        return std::nullopt;
    return points;
}

RunStartReply RunStartReply::fromData(const QJsonValue &data)
{
    // A Data that is not an object gives an empty object here, so every key below reads as
    // missing.
    const QJsonObject object = data.toObject();
    const QJsonArray points = object.value(QStringLiteral("Points")).toArray();
    const QJsonValue life = object.value(QStringLiteral("LifeValue"));
    const QJsonValue reach = object.value(QStringLiteral("LenValue"));
    RunStartReply reply;
    reply.runId = ServerValue::toText(object.value(QStringLiteral("RunId")));
    reply.startTime = ServerValue::toText(object.value(QStringLiteral("StartTime")));
    reply.points = GameUtil::coordinatesOf(points);
    // GameUtil::routeOf is asked only for its yes or no; the points themselves come from
    // coordinatesOf.
    reply.pointsPlaced = GameUtil::routeOf(points).has_value();
    if (!ServerValue::isNone(life))
        reply.life = ServerValue::toInteger(life);
    if (!ServerValue::isNone(reach))
        reply.reach = ServerValue::toDouble(reach);
    return reply;
}
