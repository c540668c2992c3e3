#include "model/WalletBalances.h"

#include "model/UserStatic.h"
#include "support/JsonText.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Gold, diamonds and stamina of a wallet that held 500, 900 and 20 before the reply was written into it.
struct Balances
{
    qint64 gold;
    qint64 diamonds;
    qint64 powers;
    friend bool operator==(const Balances &, const Balances &) = default;
};

Balances written(const WalletBalances &balances)
{
    UserStatic wallet;
    wallet.setGoldCoins(500);
    wallet.setDiamonds(900);
    wallet.setPowers(20);
    balances.writeInto(wallet);
    return {wallet.GoldCoins(), wallet.Diamonds(), wallet.Powers()};
}

// A balance is written only when the reply sent a number or a text under its own name; anything else leaves
// the wallet's balance as it was, never at 0. A "Data" that is not an object reports no balances at all.
TEST(WalletBalancesTest, OnlyTheScalarsSentUnderTheirNamesAreWritten)
{
    const struct
    {
        const char *name;
        bool purchase;
        const char *data;
        std::optional<Balances> after;
        bool hasPowers;
    } cases[] = {
        {"a purchase's balances", true, R"({"Gold":1500,"Diamond":"890","Power":25})",
         Balances{1500, 890, 25}, true},
        {"a claim's balances", false, R"({"GoldCoins":"1500","Diamonds":890,"Powers":25})",
         Balances{1500, 890, 25}, true},
        {"a purchase reads not a claim's names", true, R"({"GoldCoins":1500,"Diamonds":890,"Powers":25})",
         Balances{500, 900, 20}, false},
        {"a claim reads not a purchase's names", false, R"({"Gold":1500,"Diamond":890,"Power":25})",
         Balances{500, 900, 20}, false},
        {"left out", true, R"({"Gold":1500})", Balances{1500, 900, 20}, false},
        {"null", true, R"({"Gold":null,"Diamond":890,"Power":null})", Balances{500, 890, 20}, false},
        {"an object and an array", true, R"({"Gold":{"n":1500},"Diamond":[890],"Power":25})",
         Balances{500, 900, 25}, true},
        {"an array for the stamina", false, R"({"Powers":[25]})", Balances{500, 900, 20}, false},
        {"Data an array", false, R"([{"GoldCoins":1500}])", std::nullopt, false},
        {"Data a number", true, "1500", std::nullopt, false},
        {"Data a text", false, R"("1500")", std::nullopt, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const QJsonValue data = parsedJson(test.data);
        const std::optional<WalletBalances> balances =
            test.purchase ? WalletBalances::fromPurchase(data) : WalletBalances::fromClaim(data);
        ASSERT_EQ(balances.has_value(), test.after.has_value());
        if (!balances)
            continue;
        EXPECT_EQ(written(*balances), *test.after);
        EXPECT_EQ(balances->hasPowers(), test.hasPowers);
    }
    EXPECT_FALSE(WalletBalances::fromClaim(QJsonValue::Undefined).has_value());
    EXPECT_FALSE(WalletBalances::fromPurchase(QJsonValue::Null).has_value());
}

} // namespace
