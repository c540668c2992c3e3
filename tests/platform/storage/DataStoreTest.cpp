/*
 * Tests the database store from outside: where the shared instance puts its file and that it
 * creates it only on first use, that repeated opening of one folder keeps one file, that only
 * pending changes are saved, and how opening fails. Each test gets a fresh temporary home and
 * points its stores at a Documents folder inside it. Changes go through a raw query on the store's
 * named connection between beginChanges and save. A second store on the same folder then reads
 * them back.
 */
#include "platform/storage/DataStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::DataStore;

namespace {

class DataStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    // Only a path: the folder does not exist until a store opens, so the store has to create it
    // itself.
    const QString documents = home.path() + "/Documents";
};

TEST_F(DataStoreTest, SharedStoreIsInTheDocumentsFolderAndOpensOnFirstUse)
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tavren.sqlite";
    EXPECT_EQ(DataStore::shared().filePath(), expected);
    EXPECT_FALSE(QFile::exists(expected)) << "nothing is created before it is used";

    ASSERT_TRUE(DataStore::shared().open());
    EXPECT_TRUE(QFile::exists(expected));
}

TEST_F(DataStoreTest, OpeningTwiceLeavesOneFile)
{
    DataStore first(documents);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.open());
    DataStore second(documents);
    ASSERT_TRUE(second.open());

    // Hidden files are listed too, so any extra file left beside the database would make this list
    // differ from the single name.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"Tavren.sqlite"});
}

TEST_F(DataStoreTest, SaveCommitsPendingChangesOnly)
{
    DataStore store(documents);
    EXPECT_FALSE(store.hasChanges());
    EXPECT_TRUE(store.save()) << "nothing to save is not a failure";

    ASSERT_TRUE(store.beginChanges());
    // The false second argument asks Qt for the named connection without opening it; beginChanges
    // must already have opened it, or the queries below fail.
    QSqlQuery query(QSqlDatabase::database(store.connectionName(), false));
    ASSERT_TRUE(query.exec("CREATE TABLE run (meters INTEGER)"));
    ASSERT_TRUE(query.exec("INSERT INTO run VALUES (5000)"));
    // Statements run after beginChanges count as pending until save clears them.
    EXPECT_TRUE(store.hasChanges());

    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.hasChanges());

    // A separate store on the same folder sees the row only if save committed it to the file.
    DataStore reader(documents);
    ASSERT_TRUE(reader.open());
    QSqlQuery read(QSqlDatabase::database(reader.connectionName(), false));
    ASSERT_TRUE(read.exec("SELECT meters FROM run") && read.next());
    EXPECT_EQ(read.value(0).toInt(), 5000);
}

// Whether the folder cannot be made or the database refuses the file, the store stays closed, for good, and
// tells the database's reason where there is one.
TEST_F(DataStoreTest, FailureToOpenLeavesItWithoutAStore)
{
    QFile blocker(home.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A directory with the database file's name lets the folder exist but makes the database
    // refuse the file.
    ASSERT_TRUE(QDir().mkpath(documents + "/Tavren.sqlite"));

    // databaseTells says whether lastError must carry text: when the folder cannot be made, the
    // database is never asked, so there is no reason to report.
    const struct
    {
        const char *what;
        QString folder;
        bool databaseTells;
    } rows[] = {
        {"a file where the folder goes", blocker.fileName() + "/Documents", false},
        {"a folder where the file goes", documents, true},
    };
    for (const auto &row : rows) {
        DataStore store(row.folder);
        EXPECT_FALSE(store.open()) << row.what;
        EXPECT_FALSE(store.open()) << row.what;
        EXPECT_FALSE(store.isOpen()) << row.what;
        EXPECT_FALSE(store.beginChanges()) << row.what;
        EXPECT_FALSE(store.hasChanges()) << row.what;
        // A closed store has nothing pending, so save reports success, as it does before any
        // change in SaveCommitsPendingChangesOnly.
        EXPECT_TRUE(store.save()) << row.what;
        EXPECT_EQ(!store.lastError().isEmpty(), row.databaseTells) << row.what;
    }
}

} // namespace
