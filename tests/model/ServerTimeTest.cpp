#include "model/ServerTime.h"

#include <gtest/gtest.h>

namespace {

// A moment is written in the form of the sample the server gave; a sample in no known form, or none, gives
// the server's usual form.
TEST(ServerTime, AMomentTakesTheFormOfTheSample)
{
    const QDateTime moment(QDate(2024, 5, 8), QTime(7, 31, 9, 45));
    const struct
    {
        const char *sample;
        const char *written;
    } rows[] = {
        {"2024-05-18 07:00:00", "2024-05-08 07:31:09"},
        {"2024-05-18 07:00:00.120", "2024-05-08 07:31:09.045"},
        {"2024-05-18T07:00:00", "2024-05-08T07:31:09"},
        {"2024/05/18 07:00:00", "2024/05/08 07:31:09"},
        {"2024/5/18 7:00:00", "2024/5/8 7:31:09"},
        {"2024-05-18 07:00", "2024-05-08 07:31"},
        {"", "2024-05-08 07:31:09"},
        {"08:00", "2024-05-08 07:31:09"},
        {"/Date(1716015600000)/", "2024-05-08 07:31:09"},
        {"2024-13-40 07:00:00", "2024-05-08 07:31:09"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.sample);
        EXPECT_EQ(ServerTime::like(QString::fromUtf8(row.sample), moment), QString::fromUtf8(row.written));
    }
}

} // namespace
