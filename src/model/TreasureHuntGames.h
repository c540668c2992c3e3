#pragma once

#include <QString>

// Opens the games screen (joined, created and searched games); it receives no values.
struct TreasureHuntGames
{
    static inline const QString screenIdentifier = QStringLiteral("toTreasureHuntGaneVC");
};
