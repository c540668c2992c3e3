#pragma once

#include "model/ShopCatalogue.h"

#include <QString>

// What the character screen receives: what the three shops sell, and the id of the character to show first,
// as text (the one last run with; empty before the first wallet). The wallet is the PlayerState's.
struct CharacterSetup
{
    static inline const QString screenIdentifier = QStringLiteral("RoleViewController");

    ShopCatalogue bigArr;
    QString personId;
};
