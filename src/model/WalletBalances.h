#pragma once

#include "model/ServerRecord.h"

#include <optional>

class UserStatic;

// The balances a reply reports after the player paid or was paid, from its "Data": a purchase in the shops
// names them "Gold", "Diamond" and "Power", a claimed reward "GoldCoins", "Diamonds" and "Powers". A balance
// is the number or text the reply sent; one it leaves out, or sends as null, an object or an array, is none,
// and a wallet keeps the balance the server last said. A "Data" that is not an object reports no balances.
class WalletBalances : public ServerRecord
{
public:
    static std::optional<WalletBalances> fromPurchase(const QJsonValue &data);
    static std::optional<WalletBalances> fromClaim(const QJsonValue &data);

    bool hasPowers() const { return !value(QStringLiteral("Powers")).isUndefined(); }
    // Replaces the wallet's balances by those the reply sent.
    void writeInto(UserStatic &wallet) const;

private:
    WalletBalances(const QJsonValue &data, const QString &gold, const QString &diamonds,
                   const QString &powers);
};
