/*
 * Checks how UserStatic reads a player's statistics from a server reply. HeadImgUrl, NickName and
 * Sex come from the reply's top level; every other field comes from its inner "Data" object, and
 * each field is read only from its own level. The RecordFields.h helpers run every getter and
 * setter pair against JSON built by a placement lambda, and parsedJson turns literal text into a
 * QJsonValue. Further cases pin number conversion, the decimal range field, a "Data" that is not
 * an object, and the fromData factory, which accepts only an object.
 */
#include "model/UserStatic.h"

#include "RecordFields.h"
#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

TEST(UserStaticTest, EveryFieldUnderItsOwnKeyAndLevel)
{
    using S = UserStatic;
    // Each row pairs a JSON key with the getter and setter it must reach. The rows go to
    // expectEveryFieldFilledAndWritable with the lambda below, which decides where each key sits
    // in the reply, so a key left out of these tables is never checked.
    const std::vector<NumberField<S>> numbers = {
        {"Diamonds", &S::Diamonds, &S::setDiamonds},
        {"FieldCount", &S::FieldCount, &S::setFieldCount},
        {"GoldCoins", &S::GoldCoins, &S::setGoldCoins},
        {"LastPersonId", &S::LastPersonId, &S::setLastPersonId},
        {"LastPersonLevels", &S::LastPersonLevels, &S::setLastPersonLevels},
        {"LastPersonLifeValue", &S::LastPersonLifeValue, &S::setLastPersonLifeValue},
        {"Lifes", &S::Lifes, &S::setLifes},
        {"MaxLengths", &S::MaxLengths, &S::setMaxLengths},
        {"MaxScores", &S::MaxScores, &S::setMaxScores},
        {"MaxSeconds", &S::MaxSeconds, &S::setMaxSeconds},
        {"PersonCount", &S::PersonCount, &S::setPersonCount},
        {"Powers", &S::Powers, &S::setPowers},
        {"ScoreLevel", &S::ScoreLevel, &S::setScoreLevel},
        {"The1Nums", &S::The1Nums, &S::setThe1Nums},
        {"The2Nums", &S::The2Nums, &S::setThe2Nums},
        {"The3Nums", &S::The3Nums, &S::setThe3Nums},
        {"TotalLengths", &S::TotalLengths, &S::setTotalLengths},
        {"TotalScores", &S::TotalScores, &S::setTotalScores},
        {"TotalSeconds", &S::TotalSeconds, &S::setTotalSeconds},
        {"UserId", &S::UserId, &S::setUserId},
        {"Sex", &S::Sex, &S::setSex},
    };
    // LastModifyPowerTime sits under "Data", while the other two text fields sit at the top level,
    // as the lambda below places them.
    const std::vector<TextField<S>> texts = {
        {"LastModifyPowerTime", &S::LastModifyPowerTime, &S::setLastModifyPowerTime},
        {"HeadImgUrl", &S::HeadImgUrl, &S::setHeadImgUrl},
        {"NickName", &S::NickName, &S::setNickName},
    };
    // With the range, a decimal (below), every field of the record.
    EXPECT_EQ(numbers.size() + texts.size() + 1, 25u);
    expectEveryFieldFilledAndWritable(
        numbers, texts, [](QJsonObject &json, const char *key, const QJsonValue &value) {
            // Exactly these three keys are placed at the top level, the same three that
            // EachFieldFromItsOwnLevelOnly reads from there.
            const bool topLevel =
                QString(key) == "HeadImgUrl" || QString(key) == "NickName" || QString(key) == "Sex";
            if (topLevel) {
                json.insert(key, value);
                return;
            }
            // toObject returns a copy, so "Data" is read out, extended and written back; inserting
            // into the copy alone would leave the reply unchanged.
            QJsonObject data = json.value("Data").toObject();
            data.insert(key, value);
            json.insert("Data", data);
        });
}

