#pragma once

#include "model/ShopCatalogue.h"

#include <QJsonValue>

// What the run set-up screens receive on the way from the main menu to a run: the shops' catalogue and, once
// the distance choice has made it, the distance in metres. The player (user, wallet, friends) they read from
// the PlayerState.
struct RunSetup
{
    ShopCatalogue catalogue;
    QJsonValue Level_Length{QJsonValue::Undefined};
};
