#pragma once

#include "model/GameInfo.h"

#include <QString>

// What a game's information screen receives: the game, and whether the player is known to have joined it
// (the joined-games list says so; other openers do not know).
struct GameInfoSetup
{
    static inline const QString screenIdentifier = QStringLiteral("gameInfo");

    GameInfo gameInfo;
    bool joined = false;
};
