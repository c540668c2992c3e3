/*
 * Checks PlayerFigures, which turns one UserStatic statistics record into the texts, bar
 * fractions, font sizes and picture names of a player's card. The static helpers format a duration
 * and a distance on their own. A PlayerFigures built from a record gives the level, three
 * character bar rows, the achievement texts and one picture per digit of the best score. Every
 * record here is built through statistics(), and the tests cover a full record, a single field and
 * an empty Data.
 */
#include "friends/PlayerFigures.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using SizedText = PlayerFigures::SizedText;

// The font size depends on the longest unit present: 12 up to minutes, 9 once hours appear, 7 once
// days appear. A unit above seconds appears only when the value reaches it. For example, 90061 =
// 86400 + 3600 + 60 + 1 gives one of each unit at size 7.
TEST(PlayerFiguresTest, DurationDropsLeadingUnitsAndShrinksItsFont)
{
    struct Case
    {
        qint64 seconds;
        SizedText expected;
    };
    const QList<Case> cases{{0, {"0秒", 12}},
                            {59, {"59秒", 12}},
                            {60, {"1分0秒", 12}},
                            {3599, {"59分59秒", 12}},
                            {3600, {"1时0分0秒", 9}},
                            {86399, {"23时59分59秒", 9}},
                            {86400, {"1天0时0分0秒", 7}},
                            {90061, {"1天1时1分1秒", 7}}};
    for (const Case &test : cases)
        EXPECT_EQ(PlayerFigures::duration(test.seconds), test.expected) << test.seconds;
}

// Metres are divided by 1000 and printed with one decimal. For example, 999 gives 0.999, which
// prints as 1.0, and 42195 gives 42.195, which prints as 42.2.
TEST(PlayerFiguresTest, KilometresRoundAsPrintfDoes)
{
    const QList<std::pair<qint64, QString>> cases{
        {1500, "1.5km"}, {0, "0.0km"}, {999, "1.0km"}, {1050, "1.1km"}, {42195, "42.2km"}};
    for (const auto &[metres, text] : cases)
        EXPECT_EQ(PlayerFigures::kilometres(metres), text) << metres;
}

// Wraps the Data object in the top-level shape that UserStatic reads, with a fixed nickname and
// sex beside it.
QJsonObject statistics(const QJsonObject &data)
{
    return {{"NickName", "陈静"}, {"Sex", 2}, {"Data", data}};
}

// One record read into every text, bar value and picture of the card.
TEST(PlayerFiguresTest, MapsARecordToEveryFigure)
{
    const UserStatic record(statistics({{"ScoreLevel", 50},
                                        {"LastPersonId", 3},
                                        {"LastPersonLevels", 25},
                                        {"LastPersonLenValue", 4},
                                        {"LastPersonLifeValue", 3700},
                                        {"The1Nums", 7},
                                        {"The2Nums", 12},
                                        {"The3Nums", 0},
                                        {"TotalScores", 98765},
                                        {"TotalLengths", 1500},
                                        {"TotalSeconds", 90061},
                                        {"MaxScores", 1234},
                                        {"MaxLengths", 1050},
                                        {"MaxSeconds", 3599}}));
    const PlayerFigures figures(record);

    EXPECT_EQ(figures.level().text, "LV:50");
    // The level bar matches 50/99 to within 1e-5.
    EXPECT_NEAR(figures.level().value, 0.50505, 1e-5);
    const QList<PlayerFigures::BarRow> rows = figures.characterRows();
    ASSERT_EQ(rows.size(), 3);
    // Row 0 is the character level; 25 fills half its bar.
    EXPECT_EQ(rows.at(0).text, "25");
    EXPECT_DOUBLE_EQ(rows.at(0).value, 0.5);
    // Row 1 is the range, shown with a leading space and one decimal, as a fraction of 10.
    EXPECT_EQ(rows.at(1).text, " 4.0");
    EXPECT_DOUBLE_EQ(rows.at(1).value, 0.4);
    // A life value of 3700 gives a full bar.
    EXPECT_EQ(rows.at(2).text, " 3700");
    EXPECT_DOUBLE_EQ(rows.at(2).value, 1.0);
    // The character picture name comes from LastPersonId, so 3 gives p3.png.
    EXPECT_EQ(figures.characterImage(), "p3.png");
    // The order is the three counts, then the totals (score, length, time), then the maxima
    // (score, length, time). Only the total time of more than a day drops to size 7.
    EXPECT_EQ(figures.achievements(), QList<SizedText>({{"7", 12},
                                                        {"12", 12},
                                                        {"0", 12},
                                                        {"98765", 12},
                                                        {"1.5km", 12},
                                                        {"1天1时1分1秒", 7},
                                                        {"1234", 12},
                                                        {"1.1km", 12},
                                                        {"59分59秒", 12}}));
    // MaxScores 1234 gives one picture per digit, from the most significant digit down.
    EXPECT_EQ(figures.bestScoreDigits(),
              QStringList({"数字_01.png", "数字_02.png", "数字_03.png", "数字_04.png"}));
}

// The range is the server's decimal as sent, its text to one decimal and its bar of 10, never cut to a
// whole number.
TEST(PlayerFiguresTest, TheRangeKeepsItsFraction)
{
    struct Case
    {
        QJsonValue sent;
        QString text;
        double bar;
    };
    // The range is read whether it is sent as a number or as a numeric string; a null reads as 0.
    // Only the text is rounded: 9.96 shows as 10.0, yet its bar stays 0.996.
    const QList<Case> cases{{5.5, " 5.5", 0.55}, {"6.5", " 6.5", 0.65},  {4, " 4.0", 0.4},
                            {0.5, " 0.5", 0.05}, {9.96, " 10.0", 0.996}, {QJsonValue(), " 0.0", 0}};
    for (const Case &test : cases) {
        const UserStatic record(statistics({{"LastPersonLenValue", test.sent}}));
        // Index 1 is the range row among the three character rows.
        const PlayerFigures::BarRow range = PlayerFigures(record).characterRows().at(1);
        EXPECT_EQ(range.text, test.text) << test.text.toStdString();
        EXPECT_DOUBLE_EQ(range.value, test.bar) << test.text.toStdString();
    }
}

// A record without its figures shows zeros, never "(null)": one digit picture, an empty level.
TEST(PlayerFiguresTest, MissingFiguresReadAsZero)
{
    const UserStatic record(statistics({}));
    const PlayerFigures figures(record);
    EXPECT_EQ(figures.level().text, "LV:0");
    EXPECT_EQ(figures.level().value, 0.0);
    // A zero best score still yields one digit picture.
    EXPECT_EQ(figures.bestScoreDigits(), QStringList({"数字_00.png"}));
    // Index 5 is the total time, which for 0 seconds stays at font size 12.
    EXPECT_EQ(figures.achievements().at(5), SizedText({"0秒", 12}));
    EXPECT_EQ(figures.characterRows().at(1).text, " 0.0");
}

} // namespace
