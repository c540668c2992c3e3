/*
 * Builds gathering-order records from an orders reply: listFromData insists on an array, and
 * listFromJson then skips each element that is not an object.
 */
#include "model/JijieOrder.h"

#include <QJsonArray>

JijieOrder::JijieOrder(const QJsonValue &json)
{
    fill(json, {u"ADRLat", u"ADRLng", u"ADRText", u"IIDD", u"JJDateTime", u"Title"});
}

QList<JijieOrder> JijieOrder::listFromJson(const QJsonValue &array)
{
    QList<JijieOrder> orders;
    for (const QJsonValue &element : array.toArray()) {
        if (element.isObject())
            orders.append(JijieOrder(element));
    }
    return orders;
}

std::optional<QList<JijieOrder>> JijieOrder::listFromData(const QJsonValue &data)
{
    if (!data.isArray())
        return std::nullopt;
    return listFromJson(data);
}
