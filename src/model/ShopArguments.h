#pragma once

#include "model/ShopCatalogue.h"

#include <QString>

// What a shop screen ("shop", "diamond" or "power") receives: what the three shops sell; opened from the main
// menu, also the shop's own entry of the catalogue, which is empty otherwise. The wallet is the
// PlayerState's.
struct ShopArguments
{
    ShopCatalogue bigArr;
    ShopEntry shopArr;

    // The storyboard's identifier of the shop that sells an entry of the catalogue.
    static QString screenIdentifier(shop::EntryIndex entry)
    {
        switch (entry) {
        case shop::Gold:
            return QStringLiteral("shop");
        case shop::Diamond:
            return QStringLiteral("diamond");
        case shop::Stamina:
            return QStringLiteral("power");
        }
        return {};
    }
};
