/*
 * Checks RoutePoints::fromRows. Each row's place goes into the slot of its "OrderId", and empty
 * slots drop out. A row is skipped when it is no object or its OrderId, Lat or Lng is missing or
 * not a number. Data that is no array gives no list at all.
 */
#include "model/RoutePoints.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using platform::Coordinate;

namespace {

TEST(RoutePointsTest, ReadsTheServersPlacesFromItsRowsByOrder)
{
    // Lng is always Lat plus 90, so each expected place can be named by its latitude alone.
    const auto row = [](QJsonValue orderId, double latitude) {
        return QJsonObject{{"OrderId", orderId}, {"Lat", latitude}, {"Lng", latitude + 90}};
    };
    const auto places = [](std::initializer_list<double> latitudes) {
        QList<Coordinate> list;
        for (double latitude : latitudes)
            list.append({latitude, latitude + 90});
        return std::optional<QList<Coordinate>>(list);
    };
    const std::optional<QList<Coordinate>> noList;
    struct Case
    {
        const char *name;
        QJsonValue rows;
        std::optional<QList<Coordinate>> places;
    };
    // The cases fit slots 0 to rowCount−1. For example, rows 0,0,2 fill slots 0 and 2 of three and
    // give {1,3}, keeping the first duplicate. Rows 0,2 have only two slots, so OrderId 2 falls
    // outside and only {1} remains. Negative, huge, fractional and text ids are skipped.
    const Case cases[] = {
        {"rows in order", QJsonArray{row(0, 1), row(1, 2), row(2, 3)}, places({1, 2, 3})},
        {"rows out of order", QJsonArray{row(2, 3), row(0, 1), row(1, 2)}, places({1, 2, 3})},
        {"a duplicate: the first counts and the gap it leaves closes",
         QJsonArray{row(0, 1), row(0, 9), row(2, 3)}, places({1, 3})},
        {"a gap: the OrderId past the rows is ignored", QJsonArray{row(0, 1), row(2, 3)}, places({1})},
        {"a negative OrderId", QJsonArray{row(-1, 9), row(0, 1), row(1, 2)}, places({1, 2})},
        {"a huge OrderId", QJsonArray{row(0, 1), row(1e300, 9), row(2147483648.0, 8)}, places({1})},
        {"an OrderId that is not whole", QJsonArray{row(0, 1), row(0.5, 9)}, places({1})},
        {"an OrderId as text", QJsonArray{row("0", 9), row(1, 2)}, places({2})},
        {"a missing OrderId", QJsonArray{QJsonObject{{"Lat", 9}, {"Lng", 9}}, row(0, 1)}, places({1})},
        {"a missing Lat", QJsonArray{QJsonObject{{"OrderId", 0}, {"Lng", 9}}, row(1, 2)}, places({2})},
        {"a missing Lng", QJsonArray{QJsonObject{{"OrderId", 0}, {"Lat", 9}}, row(1, 2)}, places({2})},
        {"a Lat as text", QJsonArray{QJsonObject{{"OrderId", 0}, {"Lat", "9"}, {"Lng", 9}}}, places({})},
        {"a row that is not an object", QJsonArray{7, row(1, 2)}, places({2})},
        {"no rows", QJsonArray{}, places({})},
        {"an object", QJsonObject{{"OrderId", 0}, {"Lat", 1}, {"Lng", 91}}, noList},
        {"a text", QJsonValue("此GameId暂时未有任何点标"), noList},
        {"null", QJsonValue(), noList},
        {"missing", QJsonValue(QJsonValue::Undefined), noList},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoutePoints::fromRows(c.rows), c.places);
    }
}

} // namespace
