#pragma once

#include "model/GameWizard.h"

#include <QString>
#include <memory>

// What the game form receives: the wizard's game, a new one (from the level screen) or one of the player's
// (from the created list or another step of the wizard).
struct GameFormSetup
{
    static inline const QString screenIdentifier = QStringLiteral("createGame");

    std::shared_ptr<GameWizard> wizard;
};
