#pragma once

#include "model/GameInfo.h"

#include <QString>

// What the game form receives when it opens a game of the player's that is still being set up: the game, as
// shown and as created.
struct GameFormSetup
{
    static inline const QString screenIdentifier = QStringLiteral("createGame");

    GameInfo gameInfo;
    GameInfo didCreatedGameInfo;
};
