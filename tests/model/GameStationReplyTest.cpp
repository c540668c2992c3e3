/*
 * Checks GameStationReply::setIn. "Success" reading 1 as a number, a text or true means the stage
 * was set. Any other value, such as 2 or "abc", means it was not. A null or missing "Success", or
 * a Data that is no object, gives nullopt so the envelope decides.
 */
#include "model/GameStationReply.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

namespace {

// "Data"'s own "Success" decides when it has one; without it (nullopt) the envelope does.
TEST(GameStationReplyTest, DataSaysWhetherTheStageWasSetOnlyWithASuccessOfItsOwn)
{
    const struct
    {
        const char *data;
        std::optional<bool> set;
    } cases[] = {
        {R"({"Success": 1, "Station": 2})", true},
        {R"({"Success": "1"})", true},
        {R"({"Success": true})", true},
        {R"({"Success": 0})", false},
        {R"({"Success": 2})", false},
        {R"({"Success": "abc"})", false},
        {R"({"Success": false})", false},
        {R"({"Success": null})", std::nullopt},
        {R"({"Station": 2})", std::nullopt},
        {R"([{"Success": 1}])", std::nullopt},
        {"1", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.data);
        EXPECT_EQ(GameStationReply::setIn(parsedJson(each.data)), each.set);
    }
    // Data absent altogether is Undefined, which also gives nullopt.
    EXPECT_EQ(GameStationReply::setIn(QJsonValue(QJsonValue::Undefined)), std::nullopt) << "no Data";
}

} // namespace
