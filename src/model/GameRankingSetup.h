#pragma once

#include "model/GameInfo.h"

#include <QString>

// What a game's ranking receives: the game's id, and the game as its opener last fetched it (empty when that
// reply had none).
struct GameRankingSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toGameRankingVC");

    qint64 gameID = 0;
    GameInfo gameInfo;
};
