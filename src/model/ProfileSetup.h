#pragma once

#include <QString>

// Opens the profile screen; it receives no values (the profile edits the PlayerState's user).
struct ProfileSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toUserInfoVC");
};
