/*
 * Checks that TypedInteger::parse accepts only ASCII digits, with surrounding spaces allowed, and
 * caps any longer value at the largest qint64.
 */
#include "account/TypedInteger.h"

#include <gtest/gtest.h>
#include <limits>

// Only digits, with spaces around them forgiven, are a number; the largest 64-bit value holds anything
// longer.
TEST(TypedIntegerTest, OnlyDigitsAreANumber)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const struct
    {
        const char *text;
        std::optional<qint64> value;
    } cases[] = {
        {"180", 180},
        {"0123", 123},
        {" 7 ", 7},
        {"0", 0},
        {"9223372036854775807", max},
        {"9223372036854775808", max},
        {"99999999999999999999", max},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12ab", std::nullopt},
        {"1 2", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"１８０", std::nullopt},
        {"٣", std::nullopt},
    };
    // Signs, decimal points, inner spaces, full-width digits and Arabic-Indic digits all give no
    // value, while "0123" gives 123.
    for (const auto &c : cases)
        EXPECT_EQ(TypedInteger::parse(QString::fromUtf8(c.text)), c.value) << c.text;
}
