#pragma once

#include <QString>

// Opens the game levels, where a new game begins; it receives no values.
struct GameLevels
{
    static inline const QString screenIdentifier = QStringLiteral("levelVC");
};
