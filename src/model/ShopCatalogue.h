#pragma once

#include <QList>
#include <QString>

// One row of a shop: the amount sold as the shop writes it (sign included), its price, and the picture of
// what it sells.
struct ShopItem
{
    QString amount;
    QString price;
    QString picture;

    friend bool operator==(const ShopItem &, const ShopItem &) = default;
};

// What the three shops sell. An entry is one shop's rows; the catalogue holds the gold, diamond and stamina
// entries in that order.
using ShopEntry = QList<ShopItem>;
using ShopCatalogue = QList<ShopEntry>;

namespace shop {
enum EntryIndex
{
    Gold = 0,
    Diamond = 1,
    Stamina = 2
};
} // namespace shop
