/*
 * Checks the friend record against the server's JSON. Each of its eleven fields is read from and
 * written to its own key through the shared field harness. "Lifes" reads the same whether the
 * server sends a number or a text. listFromJson turns an array into rows that keep the server's
 * order and are shared by every copy of the list.
 */
#include "model/FriendInfo.h"

#include "RecordFields.h"
#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

TEST(FriendInfoTest, EveryFieldUnderItsOwnKey)
{
    using F = FriendInfo;
    // Fields are split by the type their reader returns, qint64 or QString, and each row pairs a
    // key with its getter and setter.
    const std::vector<NumberField<F>> numbers = {
        {"Lengths", &F::Lengths, &F::setLengths},
        {"PersonId", &F::PersonId, &F::setPersonId},
        {"PersonLevel", &F::PersonLevel, &F::setPersonLevel},
        {"Scores", &F::Scores, &F::setScores},
        {"Sex", &F::Sex, &F::setSex},
        {"Times", &F::Times, &F::setTimes},
        {"UserID", &F::UserID, &F::setUserID},
    };
    const std::vector<TextField<F>> texts = {
        {"HeadImgUrl", &F::HeadImgUrl, &F::setHeadImgUrl},
        {"JoinTime", &F::JoinTime, &F::setJoinTime},
        {"Lifes", &F::Lifes, &F::setLifes},
        {"NickName", &F::NickName, &F::setNickName},
    };
    // Seven number rows plus four text rows; the count catches a row that is dropped or doubled
    // when the tables are edited.
    EXPECT_EQ(numbers.size() + texts.size(), 11u);
    // The lambda puts each value at the top level under its key, since FriendInfo reads a flat
    // object.
    expectEveryFieldFilledAndWritable(
        numbers, texts,
        [](QJsonObject &json, const char *key, const QJsonValue &value) { json.insert(key, value); });
}

TEST(FriendInfoTest, LifesReadTheSameAsNumberOrText)
{
    // extraLife is the stored value read as an integer and divided by 10. For example, 35 and "35"
    // both give 3, "9" gives 0, and 125.5 gives 12. Null and an object show as empty text and
    // count 0.
    const struct
    {
        const char *json;
        QString shown;
        qint64 extraLife;
    } cases[] = {
        {R"({"Lifes": 35})", "35", 3}, {R"({"Lifes": "35"})", "35", 3},
        {R"({"Lifes": "9"})", "9", 0}, {R"({"Lifes": 125.5})", "125.5", 12},
        {R"({"Lifes": null})", "", 0}, {R"({"Lifes": {"v": 35}})", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const FriendInfo row(parsedJson(c.json));
        EXPECT_EQ(row.Lifes(), c.shown);
        EXPECT_EQ(ServerValue::toInteger(row.value("Lifes")) / 10, c.extraLife);
    }
}

TEST(FriendInfoTest, ListKeepsTheServersOrderAndSharesRows)
{
    // Every element gives a row, even the text "odd" and the wrongly cased "UserId", so the four
    // rows line up with the four elements.
    const QList<FriendInfoRef> friends = FriendInfo::listFromJson(
        parsedJson(R"([{"UserID": 2, "NickName": "乙"}, "odd", {"UserId": 3}, {"UserID": 1}])"));
    ASSERT_EQ(friends.size(), 4);
    EXPECT_EQ(friends[0]->UserID(), 2);
    EXPECT_EQ(friends[0]->NickName(), "乙");
    EXPECT_EQ(friends[1]->UserID(), 0) << "an element that is no object gives an empty row";
    EXPECT_EQ(friends[2]->UserID(), 0) << "\"UserId\" is not this record's key";
    EXPECT_EQ(friends[3]->UserID(), 1);

    // Copying the list of FriendInfoRef shares the rows, so a setter called through one list shows
    // through the copy.
    const QList<FriendInfoRef> shown = friends;
    friends[3]->setPersonId(4);
    EXPECT_EQ(shown[3]->PersonId(), 4) << "the main menu's edit is seen by every holder";

    EXPECT_TRUE(FriendInfo::listFromJson(parsedJson(R"({"UserID": 1})")).isEmpty());
    EXPECT_TRUE(FriendInfo::listFromJson(parsedJson("null")).isEmpty());
}

} // namespace
