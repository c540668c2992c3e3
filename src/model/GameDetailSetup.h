#pragma once

#include "model/GameWizard.h"

#include <QString>
#include <memory>

// What the game detail step receives: the wizard's game, which the server has.
struct GameDetailSetup
{
    static inline const QString screenIdentifier = QStringLiteral("gameDetailVC");

    std::shared_ptr<GameWizard> wizard;
};
