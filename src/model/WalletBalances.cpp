/*
 * Reads a reply's balances under whichever key names it used, and keeps them under the wallet's
 * own names "GoldCoins", "Diamonds" and "Powers". The two factories choose the key names and give
 * no record when "Data" is not a JSON object. writeInto then hands the record to the wallet.
 */
#include "model/WalletBalances.h"

#include "model/UserStatic.h"
#include "net/ServerValue.h"

WalletBalances::WalletBalances(const QJsonValue &data, const QString &gold, const QString &diamonds,
                               const QString &powers)
{
    // Kept under the wallet's own names, whatever the reply called them.
    setField(QStringLiteral("GoldCoins"), ServerValue::at(data, gold));
    setField(QStringLiteral("Diamonds"), ServerValue::at(data, diamonds));
    setField(QStringLiteral("Powers"), ServerValue::at(data, powers));
}

std::optional<WalletBalances> WalletBalances::fromPurchase(const QJsonValue &data)
{
    // A "Data" that is not an object yields no record at all, rather than a record whose three
    // fields were read from a non-object.
    if (!data.isObject())
        return std::nullopt;
    return WalletBalances(data, QStringLiteral("Gold"), QStringLiteral("Diamond"), QStringLiteral("Power"));
}

std::optional<WalletBalances> WalletBalances::fromClaim(const QJsonValue &data)
{
    if (!data.isObject())
        return std::nullopt;
    return WalletBalances(data, QStringLiteral("GoldCoins"), QStringLiteral("Diamonds"),
                          QStringLiteral("Powers"));
}

void WalletBalances::writeInto(UserStatic &wallet) const
{
    // Gold and diamonds always go to the wallet through takeGoldAndDiamonds.
    wallet.takeGoldAndDiamonds(*this);
    // Powers are set only when a Powers value was recorded, so a reply without one leaves the
    // wallet's powers as they were.
    if (hasPowers())
        wallet.setPowers(value(QStringLiteral("Powers")));
}
