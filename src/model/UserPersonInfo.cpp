/*
 * Builds a purchase reply's record and copies its balances into a wallet.
 */
#include "model/UserPersonInfo.h"

#include "model/UserStatic.h"

UserPersonInfo::UserPersonInfo(const QJsonValue &json) : CurrentPersoninfo(json)
{
    // Adds the two balances to the fields the base fills, for writeBalancesInto.
    fill(json, {u"GoldCoins", u"Diamonds"});
}

std::optional<UserPersonInfo> UserPersonInfo::fromData(const QJsonValue &data)
{
    if (!data.isObject())
        return std::nullopt;
    return UserPersonInfo(data);
}

void UserPersonInfo::writeBalancesInto(UserStatic &wallet) const
{
    wallet.takeGoldAndDiamonds(*this);
}
