#pragma once

#include "model/GameWizard.h"

#include <QString>
#include <memory>

// What the game status step receives: the wizard's game, which the server has (from the created list for a
// game that has started or ended, or from another step of the wizard).
struct GameStatusSetup
{
    static inline const QString screenIdentifier = QStringLiteral("settingStatusVC");

    std::shared_ptr<GameWizard> wizard;
};
