#include "model/RaceProgressReply.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

namespace {

// The rank is the whole "Data", a number or a text's leading integer; anything else is 0.
TEST(RaceProgressReplyTest, TheRankIsTheDataAsANumber)
{
    const struct
    {
        const char *data;
        qint64 rank;
    } cases[] = {
        {"3", 3}, {R"("4")", 4}, {R"("5th")", 5}, {"2.9", 2}, {"null", 0}, {R"({"Rank":3})", 0}, {"[3]", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(RaceProgressReply::fromData(parsedJson(c.data)).rank, c.rank);
    }
    EXPECT_EQ(RaceProgressReply::fromData(QJsonValue::Undefined).rank, 0);
}

} // namespace
