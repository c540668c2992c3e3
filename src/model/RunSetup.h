#pragma once

#include "model/ShopCatalogue.h"

#include <QString>

// What the run set-up screens receive on the way from the main menu to a run: the shops' catalogue and, once
// the distance choice has made it, the distance in metres. The player (user, wallet, friends) they read from
// the PlayerState. The distance choice opens with it; the friend's power screen is reached from there by a
// segue.
struct RunSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toChooseMeterVC");

    ShopCatalogue catalogue;
    // 0 until the distance is chosen.
    int levelLength = 0;
};