TEST(UserStaticTest, EachFieldFromItsOwnLevelOnly)
{
    // Keys are given at both levels with different values, so each expectation shows which level
    // was read. UserId is 1 at the top and 12345678901 inside; Powers is 9 at the top and 5 in a
    // second nested "Data", and neither of those is used.
    const UserStatic stat(parsedJson(R"({
        "HeadImgUrl": "http://img/top.png", "NickName": "小王", "Sex": "2", "UserId": 1, "Powers": 9,
        "Data": {"UserId": 12345678901, "GoldCoins": "300", "Diamonds": 12.9,
                 "HeadImgUrl": "http://img/inner.png", "NickName": "inner", "Sex": 1,
                 "LastModifyPowerTime": "2016-05-01 10:00:00", "Data": {"Powers": 5}}
    })"));
    EXPECT_EQ(stat.UserId(), 12345678901) << "the top-level \"UserId\" is ignored";
    EXPECT_EQ(stat.HeadImgUrl(), "http://img/top.png");
    EXPECT_EQ(stat.NickName(), "小王");
    // The top-level text "2" wins over the inner number 1 and is converted to an integer.
    EXPECT_EQ(stat.Sex(), 2);
    // The text "300" is converted to the number 300.
    EXPECT_EQ(stat.GoldCoins(), 300);
    // 12.9 becomes 12: the fraction is dropped, not rounded up to 13.
    EXPECT_EQ(stat.Diamonds(), 12);
    EXPECT_EQ(stat.LastModifyPowerTime(), "2016-05-01 10:00:00");
    // Powers is given only at the top level and one "Data" too deep, so neither place is read and
    // it stays at 0.
    EXPECT_EQ(stat.Powers(), 0) << "missing from \"Data\": the main menu then refuses a run";
}

// The character's range is a decimal, read from the inner "Data" with its fraction.
TEST(UserStaticTest, TheRangeIsADecimal)
{
    // The top-level 9 is ignored. Only the inner 5.5 is read, and it keeps its fraction, unlike
    // the integer fields above.
    const UserStatic stat(parsedJson(R"({"LastPersonLenValue": 9, "Data": {"LastPersonLenValue": 5.5}})"));
    EXPECT_DOUBLE_EQ(stat.LastPersonLenValue(), 5.5);
    UserStatic written;
    // Given the text "6.5", the setter stores it unchanged while the getter converts it to 6.5.
    written.setLastPersonLenValue(QJsonValue("6.5"));
    EXPECT_DOUBLE_EQ(written.LastPersonLenValue(), 6.5);
    EXPECT_EQ(written.value("LastPersonLenValue"), QJsonValue("6.5")) << "kept as given";
    // A default-constructed record reads the range as 0.
    EXPECT_DOUBLE_EQ(UserStatic().LastPersonLenValue(), 0);
}

TEST(UserStaticTest, DataThatIsNoObjectLeavesTheWalletEmpty)
{
    // Four non-object shapes for "Data": null, an array that wraps a matching object, a text and a
    // number. Inner keys must not be searched in any of them.
    for (const char *data : {"null", "[{\"Powers\": 5}]", "\"Powers\"", "5"}) {
        SCOPED_TRACE(data);
        // The reply text is spliced around each shape, and constData hands parsedJson a C string.
        const UserStatic stat(parsedJson(
            (QByteArray(R"({"HeadImgUrl": "http://img/a.png", "NickName": "a", "Sex": 1, "Data": )") + data +
             "}")
                .constData()));
        // The top-level fields still come through when "Data" cannot be read.
        EXPECT_EQ(stat.HeadImgUrl(), "http://img/a.png");
        EXPECT_EQ(stat.NickName(), "a");
        EXPECT_EQ(stat.Sex(), 1);
        // The inner fields fall back to their empty values: 0 for numbers and an empty string for
        // texts.
        EXPECT_EQ(stat.Powers(), 0);
        EXPECT_EQ(stat.UserId(), 0);
        EXPECT_EQ(stat.LastModifyPowerTime(), "");
    }
}

// A player's statistics are read from an object only: a reply without one found no player.
TEST(UserStaticTest, StatisticsAreReadFromAnObjectOnly)
{
    // fromData reads NickName from the reply's top level and UserId and Powers from its "Data".
    const std::optional<UserStatic> read =
        UserStatic::fromData(parsedJson(R"({"NickName": "a", "Data": {"UserId": 12, "Powers": 5}})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->NickName(), "a");
    EXPECT_EQ(read->UserId(), 12);
    EXPECT_EQ(read->Powers(), 5);
    // An empty object is still accepted, so fromData judges only the shape, not which keys exist.
    EXPECT_TRUE(UserStatic::fromData(parsedJson("{}"))) << "an object, however empty";

    // Each non-object gives no record, including an array that wraps an object.
    for (const char *data : {"null", R"([{"NickName": "a"}])", R"("a")", "12"}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(UserStatic::fromData(parsedJson(data)));
    }
    // Undefined, the value of a missing key, is refused just like null.
    EXPECT_FALSE(UserStatic::fromData(QJsonValue(QJsonValue::Undefined))) << "no Data";
}

} // namespace
