// Route points of a reply, at every array in it, read the ways the screens read them: a game's points as the
// route editor loads them (rows of "OrderId", "Lat" and "Lng"), and the points of a run's start reply as the
// run takes them. The editor keeps at most one place per row, each a row's own, and has nothing to upload
// after loading them; a run's points give one coordinate each, and its route is all of them or none.
#include "FuzzSupport.h"
#include "games/RouteModel.h"
#include "model/RoutePoints.h"
#include "net/ServerValue.h"
#include "util/GameUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using platform::Coordinate;

namespace {

void readRows(const QJsonArray &rows)
{
    const std::optional<QList<Coordinate>> read = RoutePoints::fromRows(rows);
    FuzzSupport::require(read.has_value(), "rows in a list are read");
    const QList<Coordinate> &places = *read;
    FuzzSupport::require(places.size() <= rows.size(), "at most one place per row");
    for (const Coordinate &place : places)
        FuzzSupport::require(std::any_of(rows.begin(), rows.end(),
                                         [&place](const QJsonValue &row) {
                                             return row["Lat"].toDouble() == place.latitude &&
                                                    row["Lng"].toDouble() == place.longitude;
                                         }),
                             "a place is a row's own");
    RouteModel route;
    route.loadFromServer(places);
    FuzzSupport::require(route.nextUpload() == route.count(), "the places the server holds need no upload");
    route.length();
}

void readRunPoints(const QJsonArray &points)
{
    const QList<Coordinate> coordinates = GameUtil::coordinatesOf(points);
    FuzzSupport::require(coordinates.size() == points.size(), "one coordinate per point");
    const bool placed = std::all_of(points.begin(), points.end(), [](const QJsonValue &point) {
        return !ServerValue::isNone(ServerValue::at(point, QStringLiteral("Lat"))) &&
               !ServerValue::isNone(ServerValue::at(point, QStringLiteral("Lng")));
    });
    const std::optional<QList<Coordinate>> route = GameUtil::routeOf(points);
    FuzzSupport::require(route.has_value() == placed && (!route || *route == coordinates),
                         "a route is all the points, or none when one lacks its place");
}

void readEverywhere(const QJsonValue &json)
{
    if (json.isArray()) {
        readRows(json.toArray());
        readRunPoints(json.toArray());
        for (const QJsonValue &element : json.toArray())
            readEverywhere(element);
    } else if (json.isObject()) {
        for (const QJsonValue &member : json.toObject())
            readEverywhere(member);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    readEverywhere(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    return 0;
}
