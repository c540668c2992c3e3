/*
 * Builds a runner by filling the named keys from one JSON element, and turns the server's runners
 * array into a list of runners.
 */
#include "friends/Runner.h"

#include "net/ServerValue.h"

#include <QJsonArray>

Runner::Runner(const QJsonValue &json)
{
    fill(json, {u"HeadImgUrl", u"LastTime", u"Lat", u"Lng", u"Mobile", u"NickName", u"OldYears", u"Sex",
                u"UserID"});
}

QList<Runner> Runner::listFromJson(const QJsonValue &array)
{
    QList<Runner> runners;
    for (const QJsonValue &element : array.toArray()) {
        if (element.isObject())
            runners.append(Runner(element));
    }
    return runners;
}

std::optional<qint64> Runner::userId() const
{
    return ServerValue::toId(value(QStringLiteral("UserID")));
}
