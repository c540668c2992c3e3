/*
 * Turns friends-list replies into shared friend records: listFromData first checks that "Data" is
 * an array, then listFromJson wraps each element in a record of its own.
 */
#include "model/FriendInfo.h"

#include <QJsonArray>

FriendInfo::FriendInfo(const QJsonValue &json)
{
    fill(json, {u"HeadImgUrl", u"JoinTime", u"Lengths", u"Lifes", u"NickName", u"PersonId", u"PersonLevel",
                u"Scores", u"Sex", u"Times", u"UserID"});
}

QList<FriendInfoRef> FriendInfo::listFromJson(const QJsonValue &array)
{
    QList<FriendInfoRef> friends;
    // An element that is not an object is not skipped and still yields a record, so the list is as
    // long as the array.
    for (const QJsonValue &element : array.toArray())
        friends.append(std::make_shared<FriendInfo>(element));
    return friends;
}

std::optional<QList<FriendInfoRef>> FriendInfo::listFromData(const QJsonValue &data)
{
    if (!data.isArray())
        return std::nullopt;
    return listFromJson(data);
}
