/*
 * Table tests of the run's pure rules: how RunData is built from a start choice and the school
 * values, how RunTexts writes distances, speeds, times, paces and calories, which speed band and
 * distance band a value falls into, and how life totals are held within range. The text tests set
 * a German default locale, whose decimal separator is a comma, so a pass shows the texts do not
 * follow the default locale; each puts the C locale back at its end for the tests that follow.
 */
#include "run/RunRules.h"

#include "run/RunData.h"
#include "run/RunTexts.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(RunDataTest, RunDataGivesModeTargetAndLife)
{
    // Minimum speed, maximum speed, school length and the photo flag, as the checks below read
    // them back; 2000 is the target every school run gets.
    const SchoolRunValues school{2.0, 5.0, 2000, true};
    struct Case
    {
        const char *name;
        RunStart start;
        int target;
        qint64 friendId;
        int life;
    };
    // Life starts from 3000 and adds addedLife: a friend's 120 makes 3120, but a together run
    // keeps 3000, and school and race runs get 99999999 whatever was added. A school run drops the
    // friend id and uses its own length. A sum past the 32-bit range stops at INT_MAX, and a
    // negative extra is left out rather than subtracted.
    const Case cases[] = {
        {"nothing chosen", {}, 0, 0, 3000},
        {"a friend's power", {.levelLength = 5000, .friendId = 7, .addedLife = 120}, 5000, 7, 3120},
        {"school: its own length, no friend",
         {.mode = GameMode::School, .levelLength = 5000, .friendId = 7, .addedLife = 120},
         2000,
         0,
         99999999},
        {"together", {.mode = GameMode::Together, .levelLength = 400, .addedLife = 120}, 400, 0, 3000},
        {"race", {.mode = GameMode::Race}, 0, 0, 99999999},
        {"life at the top of 32 bits", {.addedLife = 2147483647}, 0, 0, std::numeric_limits<int>::max()},
        {"life beyond 32 bits", {.addedLife = 9007199254740}, 0, 0, std::numeric_limits<int>::max()},
        {"a life below 1 leaves the extra out", {.addedLife = -5000}, 0, 0, 3000},
        {"a 64-bit friend", {.friendId = 9007199254740}, 0, 9007199254740, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunData data = RunData::from(c.start, school);
        EXPECT_EQ(data.mode, c.start.mode);
        EXPECT_EQ(data.Level_Length, c.target);
        EXPECT_EQ(data.fUserId, c.friendId);
        EXPECT_EQ(data.startingLife, c.life);
    }
    const RunData schoolRun = RunData::from(RunStart::schoolRun(), school);
    EXPECT_EQ(schoolRun.schoolRun.minSpeed, 2.0);
    EXPECT_EQ(schoolRun.schoolRun.maxSpeed, 5.0);
    EXPECT_TRUE(schoolRun.schoolRun.isNeedPhoto);
}

TEST(RunTextsTest, NumbersAreWrittenInTheCLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Distances show as whole metres below 1000 and with two decimals in km from 1000 up; 999.5
    // rounds to "1000m" rather than "1.00km", so the unit is chosen from the unrounded value.
    const std::pair<double, const char *> distances[] = {
        {0, "0m"},        {999.4, "999m"},  {999.5, "1000m"},   {1000, "1.00km"},
        {1234, "1.23km"}, {1235, "1.24km"}, {20000, "20.00km"},
    };
    for (const auto &[metres, text] : distances)
        EXPECT_EQ(RunTexts::distanceText(metres), text) << metres;
    const std::pair<double, const char *> speeds[] = {
        {0, "0.0m/s"}, {3.04, "3.0m/s"}, {3.06, "3.1m/s"}, {12.5, "12.5m/s"}};
    for (const auto &[speed, text] : speeds)
        EXPECT_EQ(RunTexts::speedText(speed), text) << speed;
    // 86400 s shows as 00:00:00, so the hours wrap at 24.
    const std::pair<qint64, const char *> times[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {86400, "00:00:00"}};
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(RunTexts::timeText(seconds), text) << seconds;
    QLocale::setDefault(QLocale::c());
}

TEST(RunTextsTest, FiguresOfAFinishedRun)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        double metres;
        qint64 seconds;
        const char *distance;
        const char *speed;
        const char *time;
        const char *pace;
        const char *calories;
    };
    // Speed is metres / seconds × 3.6 (5000 / 1500 × 3.6 = 12.0 km/h); pace is seconds per
    // kilometre (400 / 1.234 ≈ 324 s = 00:05:24); calories follow km × 65 × 1.036 (5 × 65 × 1.036
    // ≈ 336.7). Zero seconds gives zero speed and zero pace instead of a division by zero, and
    // 999.6 m gives the same figures as 1000 m.
    const Case cases[] = {
        {5000, 1500, "5.00km", "12.0km/h", "00:25:00", "00:05:00", "336.7"},
        {3000, 900, "3.00km", "12.0km/h", "00:15:00", "00:05:00", "202.0"},
        {1234, 400, "1.23km", "11.1km/h", "00:06:40", "00:05:24", "83.1"},
        {999.6, 300, "1000m", "12.0km/h", "00:05:00", "00:05:00", "67.3"},
        {1000, 300, "1.00km", "12.0km/h", "00:05:00", "00:05:00", "67.3"},
        {3, 1, "3m", "10.8km/h", "00:00:01", "00:05:33", "0.2"},
        {0, 1, "0m", "0.0km/h", "00:00:01", "00:00:00", "0.0"},
        {0, 0, "0m", "0.0km/h", "00:00:00", "00:00:00", "0.0"},
        {12.5, 0, "13m", "0.0km/h", "00:00:00", "00:00:00", "0.8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.metres << " m in " << c.seconds << " s");
        EXPECT_EQ(RunTexts::distanceText(c.metres), c.distance);
        EXPECT_EQ(RunTexts::kilometresPerHourText(c.metres, c.seconds), c.speed);
        EXPECT_EQ(RunTexts::timeText(c.seconds), c.time);
        EXPECT_EQ(RunTexts::paceText(c.metres, c.seconds), c.pace);
        EXPECT_EQ(RunTexts::calorieText(c.metres, 65), c.calories);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(RunRulesTest, SpeedBands)
{
    // Up to 0.1 is band 3, above 0.1 and below 1 is band 2, 1 to 5 inclusive is band 1, above 5 up
    // to 7 is band 2, above 7 up to 9 is band 3 and above 9 is band 4, so both very slow and fast
    // speeds move away from band 1.
    const std::pair<double, int> bands[] = {{0, 3},    {0.1, 3}, {0.1001, 2}, {0.99, 2}, {1, 1},   {5, 1},
                                            {5.01, 2}, {7, 2},   {7.01, 3},   {9, 3},    {9.01, 4}};
    for (const auto &[speed, band] : bands)
        EXPECT_EQ(RunRules::speedBand(speed), band) << speed;
}

TEST(RunRulesTest, DistanceBandsOfDrainBonusAndPrizes)
{
    using Kind = RunRules::Kind;
    struct Case
    {
        double metres;
        int drain;
        int bonusScore;
        int bonusCoins;
        int life;
        int coins;
        int score;
    };
    // Each band starts at its lower edge: drain and treasure bonus step at 3000, 5000, 10000 and
    // 20000 m, while the life, coin and score prizes also step at 2000 m; the bonus grows by 250
    // score and 50 coins per step, and a Treasure prize is always 0.
    const Case cases[] = {
        {0, 1, 500, 150, 200, 150, 200},      {1999, 1, 500, 150, 200, 150, 200},
        {2000, 1, 500, 150, 300, 200, 250},   {2999, 1, 500, 150, 300, 200, 250},
        {3000, 2, 750, 200, 300, 200, 250},   {4999, 2, 750, 200, 300, 200, 250},
        {5000, 3, 1000, 250, 400, 250, 300},  {9999, 3, 1000, 250, 400, 250, 300},
        {10000, 4, 1250, 300, 500, 300, 350}, {19999, 4, 1250, 300, 500, 300, 350},
        {20000, 5, 1500, 350, 600, 350, 400}, {80000, 5, 1500, 350, 600, 350, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(RunRules::drainFactor(c.metres), c.drain);
        EXPECT_EQ(RunRules::treasureBonus(c.metres).score, c.bonusScore);
        EXPECT_EQ(RunRules::treasureBonus(c.metres).coins, c.bonusCoins);
        EXPECT_EQ(RunRules::prize(Kind::Life, c.metres), c.life);
        EXPECT_EQ(RunRules::prize(Kind::Coins, c.metres), c.coins);
        EXPECT_EQ(RunRules::prize(Kind::Score, c.metres), c.score);
        EXPECT_EQ(RunRules::prize(Kind::Treasure, c.metres), 0);
    }
}

TEST(RunDataTest, LifeTotalsStayWithin32BitsAndAboveZero)
{
    // The total is held within 0 and INT_MAX: a negative extra is ignored (5000 with −6000 stays
    // 5000), a negative base gives 0, and the extreme 64-bit bases reach the limits without
    // overflowing.
    const std::tuple<qint64, qint64, int> cases[] = {
        {5000, 120, 5120},
        {0, 120, 120},
        {5000, -6000, 5000},
        {0, 0, 0},
        {-5, 0, 0},
        {2147483647, 120, 2147483647},
        {qint64(1) << 40, 0, 2147483647},
        {std::numeric_limits<qint64>::max(), 120, 2147483647},
        {std::numeric_limits<qint64>::min(), -120, 0},
        {std::numeric_limits<qint64>::min(), 120, 0},
    };
    for (const auto &[base, extra, total] : cases)
        EXPECT_EQ(RunData::lifeTotal(base, extra), total) << base << " + " << extra;
}

} // namespace
