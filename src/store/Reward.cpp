/*
 * Wraps one reward record, keeping only the listed fields, and builds a list from the objects of
 * an array.
 */
#include "store/Reward.h"

#include "net/ServerValue.h"

#include <QJsonArray>

Reward::Reward(const QJsonValue &json)
{
    fill(json, {u"IIDD", u"UserId", u"FromUserId", u"NickName", u"HeadImgUrl", u"AddDate", u"ReWardType",
                u"RewardValues", u"Msg"});
}

QList<Reward> Reward::listFromJson(const QJsonValue &array)
{
    QList<Reward> rewards;
    for (const QJsonValue &element : array.toArray()) {
        if (element.isObject())
            rewards.append(Reward(element));
    }
    return rewards;
}

std::optional<qint64> Reward::id() const
{
    // ServerValue::toId decides which values count as an id; any other value gives none.
    return ServerValue::toId(value(QStringLiteral("IIDD")));
}
