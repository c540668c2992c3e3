/*
 * Tests the settings store backed by an INI file through QSettings: that each write and removal
 * reaches the file at once, that the file is readable by its owner only, and how integers and
 * booleans are read from stored values. Tests using the default constructor share the file under
 * the generic config location. settingsFile gives that file's path, and an independent QSettings
 * reads it back to see what is on disk. The permission test passes its own paths in a temporary
 * folder instead.
 */
#include "platform/storage/UserDefaults.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    // A new QSettings reads the file again, so this checks that the removal was written, not only
    // dropped from memory.
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains("lastCity"));
    EXPECT_FALSE(defaults.contains("lastCity"));
    // A missing key reads as a null string, not merely an empty one.
    EXPECT_TRUE(defaults.string("lastCity").isNull());
}

// The file holds the device identifier: only its owner may read it, whether it is new or was left readable to
// all by an older version.
TEST(UserDefaultsTest, TheFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir folder;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The owner's, the group's and everyone's bits, as the file system keeps them.
    const auto mode = [](const QString &path) {
        // The User flags describe what the current user may do rather than the stored bits, so
        // they are masked out.
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    // The folder new/ does not exist yet, so setting a value must create it as well as the file.
    const QString fresh = folder.filePath("new/runquest.conf");
    UserDefaults(fresh).setValue("IMEICode", "imei-1");
    EXPECT_EQ(mode(fresh), ownerOnly);

    const QString older = folder.filePath("runquest.conf");
    QSettings(older, QSettings::IniFormat).setValue("lastCity", "深圳");
    // Set to 0644, readable by group and others; a removal alone must bring it back to 0600.
    ASSERT_TRUE(QFile::setPermissions(older, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    UserDefaults(older).remove("lastCity");
    EXPECT_EQ(mode(older), ownerOnly);
}

TEST(UserDefaultsTest, IntegerReadsNumbersAndLeadingDigits)
{
    UserDefaults defaults;
    // Text is read by its leading digits after spaces and an optional sign, so "  -7 km" gives -7;
    // text with no digits gives 0; too large a number saturates at the qint64 maximum; doubles are
    // truncated toward zero, 12.9 to 12 and -12.9 to -12; true counts as 1.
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
        // Every case overwrites the same key, so each read sees the value just stored.
        defaults.setValue("number", c.stored);
        EXPECT_EQ(defaults.integer("number"), c.expected);
    }
    defaults.remove("number");
    // A removed key reads as 0.
    EXPECT_EQ(defaults.integer("number"), 0);
}

TEST(UserDefaultsTest, BoolValueReadsTextsAsWrittenByTheSettingsFile)
{
    UserDefaults defaults;
    // Text is read as the settings file writes it: "true", "1" and "YES" are true, while "false",
    // "0" and "abc" are false; a non-zero number such as 2 is true; an invalid QVariant is false.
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
