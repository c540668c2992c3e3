#pragma once

#include <QList>
#include <QStringList>

// What the three shops sell. An entry is three lists of text: the amounts, the prices and the images; row n
// of a shop is amounts[n] at prices[n]. The catalogue holds the gold, diamond and stamina entries in that
// order.
using ShopEntry = QList<QStringList>;
using ShopCatalogue = QList<ShopEntry>;

namespace shop {
enum EntryIndex
{
    Gold = 0,
    Diamond = 1,
    Stamina = 2
};
enum ListIndex
{
    Amounts = 0,
    Prices = 1,
    Images = 2
};
} // namespace shop
