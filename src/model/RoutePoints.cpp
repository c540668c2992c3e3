#include "model/RoutePoints.h"

#include <QJsonArray>
#include <QMap>
#include <cmath>

using platform::Coordinate;

std::optional<QList<Coordinate>> RoutePoints::fromRows(const QJsonValue &rows)
{
    if (!rows.isArray())
        return std::nullopt;
    const QJsonArray list = rows.toArray();
    // Keyed by OrderId, so that the places come out in order and a later duplicate finds its place taken.
    QMap<int, Coordinate> byOrder;
    for (const QJsonValue &row : list) {
        const QJsonValue order = row["OrderId"];
        const QJsonValue latitude = row["Lat"];
        const QJsonValue longitude = row["Lng"];
        if (!order.isDouble() || !latitude.isDouble() || !longitude.isDouble())
            continue;
        // Range-checked as a double before it becomes an int, so a huge number cannot overflow.
        const double orderId = order.toDouble();
        if (orderId != std::floor(orderId) || orderId < 0 || orderId >= double(list.size()))
            continue;
        if (!byOrder.contains(int(orderId)))
            byOrder.insert(int(orderId), {latitude.toDouble(), longitude.toDouble()});
    }
    return byOrder.values();
}
