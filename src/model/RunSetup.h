#pragma once

#include "model/ShopCatalogue.h"

#include <QString>

// What the distance choice receives from the main menu: the shops' catalogue, which it hands on to the
// friend's power screen (see CombinePowerSetup). The player (user, wallet, friends) it reads from the
// PlayerState.
struct RunSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toChooseMeterVC");

    ShopCatalogue catalogue;
};
