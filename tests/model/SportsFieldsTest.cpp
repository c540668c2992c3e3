/*
 * Checks SportsFields::firstFieldId. Only the first element of a Data array is looked at. When it
 * is an object holding a scalar "FieldId", that id comes back as text. Every other shape gives an
 * empty string.
 */
#include "model/SportsFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(SportsFieldsTest, TheFieldIdIsTheFirstFieldsIdAsText)
{
    // The case [7, {8}] expects empty, so a later element is never used when the first is no
    // object.
    const struct
    {
        const char *name;
        QJsonValue data;
        QString fieldID;
    } cases[] = {
        {"a number", QJsonArray{QJsonObject{{"FieldId", 7}}, QJsonObject{{"FieldId", 8}}}, "7"},
        {"a text", QJsonArray{QJsonObject{{"FieldId", "F-12"}}}, "F-12"},
        {"an empty array", QJsonArray{}, ""},
        {"no Data", QJsonValue::Undefined, ""},
        {"null Data", QJsonValue::Null, ""},
        {"an object for Data", QJsonObject{{"FieldId", 7}}, ""},
        {"a text for Data", "7", ""},
        {"a first element that is no object", QJsonArray{7, QJsonObject{{"FieldId", 8}}}, ""},
        {"a first field without its id", QJsonArray{QJsonObject{{"Name", "操场"}}}, ""},
        {"an id that is an object", QJsonArray{QJsonObject{{"FieldId", QJsonObject{}}}}, ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(SportsFields::firstFieldId(test.data), test.fieldID);
    }
}

} // namespace
