/*
 * Checks RunStartReply::fromData. RunId, StartTime, LifeValue, LenValue and Points are read
 * forgivingly, and a null or missing value is left at its default. route() exists only when every
 * point had both Lat and Lng.
 */
#include "model/RunStartReply.h"

#include "support/JsonText.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::Coordinate;

// A life value out of qint64's range is clamped to these bounds.
constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

// Each value read as every reply's, a missing or null one left as none; a point without its place still
// counts in the points (at 0) but makes them no route.
TEST(RunStartReplyTest, ReadsTheStartsValuesForgivingly)
{
    // "12.5m" reads as 12.5 and true as 1. "abc" gives 0 and the number 9001 gives the id "9001".
    // A point missing Lng still appears, at 0, but clears pointsPlaced.
    const struct
    {
        const char *data;
        RunStartReply read;
    } cases[] = {
        {R"({"RunId":"R-1","StartTime":"2026-12-14 08:00:00","LifeValue":5000,"LenValue":10,
             "Points":[{"Lat":22.5,"Lng":113.9},{"Lat":"22.6","Lng":"113.8"}]})",
         {.runId = "R-1",
          .startTime = "2026-12-14 08:00:00",
          .points = {{22.5, 113.9}, {22.6, 113.8}},
          .life = 5000,
          .reach = 10}},
        {R"({"RunId":9001,"LifeValue":"5000","LenValue":"12.5m"})",
         {.runId = "9001", .life = 5000, .reach = 12.5}},
        {R"({"LifeValue":"abc","LenValue":true})", {.life = 0, .reach = 1}},
        {R"({"LifeValue":"99999999999999999999"})", {.life = largest}},
        {R"({"LifeValue":"-99999999999999999999"})", {.life = smallest}},
        {R"({"RunId":null,"StartTime":null,"LifeValue":null,"LenValue":null,"Points":null})", {}},
        {R"({"Points":[{"Lat":1,"Lng":2},{"Lat":3}]})", {.points = {{1, 2}, {3, 0}}, .pointsPlaced = false}},
        {R"({"Points":[{"Lat":null,"Lng":2}]})", {.points = {{0, 2}}, .pointsPlaced = false}},
        {R"({"Points":[7]})", {.points = {{0, 0}}, .pointsPlaced = false}},
        {R"({"Points":{"Lat":1,"Lng":2}})", {}},
        {R"({})", {}},
        {R"([{"RunId":"R-1"}])", {}},
        {R"("R-1")", {}},
        {R"(null)", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        const RunStartReply read = RunStartReply::fromData(parsedJson(c.data));
        EXPECT_EQ(read, c.read);
        // Comparing QStrings cannot tell a null string from an empty one, so the id's nullness is
        // checked on its own.
        EXPECT_EQ(read.runId.isNull(), c.read.runId.isNull()) << "a missing id is no text at all";
        EXPECT_EQ(read.route().has_value(), c.read.pointsPlaced);
    }
    EXPECT_EQ(RunStartReply::fromData(QJsonValue::Undefined), RunStartReply{});
}

} // namespace
