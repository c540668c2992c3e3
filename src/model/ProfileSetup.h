#pragma once

#include "model/User.h"

// What the profile screen receives: the signed-in user, which it edits in place.
struct ProfileSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toUserInfoVC");

    UserRef user;
};
