/*
 * Answers the field, point and together-run calls from the rows the state holds. Each handler
 * reads its query through Call and returns an Answer built with ok or refused. The field lists are
 * filtered by City, and fieldsNear also orders them by distance to a sent position. addTogetherRun
 * builds its reply from a field and that field's points, and the only state it changes is
 * m_nextTogetherRunId.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>
#include <algorithm>

using namespace serverRows;

// KX_Fields, KX_Points, KX_YuePao

TestServerState::Answer TestServerState::fieldsByCity(const Call &call)
{
    return ok(array(filtered(m_fields, [&](const QJsonObject &field) {
        // An empty or absent City keeps every field; otherwise a field stays only when its City,
        // read as a string, equals the sent text.
        return call.sameOrUnasked("City", field[QLatin1String("City")]);
    })));
}

TestServerState::Answer TestServerState::fieldsNear(const Call &call)
{
    QList<QJsonObject> fields = filtered(m_fields, [&](const QJsonObject &field) {
        return call.sameOrUnasked("City", field[QLatin1String("City")]);
    });
    bool validLat = false;
    bool validLng = false;
    const double lat = call.text("Lat").toDouble(&validLat);
    const double lng = call.text("Lng").toDouble(&validLng);
    // The sort runs only when both Lat and Lng parse as numbers; with "Lat=abc" the fields keep
    // the order the City filter left them in.
    if (validLat && validLng) {
        // Nearest first; at a city's scale plain degrees order the fields well enough.
        const auto distance = [&](const QJsonObject &field) {
            // A field with no numeric Lat or Lng reads as 0 here, so it sorts as if it stood at
            // 0,0.
            const double dLat = field[QLatin1String("Lat")].toDouble() - lat;
            const double dLng = field[QLatin1String("Lng")].toDouble() - lng;
            // The squared distance orders the fields just as the true distance would, so no square
            // root is taken: a field 1 degree off in both directions scores 2.
            return dLat * dLat + dLng * dLng;
        };
        // stable_sort keeps the stored order among fields at equal distance.
        std::stable_sort(fields.begin(), fields.end(), [&](const QJsonObject &a, const QJsonObject &b) {
            return distance(a) < distance(b);
        });
    }
    return ok(array(fields));
}

TestServerState::Answer TestServerState::fieldPoints(const Call &call)
{
    const qint64 id = call.number("FieldId");
    return ok(array(filtered(m_points, [id](const QJsonObject &point) {
        return point[QLatin1String("FieldId")].toInteger() == id;
    })));
}

TestServerState::Answer TestServerState::addTogetherRun(const Call &call)
{
    const qint64 fieldId = call.number("FieldId");
    // A FieldId with no field row is refused before any points are gathered.
    const qsizetype field = indexOf(m_fields, "FieldId", fieldId);
    if (field < 0)
        return refused(QStringLiteral("场地不存在"));
    QJsonArray points;
    for (const QJsonObject &point : std::as_const(m_points)) {
        // Only the chosen field's points are copied, in m_points order, and only their Lat, Lng
        // and pointNo.
        if (point[QLatin1String("FieldId")].toInteger() == fieldId)
            points.append(QJsonObject{{"Lat", point[QLatin1String("Lat")]},
                                      {"Lng", point[QLatin1String("Lng")]},
                                      {"pointNo", point[QLatin1String("pointNo")]}});
    }
    // YPID takes the counter's current value and then advances it, so each call answers with a new
    // id; the reply itself is not added to any list here.
    return ok(QJsonObject{{"CreateTime", now()},
                          {"FieldId", fieldId},
                          {"FieldName", m_fields.at(field).value(QLatin1String("FieldName"))},
                          {"IsValue", 1},
                          {"NickName", m_user.value(QLatin1String("NickName"))},
                          {"Points", points},
                          {"Routes", 0},
                          {"Types", call.number("Types")},
                          {"UserId", me()},
                          {"YPCounts", 1},
                          {"YPID", m_nextTogetherRunId++}});
}
