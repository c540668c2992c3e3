#include "platform/storage/UserDefaults.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <limits>

using platform::UserDefaults;

namespace {

QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/runquest/runquest.conf";
}

TEST(UserDefaultsTest, WriteIsOnDiskAtOnce)
{
    UserDefaults defaults;
    defaults.setValue("lastCity", "深圳");

    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settingsFile().toStdString();
    EXPECT_TRUE(file.readAll().contains("lastCity=")) << "synced without waiting for the event loop";
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("lastCity").toString(), "深圳");

    defaults.remove("lastCity");
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains("lastCity"));
    EXPECT_FALSE(defaults.contains("lastCity"));
    EXPECT_TRUE(defaults.string("lastCity").isNull());
}

TEST(UserDefaultsTest, IntegerReadsNumbersAndLeadingDigits)
{
    UserDefaults defaults;
    const struct
    {
        QVariant stored;
        qint64 expected;
    } cases[] = {
        {QString("12"), 12},
        {QString("12abc"), 12},
        {QString("abc"), 0},
        {QString(""), 0},
        {QString("  -7 km"), -7},
        {QString("99999999999999999999"), std::numeric_limits<qint64>::max()},
        {12, 12},
        {qint64(8'000'000'000), 8'000'000'000},
        {12.9, 12},
        {-12.9, -12},
        {1e300, std::numeric_limits<qint64>::max()},
        {true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        defaults.setValue("number", c.stored);
        EXPECT_EQ(defaults.integer("number"), c.expected);
    }
    defaults.remove("number");
    EXPECT_EQ(defaults.integer("number"), 0);
}

TEST(UserDefaultsTest, BoolValueReadsTextsAsWrittenByTheSettingsFile)
{
    UserDefaults defaults;
    const struct
    {
        QVariant stored;
        bool expected;
    } cases[] = {
        {true, true},
        {false, false},
        {QString("true"), true},
        {QString("false"), false},
        {QString("1"), true},
        {QString("0"), false},
        {QString("YES"), true},
        {QString("abc"), false},
        {2, true},
        {QVariant(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        defaults.setValue("flag", c.stored);
        EXPECT_EQ(defaults.boolValue("flag"), c.expected);
    }
}

} // namespace
