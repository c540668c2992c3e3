/*
 * Checks how ServerValue reads a JSON value from the server as an integer, text, URL text, double,
 * exact text or id, and how its lookups walk objects and arrays. The table tests parse each
 * literal with parsedJson and compare every reading against the row. Lenient readings take the
 * leading number of a string and stop at the qint64 range, while exact readings give nothing
 * unless the value is exact. A failed lookup gives an undefined value, which the readings treat
 * like null.
 */
#include "net/ServerValue.h"

#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// Strings are read by their leading number: "12abc" gives 12, "22.5km" gives 22 and 22.5, and
// "abc" and "-" give 0. Fractions are cut toward zero, so -1.9 gives -1. Values past qint64 give
// its maximum, as 1e300 and a 20-digit string do. Arrays, objects and null read as 0.
TEST(ServerValueTest, ReadsEveryKindOfValue)
{
    const struct
    {
        const char *json;
        qint64 integer;
        QString text; // a null QString: no text
        // Text is null for null, arrays and objects, but the URL form writes each of them as
        // "(null)".
        QString urlText;
        // 9007199254740993 is expected as 9007199254740992.0, the nearest double, though the
        // integer reading of that row stays exact.
        double number;
    } cases[] = {
        {"12", 12, "12", "12", 12},
        {"-7", -7, "-7", "-7", -7},
        {"0", 0, "0", "0", 0},
        {"12345678901", 12345678901, "12345678901", "12345678901", 12345678901.0},
        {"9007199254740993", 9007199254740993, "9007199254740993", "9007199254740993", 9007199254740992.0},
        {"1000000", 1000000, "1000000", "1000000", 1e6},
        {"1e6", 1000000, "1000000", "1000000", 1e6},
        {"22.543", 22, "22.543", "22.543", 22.543},
        {"-1.9", -1, "-1.9", "-1.9", -1.9},
        {"12.5", 12, "12.5", "12.5", 12.5},
        {"0.1", 0, "0.1", "0.1", 0.1},
        {"1e300", std::numeric_limits<qint64>::max(), QString("1") + QString(300, '0'),
         QString("1") + QString(300, '0'), 1e300},
        {"\"12abc\"", 12, "12abc", "12abc", 12},
        {"\"abc\"", 0, "abc", "abc", 0},
        {"\" -3\"", -3, " -3", " -3", -3},
        {"\"+4\"", 4, "+4", "+4", 4},
        {"\"1.9\"", 1, "1.9", "1.9", 1.9},
        {"\"22.5km\"", 22, "22.5km", "22.5km", 22.5},
        {"\".5\"", 0, ".5", ".5", 0.5},
        {"\"-\"", 0, "-", "-", 0},
        {"\"0012\"", 12, "0012", "0012", 12},
        {"\"99999999999999999999\"", std::numeric_limits<qint64>::max(), "99999999999999999999",
         "99999999999999999999", 1e20},
        {"\"\"", 0, "", "", 0},
        {"\"深圳\"", 0, "深圳", "深圳", 0},
        {"\"１２\"", 0, "１２", "１２", 0}, // full-width digits are not the server's numbers
        {"true", 1, "1", "1", 1},
        {"false", 0, "0", "0", 0},
        {"null", 0, QString(), "(null)", 0},
        {"[1, 2]", 0, QString(), "(null)", 0},
        {"{\"a\": 1}", 0, QString(), "(null)", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue value = parsedJson(c.json);
        ASSERT_FALSE(value.isUndefined());
        EXPECT_EQ(ServerValue::toInteger(value), c.integer);
        EXPECT_EQ(ServerValue::toText(value), c.text);
        // A null and an empty QString compare equal, so this separate check keeps "" (empty text)
        // apart from null (no text).
        EXPECT_EQ(ServerValue::toText(value).isNull(), c.text.isNull());
        EXPECT_EQ(ServerValue::toUrlText(value), c.urlText);
        EXPECT_DOUBLE_EQ(ServerValue::toDouble(value), c.number);
    }
}

// Credentials and ids take a number only where its value is exact: a credential rounded by the JSON reader
// or an id of 1e308 written out in full would be wrong, and sent back to the server.
TEST(ServerValueTest, CredentialsAndIdsAreReadExactlyOrNotAtAll)
{
    const std::optional<QString> noText;
    const std::optional<qint64> noId;
    // A string keeps its text, but it is an id only if the whole of it is a decimal with an
    // optional minus sign that fits in qint64. " 12", "+12" and 9223372036854775808, one past the
    // maximum, are not ids. A JSON number counts only when whole and exact: 9007199254740993 keeps
    // its last digit, while 12.5, 1e308 and 20 digits give nothing.
    const struct
    {
        const char *json;
        std::optional<QString> text;
        std::optional<qint64> id;
    } cases[] = {
        {"\"0012ab\"", "0012ab", noId},
        {"\"\"", "", noId},
        {"\"0012\"", "0012", 12},
        {"\"-42\"", "-42", -42},
        {"\"9223372036854775807\"", "9223372036854775807", std::numeric_limits<qint64>::max()},
        {"\"9223372036854775808\"", "9223372036854775808", noId},
        {"\" 12\"", " 12", noId},
        {"\"+12\"", "+12", noId},
        {"\"12abc\"", "12abc", noId},
        {"\"１２\"", "１２", noId},
        {"\"-\"", "-", noId},
        {"10001", "10001", 10001},
        {"-7", "-7", -7},
        {"9007199254740993", "9007199254740993", 9007199254740993},
        {"-9223372036854775808", "-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1e6", "1000000", 1000000},
        {"12345678901234567890", noText, noId},
        {"123456789012345678901234567890", noText, noId},
        {"1e308", noText, noId},
        {"12.5", noText, noId},
        {"true", noText, noId},
        {"null", noText, noId},
        {"[1]", noText, noId},
        {"{\"a\": 1}", noText, noId},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue value = parsedJson(c.json);
        ASSERT_FALSE(value.isUndefined());
        EXPECT_EQ(ServerValue::toExactText(value), c.text);
        EXPECT_EQ(ServerValue::toId(value), c.id);
    }
    // A missing value, as a failed lookup gives, has neither text nor id.
    EXPECT_EQ(ServerValue::toExactText(QJsonValue(QJsonValue::Undefined)), noText);
    EXPECT_EQ(ServerValue::toId(QJsonValue(QJsonValue::Undefined)), noId);
}

TEST(ServerValueTest, MissingValueIsNoneEverywhere)
{
    // A key absent from an object gives Qt's undefined value, as a missing reply field would.
    const QJsonValue missing = QJsonObject().value("Data");
    EXPECT_TRUE(ServerValue::isNone(missing));
    EXPECT_TRUE(ServerValue::isNone(QJsonValue::Null));
    EXPECT_FALSE(ServerValue::isNone(QJsonValue("")));
    EXPECT_EQ(ServerValue::toInteger(missing), 0);
    EXPECT_EQ(ServerValue::toDouble(missing), 0.0);
    EXPECT_TRUE(ServerValue::toText(missing).isNull());
    EXPECT_EQ(ServerValue::toUrlText(missing), "(null)");
}

TEST(ServerValueTest, LookupsIntoTheWrongKindGiveNone)
{
    const QJsonValue reply = parsedJson(R"({"Data": {"List": [5, "x"]}, "Success": 1})");
    EXPECT_EQ(
        ServerValue::toInteger(ServerValue::at(ServerValue::at(ServerValue::at(reply, "Data"), "List"), 0)),
        5);
    EXPECT_EQ(
        ServerValue::toText(ServerValue::at(ServerValue::at(ServerValue::at(reply, "Data"), "List"), 1)),
        "x");

    // Index 2 and index -1 fall outside the two-item list, 0 is used on an object, and a key on a
    // number. Null and undefined carry on as undefined, so a chain of lookups needs no check
    // between its steps.
    const QJsonValue lookups[] = {
        ServerValue::at(reply, "Missing"),
        ServerValue::at(ServerValue::at(reply, "Success"), "Data"),
        ServerValue::at(ServerValue::at(reply, "Data"), 0),
        ServerValue::at(ServerValue::at(ServerValue::at(reply, "Data"), "List"), 2),
        ServerValue::at(ServerValue::at(ServerValue::at(reply, "Data"), "List"), -1),
        ServerValue::at(QJsonValue::Null, "Data"),
        ServerValue::at(QJsonValue(QJsonValue::Undefined), 0),
    };
    for (const QJsonValue &value : lookups)
        EXPECT_TRUE(value.isUndefined());
}

} // namespace
