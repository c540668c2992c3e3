#pragma once
// A call as the handlers read it: the query's values by key and the value after the action in the path.

#include "TestServerRows.h"
#include "TestServerState.h"

#include <algorithm>
#include <iterator>

struct TestServerState::Call
{
    const FakeServer::Request &request;
    QString pathValue;

    bool has(const char *key) const
    {
        return std::any_of(request.queryItems.cbegin(), request.queryItems.cend(),
                           [key](const auto &item) { return item.first == QLatin1String(key); });
    }
    QString text(const char *key) const { return request.queryValue(QString::fromLatin1(key)); }
    qint64 number(const char *key) const { return serverRows::integer(text(key)); }
    bool sameOrUnasked(const char *key, const QJsonValue &value) const
    {
        return text(key).isEmpty() || text(key) == value.toString();
    }
    // Outside a box only when all four corners were sent as numbers.
    bool insideBox(const QJsonValue &lat, const QJsonValue &lng) const
    {
        bool valid[4] = {};
        const double minLat = text("minLat").toDouble(&valid[0]);
        const double minLng = text("minLng").toDouble(&valid[1]);
        const double maxLat = text("maxLat").toDouble(&valid[2]);
        const double maxLng = text("maxLng").toDouble(&valid[3]);
        if (!std::all_of(std::begin(valid), std::end(valid), [](bool v) { return v; }))
            return true;
        const double latitude = lat.isString() ? lat.toString().toDouble() : lat.toDouble();
        const double longitude = lng.isString() ? lng.toString().toDouble() : lng.toDouble();
        return latitude >= minLat && latitude <= maxLat && longitude >= minLng && longitude <= maxLng;
    }
};
