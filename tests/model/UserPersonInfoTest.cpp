#include "model/UserPersonInfo.h"

#include "model/UserStatic.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

namespace {

// A character's reply is a record only when its "Data" is an object; the record after a payment reads the
// same way.
TEST(UserPersonInfoTest, OnlyAnObjectIsACharacter)
{
    for (const char *data : {"null", R"([{"Levels": 2}])", R"("Levels")", "2"}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(CurrentPersoninfo::fromData(parsedJson(data)).has_value());
        EXPECT_FALSE(UserPersonInfo::fromData(parsedJson(data)).has_value());
    }
    const QJsonValue data = parsedJson(R"({"Levels": 2, "UpMoney": "300", "GoldCoins": 100})");
    EXPECT_EQ(CurrentPersoninfo::fromData(data)->Levels(), 2);
    EXPECT_EQ(UserPersonInfo::fromData(data)->UpMoney(), 300);
    EXPECT_EQ(CurrentPersoninfo::fromData(parsedJson("{}"))->Levels(), 0);
}

// Gold and diamonds of a wallet that held 500 and 900 after a payment's reply was written into it: each is
// the scalar sent, and one left out, or sent as null, an object or an array, stays as the server last said.
TEST(UserPersonInfoTest, OnlyTheBalancesSentAreWritten)
{
    const struct
    {
        const char *data;
        qint64 gold;
        qint64 diamonds;
    } cases[] = {
        {R"({"GoldCoins": 1500, "Diamonds": "890"})", 1500, 890},
        {R"({"GoldCoins": 0})", 0, 900},
        {R"({"Diamonds": 12})", 500, 12},
        {R"({"GoldCoins": null, "Diamonds": [890]})", 500, 900},
        {R"({"GoldCoins": {"n": 1500}, "Gold": 1500, "Diamond": 890})", 500, 900},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.data);
        UserStatic wallet;
        wallet.setGoldCoins(500);
        wallet.setDiamonds(900);
        wallet.setPowers(20);
        UserPersonInfo(parsedJson(test.data)).writeBalancesInto(wallet);
        EXPECT_EQ(wallet.GoldCoins(), test.gold);
        EXPECT_EQ(wallet.Diamonds(), test.diamonds);
        EXPECT_EQ(wallet.Powers(), 20) << "a payment reports no stamina";
    }
}

} // namespace
