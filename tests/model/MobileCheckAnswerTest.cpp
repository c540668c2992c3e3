/*
 * Checks MobileCheckAnswer::fromData. The check is done when "Data" reads 1 as a number, a text or
 * true. The code is wrong only for the exact text "ErrCode", so case and spaces matter. A default
 * answer is neither done nor wrong.
 */
#include "model/MobileCheckAnswer.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>

namespace {

TEST(MobileCheckAnswerTest, DoneIsOneAndAWrongCodeIsExactlyErrCode)
{
    // 1.9 counts as done and 2 does not, so a number is cut to its whole part before it is
    // compared with 1.
    const struct
    {
        const char *data;
        bool done;
        bool wrongCode;
    } cases[] = {
        {"1", true, false},
        {R"("1")", true, false},
        {"true", true, false},
        {"1.9", true, false},
        {"0", false, false},
        {"2", false, false},
        {R"("ErrCode")", false, true},
        {R"("errcode")", false, false},
        {R"(" ErrCode")", false, false},
        {R"({"Data": 1})", false, false},
        {R"(["ErrCode"])", false, false},
        {"null", false, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.data);
        const MobileCheckAnswer answer = MobileCheckAnswer::fromData(parsedJson(each.data));
        EXPECT_EQ(answer.isDone(), each.done);
        EXPECT_EQ(answer.isWrongCode(), each.wrongCode);
    }
    EXPECT_FALSE(MobileCheckAnswer().isDone()) << "no reply says nothing";
    EXPECT_FALSE(MobileCheckAnswer().isWrongCode());
}

} // namespace
