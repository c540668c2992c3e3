#pragma once

#include "model/GameWizard.h"

#include <QString>
#include <memory>

// What the route step receives: the wizard's game, which the server has; the step opens the route editor for
// it.
struct RouteStepSetup
{
    static inline const QString screenIdentifier = QStringLiteral("setRouteVC");

    std::shared_ptr<GameWizard> wizard;
};
