#pragma once

#include "model/FriendInfo.h"
#include "model/ShopCatalogue.h"
#include "model/User.h"
#include "model/UserStatic.h"

#include <QList>

// What the run set-up screens receive on the way from the main menu to a run: the player's friends (the
// player's own row among them), wallet, the shops' catalogue and the user, and once the distance choice has
// made it, the distance in metres. The distance choice opens with it; the friend's power screen is reached
// from there by a segue.
struct RunSetup
{
    static inline const QString screenIdentifier = QStringLiteral("toChooseMeterVC");

    QList<FriendInfoRef> friends;
    UserStaticRef userStatic;
    ShopCatalogue catalogue;
    UserRef user;
    // 0 until the distance is chosen.
    int levelLength = 0;
};
