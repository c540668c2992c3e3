#pragma once

#include "model/FriendInfo.h"
#include "model/ShopCatalogue.h"
#include "model/User.h"
#include "model/UserStatic.h"

#include <QJsonValue>
#include <QList>

// What the run set-up screens receive on the way from the main menu to a run: the player's friends (the
// player's own row among them), wallet, the shops' catalogue and the user, and once the distance choice has
// made it, the distance in metres.
struct RunSetup
{
    QList<FriendInfoRef> friends;
    UserStaticRef userStatic;
    ShopCatalogue catalogue;
    UserRef user;
    QJsonValue Level_Length{QJsonValue::Undefined};
};
