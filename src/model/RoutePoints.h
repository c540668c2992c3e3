#pragma once

#include "platform/map/Coordinate.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// The places of a game's route as the server holds them, read from the "Data" of its points reply: rows of
// {"OrderId", "Lat", "Lng"}, one per place.
class RoutePoints
{
public:
    // A row whose OrderId is not a whole number from 0 to the number of rows less one, or whose Lat or Lng is
    // not a number, is ignored; of the rows left with one OrderId the first counts; they follow in OrderId
    // order, any gap closed. Nullopt when the rows are not a list.
    static std::optional<QList<platform::Coordinate>> fromRows(const QJsonValue &rows);
};
