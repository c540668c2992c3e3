#include "model/UserPersonInfo.h"

#include "model/UserStatic.h"

UserPersonInfo::UserPersonInfo(const QJsonValue &json) : CurrentPersoninfo(json)
{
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
    const QJsonValue gold = value(QStringLiteral("GoldCoins"));
    const QJsonValue diamonds = value(QStringLiteral("Diamonds"));
    if (!gold.isUndefined())
        wallet.setGoldCoins(gold);
    if (!diamonds.isUndefined())
        wallet.setDiamonds(diamonds);
}
