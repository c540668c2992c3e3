#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>

using namespace serverRows;

namespace {

// What the shops sell, in the form the app sends it: gold by its amount, stamina by its price.
const QHash<qint64, qint64> diamondsForGold{{1000, 10},  {2000, 18},   {5000, 45},
                                            {10000, 88}, {50000, 430}, {100000, 830}};
const QHash<qint64, qint64> staminaForDiamonds{{10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}};

} // namespace

// KX_User_Static

TestServerState::Answer TestServerState::statistics(const Call &call)
{
    const auto player = m_statistics.constFind(call.number("UserId"));
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    return ok(*player);
}

TestServerState::Answer TestServerState::buyGold(const Call &call)
{
    const qint64 gold = call.number("Gold");
    const auto price = diamondsForGold.constFind(gold);
    if (price == diamondsForGold.cend())
        return refused(QStringLiteral("没有这个商品"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"), *price, &refusal))
        return refusal;
    addToWallet(QStringLiteral("GoldCoins"), gold);
    return ok(purchaseReply());
}

TestServerState::Answer TestServerState::buyDiamond(const Call &call)
{
    // Diamonds are bought with money, which this server does not see.
    const qint64 diamonds = call.number("Diamond");
    if (diamonds <= 0)
        return refused(QStringLiteral("没有这个商品"));
    addToWallet(QStringLiteral("Diamonds"), diamonds);
    return ok(purchaseReply());
}

TestServerState::Answer TestServerState::buyPower(const Call &call)
{
    const qint64 price = call.number("Power");
    const auto stamina = staminaForDiamonds.constFind(price);
    if (stamina == staminaForDiamonds.cend())
        return refused(QStringLiteral("没有这个商品"));
    Answer refusal;
    if (!pay(QStringLiteral("Diamonds"), price, &refusal))
        return refusal;
    addToWallet(QStringLiteral("Powers"), *stamina);
    // As the real server does, the reply names the diamonds left and not the stamina.
    return ok(QJsonObject{{"Diamond", myWallet()[QLatin1String("Diamonds")]}});
}
