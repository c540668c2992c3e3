#pragma once

#include "model/GameInfo.h"

#include <QString>

// What the game status step receives when it opens a game of the player's that has started or ended: the
// game, as shown and as created.
struct GameStatusSetup
{
    static inline const QString screenIdentifier = QStringLiteral("settingStatusVC");

    GameInfo gameInfo;
    GameInfo didCreatedGameInfo;
};
