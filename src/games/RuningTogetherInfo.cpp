/*
 * Reads the reply for a created run: the route points through GameUtil::routeOf and the listed
 * scalar keys through ServerRecord::fill.
 */
#include "games/RuningTogetherInfo.h"

#include "net/ServerValue.h"
#include "util/GameUtil.h"

#include <QJsonArray>

// A point list that routeOf rejects leaves the run with no points.
RuningTogetherInfo::RuningTogetherInfo(const QJsonValue &json)
    : m_points(GameUtil::routeOf(ServerValue::at(json, QStringLiteral("Points")).toArray())
                   .value_or(QList<platform::Coordinate>()))
{
    fill(json, {u"CreateTime", u"FieldId", u"FieldName", u"IsValue", u"NickName", u"Routes", u"Types",
                u"UserId", u"YPCounts", u"YPID"});
}
