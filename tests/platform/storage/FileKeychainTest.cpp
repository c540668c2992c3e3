/*
 * Tests what is particular to the file-backed keychain: the permissions of its file and folder,
 * values outliving the instance that wrote them, a damaged file left untouched, and its default
 * folder. Each test works in its own temporary home. The keychain keeps its items in one file
 * named keychain.json in the folder it is given. permissionsOf reads the raw mode bits with stat,
 * so the checks see exactly what the file system stores.
 */
#include "platform/storage/FileKeychain.h"

#include "platform/storage/MemoryKeychain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileKeychain;
using platform::MemoryKeychain;

namespace {

// Returns the permission bits, including setuid, setgid and sticky (mask 07777), or 0 when stat
// fails, so a missing path can never match 0700 or 0600.
mode_t permissionsOf(const QString &path)
{
    struct stat info
    {
    };
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

class FileKeychainTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
};

TEST_F(FileKeychainTest, FileIsOwnerOnlyInAnOwnerOnlyFolder)
{
    const QString newFolder = home.path() + "/data/runquest";
    const QString existingFolder = home.path() + "/existing";
    ASSERT_TRUE(QDir().mkpath(existingFolder));
    // The existing folder starts as 0705, open to others, so the keychain must tighten a folder it
    // did not create as well as one it made.
    ASSERT_TRUE(QFile::setPermissions(existingFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));

    for (const QString &folder : {newFolder, existingFolder}) {
        SCOPED_TRACE(folder.toStdString());
        FileKeychain keychain(folder);
        ASSERT_TRUE(keychain.store("runquest", "token", "", "secret", false).ok);
        EXPECT_EQ(permissionsOf(folder), 0700u);
        EXPECT_EQ(permissionsOf(keychain.filePath()), 0600u);

        // Updating writes the file again; the mode must survive that second write.
        ASSERT_TRUE(keychain.store("runquest", "token", "", "replaced", true).ok);
        EXPECT_EQ(permissionsOf(keychain.filePath()), 0600u);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keychain.json"})
            << "no temporary file is left behind";
    }
}

TEST_F(FileKeychainTest, ValuesSurviveANewInstance)
{
    FileKeychain writer(home.path());
    // Non-ASCII text, a space and quotes check that encoding and escaping round-trip through the
    // file.
    ASSERT_TRUE(writer.store("runquest", "token", "Session", "abc 令牌 \"quoted\"", false).ok);

    FileKeychain reader(home.path());
    EXPECT_EQ(reader.read("runquest", "token"), "abc 令牌 \"quoted\"");

    // The first instance sees what the second one changed: nothing is served from a stale copy.
    ASSERT_TRUE(reader.remove("runquest", "token").ok);
    EXPECT_EQ(writer.read("runquest", "token"), std::nullopt);
}

TEST_F(FileKeychainTest, DamagedFileIsNeitherReadNorOverwritten)
{
    FileKeychain keychain(home.path());
    QFile file(keychain.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A cut-off document that cannot be parsed.
    file.write("{\"items\": [{\"service\": 1");
    file.close();

    EXPECT_EQ(keychain.read("runquest", "token"), std::nullopt);
    // Update is allowed, yet the damage must make the store fail with a reason rather than start a
    // new file over the old one.
    const auto result = keychain.store("runquest", "token", "", "new", true);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());

    // The damaged bytes are still on disk, unchanged.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\"items\": [{\"service\": 1");
}

TEST_F(FileKeychainTest, DefaultStoreIsInTheDataFolder)
{
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/runquest";
    EXPECT_EQ(FileKeychain::defaultFolder(), dataFolder);
    // A keychain built without a folder writes where one built with the default folder reads.
    ASSERT_TRUE(FileKeychain().store("runquest", "default", "", "on disk", true).ok);
    EXPECT_EQ(FileKeychain(dataFolder).read("runquest", "default"), "on disk");
}

} // namespace
