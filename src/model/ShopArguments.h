#pragma once

#include "model/ShopCatalogue.h"
#include "model/UserStatic.h"

// What a shop screen ("shop", "diamond" or "power") receives: the player's wallet and what the three shops
// sell; opened from the main menu, also the shop's own entry of the catalogue, which is empty otherwise.
struct ShopArguments
{
    UserStaticRef userInfo;
    ShopCatalogue bigArr;
    ShopEntry shopArr;
};
