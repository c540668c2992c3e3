/*
 * Builds ranking rows from server JSON: each row is filled from the thirteen named keys, and a
 * list holds one row per array element.
 */
#include "games/GameRankingInfo.h"

#include <QJsonArray>

GameRankingInfo::GameRankingInfo(const QJsonValue &json)
{
    fill(json, {u"EndTime", u"FinalRanking", u"GameId", u"IIDD", u"IsFinished", u"JoinTime", u"LastPoint",
                u"Lengths", u"NickName", u"Scores", u"StartTime", u"Times", u"UserId"});
}

QList<GameRankingInfo> GameRankingInfo::listFromJson(const QJsonValue &array)
{
    QList<GameRankingInfo> rows;
    for (const QJsonValue &element : array.toArray())
        rows.append(GameRankingInfo(element));
    return rows;
}
