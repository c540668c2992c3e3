#include "model/GameInfo.h"

#include <QJsonArray>

GameInfo::GameInfo(const QJsonValue &json)
{
    fill(json, {u"Address", u"BCount", u"CheckCode", u"City", u"Country", u"CreateUser", u"Creater",
                u"FieldId", u"GameDate", u"GameId", u"GameName", u"GameType", u"Intro", u"IsLimited",
                u"Lengths", u"PCount", u"PointCount", u"Province", u"Station"});
}

QList<GameInfo> GameInfo::listFromJson(const QJsonValue &array)
{
    QList<GameInfo> games;
    for (const QJsonValue &element : array.toArray()) {
        if (element.isObject())
            games.append(GameInfo(element));
    }
    return games;
}

GameInfo GameInfo::withFields(const QJsonObject &values) const
{
    QJsonObject merged = fields();
    for (auto it = values.begin(); it != values.end(); ++it)
        merged.insert(it.key(), it.value());
    return GameInfo(merged);
}

bool GameInfo::isEmpty() const
{
    return fields().isEmpty();
}

bool GameInfo::hasPassword() const
{
    const QJsonValue checkCode = value("CheckCode");
    return !(checkCode.isString() && checkCode.toString().isEmpty());
}
