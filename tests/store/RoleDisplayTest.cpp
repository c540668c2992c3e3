/*
 * Checks RoleDisplay, which turns a character record into what the role screen shows. shown() is
 * called on the display already on screen and returns the next one, so some fields, such as a
 * hidden caption or an icon, carry over from the earlier display. levelDigits() turns a level into
 * one digit picture per decimal digit. PrintTo lets a failed comparison print every field.
 */
#include "store/RoleDisplay.h"

#include "model/CurrentPersoninfo.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <ostream>

// Prints a display in a failed comparison.
void PrintTo(const RoleDisplay &display, std::ostream *out)
{
    *out << "{purchase " << display.purchaseVisible << " \"" << display.purchaseTitle.toStdString() << "\" "
         << display.priceIcon.toStdString() << ", \"" << display.lifeText.toStdString() << "\", \""
         << display.rangeText.toStdString() << "\", caption " << display.captionVisible << " \""
         << display.captionText.toStdString() << "\", digits " << display.digitImages.join(' ').toStdString()
         << ", badge " << display.topLevelVisible << "}";
}

namespace {

// Padding entry for digit lists shorter than three pictures.
const QString empty = RoleDisplay::emptyDigit;

// The values are QJsonValue, so a case can give a field as a number or as text. The defaults give
// an owned character with life 140 and range 6.44.
CurrentPersoninfo record(const QJsonValue &levels, const QJsonValue &upMoney, const QJsonValue &upType = 1,
                         const QJsonValue &lifeValue = 140, const QJsonValue &lenValue = 6.44)
{
    return CurrentPersoninfo(QJsonObject{{"Levels", levels},
                                         {"UpMoney", upMoney},
                                         {"UpType", upType},
                                         {"LifeValue", lifeValue},
                                         {"LenValue", lenValue}});
}

// A not-owned display hides the caption and zeroes life and range even when the record holds 140
// and 6.44. In both not-owned cases below (UpType 2 and no UpType at all), the price icon is
// diamond.png.
const RoleDisplay notOwned300{.purchaseVisible = true,
                              .purchaseTitle = "购买需要300",
                              .priceIcon = "diamond.png",
                              .lifeText = "生命值   0",
                              .rangeText = "辐射范围 0.0",
                              .captionVisible = false,
                              .captionText = "当前等级",
                              .digitImages = {empty, empty, empty}};

// Each record shown over the display before it, as the screen shows one reply after another.
TEST(RoleDisplayTest, EachRecordOverThePreviousDisplay)
{
    // Level 3 with UpMoney 0 counts as the top level. The purchase is hidden, the icon is nono.png
    // and the badge shows, but the digits stay empty. The range 6.44 is shown to one decimal as
    // 6.4.
    const RoleDisplay topLevel{.purchaseVisible = false,
                               .purchaseTitle = "",
                               .priceIcon = "nono.png",
                               .lifeText = "生命值   140",
                               .rangeText = "辐射范围 6.4",
                               .captionVisible = true,
                               .captionText = "当前等级:最高级",
                               .digitImages = {empty, empty, empty},
                               .topLevelVisible = true};
    // Level 12 costing 800 with UpType 1 shows the gold icon and the digits 1 and 2, padded with
    // one empty picture.
    const RoleDisplay level12{.purchaseVisible = true,
                              .purchaseTitle = "升级需要800",
                              .priceIcon = "gold.png",
                              .lifeText = "生命值   140",
                              .rangeText = "辐射范围 6.4",
                              .captionVisible = true,
                              .captionText = "当前等级:",
                              .digitImages = {"num_01.png", "num_02.png", empty}};
    // Going from level 12 to level 3 must replace both digits, so no stale 2 is left behind.
    RoleDisplay level3 = level12;
    level3.digitImages = QStringList{"num_03.png", empty, empty};
    // UpType 2 switches the icon to diamond.png and the price to 80.
    RoleDisplay diamondUpgrade = level12;
    diamondUpgrade.purchaseTitle = "升级需要80";
    diamondUpgrade.priceIcon = "diamond.png";
    diamondUpgrade.digitImages = QStringList{"num_03.png", empty, empty};
    // The hidden caption keeps its text.
    RoleDisplay notOwnedAfterTop = notOwned300;
    notOwnedAfterTop.captionText = "当前等级:最高级";
    // After level12, the hidden caption keeps "当前等级:" without the top-level suffix.
    RoleDisplay notOwnedAfterLevel = notOwned300;
    notOwnedAfterLevel.captionText = "当前等级:";
    // An empty record reads as level 0 with price 0, so it is a purchase for 0, not the top level.
    RoleDisplay freeToBuy = notOwned300;
    freeToBuy.purchaseTitle = "购买需要0";
    // UpType 3 has no icon of its own, so the diamond icon from the previous display stays.
    RoleDisplay unknownCurrency = diamondUpgrade;
    unknownCurrency.digitImages = QStringList{"num_04.png", empty, empty};

    struct Case
    {
        const char *name;
        RoleDisplay before;
        CurrentPersoninfo record;
        RoleDisplay after;
    };
    // Level -1, given as a number or as "-1", returns the previous display unchanged. Level -2
    // instead gives the not-owned display. A level and other fields given as text give the same
    // result as numbers.
    const QList<Case> cases = {
        {"an empty record is not owned, for 0", RoleDisplay(), CurrentPersoninfo(QJsonObject{}), freeToBuy},
        {"not owned after the top level", topLevel, record(0, 300, 2), notOwnedAfterTop},
        {"top level", RoleDisplay(), record(3, 0), topLevel},
        {"level 12 in gold", topLevel, record(12, 800, 1), level12},
        {"level 3 after level 12", level12, record(3, 800, 1), level3},
        {"in diamonds", level3, record(3, 80, 2), diamondUpgrade},
        {"an unknown currency keeps the icon", diamondUpgrade, record(4, 80, 3), unknownCurrency},
        {"no information changes nothing", topLevel, record(-1, 300, 2), topLevel},
        {"no information as text", level12, record("-1", 0), level12},
        {"other negative levels are not owned", level12, record(-2, 300, 2), notOwnedAfterLevel},
        {"a level as text", topLevel, record("12", "800", "1", "140", "6.44"), level12},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // SCOPED_TRACE names the failing case, and the earlier display is passed as the object
        // that shown() is called on.
        EXPECT_EQ(test.before.shown(test.record), test.after);
    }
}

// A level of any length shows all its digits, at least three pictures in all.
TEST(RoleDisplayTest, LevelDigitsOfAnyLength)
{
    // Digits are read from the most significant first. Lists grow past three for longer levels:
    // 1234 gives four pictures, and the largest qint64 gives nineteen.
    const QList<std::pair<qint64, QStringList>> cases = {
        {7, {"num_07.png", empty, empty}},
        {10, {"num_01.png", "num_00.png", empty}},
        {999, {"num_09.png", "num_09.png", "num_09.png"}},
        {1234, {"num_01.png", "num_02.png", "num_03.png", "num_04.png"}},
        {9223372036854775807,
         {"num_09.png", "num_02.png", "num_02.png", "num_03.png", "num_03.png", "num_07.png", "num_02.png",
          "num_00.png", "num_03.png", "num_06.png", "num_08.png", "num_05.png", "num_04.png", "num_07.png",
          "num_07.png", "num_05.png", "num_08.png", "num_00.png", "num_07.png"}},
    };
    for (const auto &[level, digits] : cases)
        EXPECT_EQ(RoleDisplay::levelDigits(level), digits) << level;
    // shown() uses levelDigits() for the digit pictures, so a four-digit level is not cut to
    // three.
    EXPECT_EQ(RoleDisplay().shown(record(1234, 10)).digitImages, RoleDisplay::levelDigits(1234));
}

} // namespace
