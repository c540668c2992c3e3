#pragma once

#include "model/ShopCatalogue.h"

#include <QString>

// What the friend's power screen receives from the distance choice: the shops' catalogue and the distance
// chosen, in metres (0: none, and the run does not start).
struct CombinePowerSetup
{
    static inline const QString screenIdentifier = QStringLiteral("combineVC");

    ShopCatalogue catalogue;
    int levelLength = 0;
};
