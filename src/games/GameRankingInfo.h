#pragma once

#include "model/ServerRecord.h"

#include <QList>

// One player's row of a game's ranking as the server sends it: the final place, name, score, metres, seconds
// and whether the player finished. Each field keeps the server's number or text as sent, or nothing; a row is
// never changed once made.
class GameRankingInfo : public ServerRecord
{
public:
    explicit GameRankingInfo(const QJsonValue &json = QJsonValue());

    // One row per element of a ranking array, in the server's order; anything but an array gives none.
    static QList<GameRankingInfo> listFromJson(const QJsonValue &array);

    QString EndTime() const { return text("EndTime"); }
    qint64 FinalRanking() const { return number("FinalRanking"); }
    qint64 GameId() const { return number("GameId"); }
    qint64 IIDD() const { return number("IIDD"); }
    // Not 0 once the player has finished the game.
    qint64 IsFinished() const { return number("IsFinished"); }
    QString JoinTime() const { return text("JoinTime"); }
    qint64 LastPoint() const { return number("LastPoint"); }
    // Metres.
    qint64 Lengths() const { return number("Lengths"); }
    QString NickName() const { return text("NickName"); }
    qint64 Scores() const { return number("Scores"); }
    QString StartTime() const { return text("StartTime"); }
    // Seconds.
    qint64 Times() const { return number("Times"); }
    qint64 UserId() const { return number("UserId"); }
};
