#include "friends/Runner.h"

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
