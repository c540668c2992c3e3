/*
 * Exercises the outbox that keeps run reports as one JSON file per report key, named key.json, in
 * a folder. save writes or replaces a report's file, and all() reads the folder back sorted by
 * each report's madeAt. contains and remove work by key. Files that fail to parse, are not JSON
 * objects, hold a report under another key's name or are not .json at all are passed over rather
 * than returned.
 */
#include "services/RunReportOutbox.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a report whose madeAt is forced, so the tests control the order all() returns whatever
// the moment the report was made.
RunReport made(const QString &key, qint64 madeAt)
{
    RunReport report = RunReport::fromResult({.scores = 120, .runId = key}, key);
    report.madeAt = madeAt;
    return report;
}

QStringList keys(const QList<RunReport> &reports)
{
    QStringList all;
    for (const RunReport &report : reports)
        all.append(report.key);
    return all;
}

void write(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RunReportOutbox, KeepsReportsOldestFirstUntilRemoved)
{
    QTemporaryDir device;
    // The folder is made with the first report.
    RunReportOutbox outbox(device.filePath("data/run-reports"));
    EXPECT_TRUE(outbox.all().isEmpty());

    // Saved newest first (300, 200, 100), so the ascending read below shows that all() sorts by
    // madeAt and not by save order.
    ASSERT_TRUE(outbox.save(made("zyxwvutsrq", 300)));
    ASSERT_TRUE(outbox.save(made("abcdefghij", 200)));
    ASSERT_TRUE(outbox.save(made("qwertyuiop", 100)));
    EXPECT_EQ(keys(outbox.all()), QStringList({"qwertyuiop", "abcdefghij", "zyxwvutsrq"}));
    EXPECT_TRUE(QFile::exists(device.filePath("data/run-reports/abcdefghij.json")));

    // A later stage replaces the file and keeps the report's place.
    RunReport accepted = made("zyxwvutsrq", 300);
    accepted.stage = RunReport::Stage::Finish;
    ASSERT_TRUE(outbox.save(accepted));
    EXPECT_EQ(outbox.all().last().stage, RunReport::Stage::Finish);
    EXPECT_EQ(outbox.all().size(), 3);

    outbox.remove("abcdefghij");
    EXPECT_FALSE(outbox.contains("abcdefghij"));
    EXPECT_TRUE(outbox.contains("qwertyuiop"));
    EXPECT_EQ(keys(outbox.all()), QStringList({"qwertyuiop", "zyxwvutsrq"}));
    // Nothing is left behind by the atomic writes.
    EXPECT_EQ(QDir(outbox.folder()).entryList(QDir::Files).size(), 2);
}

TEST(RunReportOutbox, FilesThatAreNotReportsAreSkipped)
{
    QTemporaryDir device;
    RunReportOutbox outbox(device.path());
    ASSERT_TRUE(outbox.save(made("qwertyuiop", 100)));
    write(device.filePath("abcdefghij.json"), "{\"key\":\"abc"); // cut short
    write(device.filePath("zyxwvutsrq.json"), "[1,2]");
    // A report under another key's name is not the report its name says.
    write(device.filePath("mnbvcxzlkj.json"), QJsonDocument(made("asdfghjklz", 50).toJson()).toJson());
    write(device.filePath("notes.txt"), "kept by hand");

    // Read twice to show that the skipped files give the same single result on a later read.
    EXPECT_EQ(keys(outbox.all()), QStringList({"qwertyuiop"}));
    EXPECT_EQ(keys(outbox.all()), QStringList({"qwertyuiop"}));
}

TEST(RunReportOutbox, SaveFailsWhenTheFolderCannotBeMade)
{
    QTemporaryDir device;
    // A plain file named blocked sits where the parent folder must go, so making the outbox folder
    // fails and save returns false.
    write(device.filePath("blocked"), "a file where the folder would be");
    RunReportOutbox outbox(device.filePath("blocked/run-reports"));
    EXPECT_FALSE(outbox.save(made("qwertyuiop", 100)));
    EXPECT_TRUE(outbox.all().isEmpty());
}
