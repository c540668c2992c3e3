/*
 * Checks JijieOrder. Its six fields read as text from their own keys, with numbers turned into
 * text and null read as empty. A key without a field is not kept. listFromJson keeps only an
 * array's objects and gives an empty list otherwise. listFromData gives no list at all for
 * anything but an array.
 */
#include "model/JijieOrder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Every field under the key it is named after: a misspelt key shows as the field that reads empty.
TEST(JijieOrderTest, EveryFieldUnderItsOwnKeyAsText)
{
    // Each row pairs a key with a pointer to its getter, so one loop checks all six fields.
    const struct
    {
        const char *key;
        QString (JijieOrder::*read)() const;
    } fields[] = {{"ADRLat", &JijieOrder::ADRLat},         {"ADRLng", &JijieOrder::ADRLng},
                  {"ADRText", &JijieOrder::ADRText},       {"IIDD", &JijieOrder::IIDD},
                  {"JJDateTime", &JijieOrder::JJDateTime}, {"Title", &JijieOrder::Title}};
    // "Limit_Sex" has no field, and it is here to show that the constructor drops it.
    QJsonObject json{{"Limit_Sex", "1"}};
    for (const auto &field : fields)
        json.insert(field.key, QStringLiteral("text of %1").arg(field.key));
    const JijieOrder order(json);
    for (const auto &field : fields) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ((order.*field.read)(), QStringLiteral("text of %1").arg(field.key));
        // A default-constructed order reads empty for each field.
        EXPECT_TRUE((JijieOrder().*field.read)().isEmpty());
    }
    EXPECT_TRUE(order.value("Limit_Sex").isUndefined()) << "keys without a field are ignored";

    // The number 501 reads as "501", 22.5183 as "22.5183", and a null Title as empty.
    const JijieOrder numbers(QJsonObject{{"IIDD", 501}, {"ADRLat", 22.5183}, {"Title", QJsonValue::Null}});
    EXPECT_EQ(numbers.IIDD(), "501");
    EXPECT_EQ(numbers.ADRLat(), "22.5183");
    EXPECT_TRUE(numbers.Title().isEmpty());
}

TEST(JijieOrderTest, AListHoldsTheObjectsOfAnArrayOnly)
{
    // In the second case 7, "x", null and the nested array are skipped. The two objects are kept,
    // and {} gives an order whose IIDD reads "".
    const struct
    {
        const char *json;
        QStringList iidds;
    } cases[] = {
        {R"([{"IIDD":"2"},{"IIDD":"1"}])", {"2", "1"}},
        {R"([7,"x",null,[{"IIDD":"3"}],{"IIDD":"4"},{}])", {"4", ""}},
        {R"({"IIDD":"5"})", {}},
        {R"("orders")", {}},
        {"null", {}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.json);
        // QJsonDocument holds only an object or an array, so each case is wrapped in "[...]" and
        // element 0 is taken, which lets scalars such as null be parsed.
        const QJsonValue data = QJsonDocument::fromJson(QByteArray("[") + each.json + "]").array().at(0);
        QStringList iidds;
        for (const JijieOrder &order : JijieOrder::listFromJson(data))
            iidds.append(order.IIDD());
        EXPECT_EQ(iidds, each.iidds);
    }
}

// Where a reply must list the orders, anything but an array is no list, not an empty one.
TEST(JijieOrderTest, AReplysOrdersAreAnArrayOnly)
{
    const std::optional<QList<JijieOrder>> listed =
        JijieOrder::listFromData(QJsonArray{QJsonObject{{"IIDD", "2"}}, 7, QJsonObject{{"IIDD", "1"}}});
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2);
    EXPECT_EQ(listed->at(0).IIDD(), "2");
    EXPECT_EQ(listed->at(1).IIDD(), "1");
    const std::optional<QList<JijieOrder>> empty = JijieOrder::listFromData(QJsonArray());
    ASSERT_TRUE(empty) << "an empty array lists no orders";
    EXPECT_TRUE(empty->isEmpty());

    // An object, a text, null (QJsonValue()) and Undefined all give nullopt, unlike listFromJson's
    // empty list.
    for (const QJsonValue &data : {QJsonValue(QJsonObject{{"IIDD", "5"}}), QJsonValue("orders"), QJsonValue(),
                                   QJsonValue(QJsonValue::Undefined)}) {
        // The value is wrapped in an array only so that QJsonDocument can print it for the trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_FALSE(JijieOrder::listFromData(data));
    }
}

} // namespace
