#pragma once

#include "model/ShopCatalogue.h"
#include "model/UserStatic.h"

#include <QString>

// What the character screen receives: the player's wallet, what the three shops sell, and the id of the
// character last run with, as text (empty before the first wallet).
struct CharacterSetup
{
    static inline const QString screenIdentifier = QStringLiteral("RoleViewController");

    UserStaticRef userInfo;
    ShopCatalogue bigArr;
    QString personId;
};
