/*
 * Runs OfflineMapService against the fixture's fake server, whose package route can be paced, cut
 * after some bytes, or made to ignore Range headers. Each test then checks disk contents, update
 * records, the library and the reports. Tests call start, pause, update or remove, then poll with
 * waitUntil for an installed record or a DownloadFailed report. Resetting the service pointer ends
 * a launch, and a new startService over the same folder shows what survives across launches.
 * packageRanges gives the Range header of each package request since clearReceived, and an empty
 * entry means a fetch from byte zero.
 */
#include "OfflineMapFixture.h"
#include "support/WaitUntil.h"

#include <QFileInfo>
#include <QSet>
#include <mutex>
#include <utility>

using platform::OfflineMapService;
using platform::OfflineMapState;
using Status = platform::OfflineMapUpdateRecord::Status;

namespace {

// The size check keeps the cuts at a half or a third, and the damaged middle byte, inside the
// package.
class OfflineMapDownloadTest : public OfflineMapFixture
{
protected:
    void SetUp() override
    {
        OfflineMapFixture::SetUp();
        shenzhen = builtPackage(kShenzhen);
        ASSERT_GT(shenzhen.size(), 1000);
    }

    // An absent record counts as not installed. The version must match as well, so version 1 still
    // installed during an update does not pass for version 2.
    static bool isInstalled(const OfflineMapService &maps, int cityId, int version = 1)
    {
        const auto record = maps.updateRecord(cityId);
        return record && record->status == Status::Installed && record->version == version;
    }

    // Each part file is named by city and version, so a version-2 download does not share version
    // 1's partial.
    QString partialPath(int version = 1) const
    {
        return path(QStringLiteral("downloads/440300-%1.part").arg(version));
    }
    QString installedPath() const { return path("cities/440300.rqmap"); }

    QByteArray shenzhen;
};

} // namespace

// Pacing at four times the package size per second spreads the transfer over about a quarter
// second, so progress arrives in several reads.
TEST_F(OfflineMapDownloadTest, ReportsRisingProgressAndAHundredOnlyOnceInstalled)
{
    // Paced, so that the package arrives in many reads.
    routes.setBehaviour({.bytesPerSecond = int(shenzhen.size()) * 4});
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Downloading);
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }, 20000));

    ASSERT_FALSE(reports.progress.empty());
    // A clean download reports nothing but Progress for Shenzhen. Ratios rise strictly, so no
    // value repeats. Only the last report is 100 with the file installed and in the library.
    for (const auto &[type, value] : reports.reports)
        EXPECT_EQ(std::pair(type, value), std::pair(int(OfflineMapState::Progress), kShenzhen));
    EXPECT_GT(reports.progress.size(), 2u) << "progress is reported on the way";
    for (std::size_t i = 1; i < reports.progress.size(); ++i)
        EXPECT_LT(reports.progress[i - 1].ratio, reports.progress[i].ratio);
    for (std::size_t i = 0; i + 1 < reports.progress.size(); ++i)
        EXPECT_FALSE(reports.progress[i].fileInstalled || reports.progress[i].inLibrary);
    EXPECT_EQ(reports.progress.back().ratio, 100);
    EXPECT_TRUE(reports.progress.back().fileInstalled);
    EXPECT_TRUE(reports.progress.back().inLibrary);

    EXPECT_EQ(readFile(installedPath()), shenzhen);
    EXPECT_FALSE(QFileInfo::exists(partialPath()));
    const auto record = maps->updateRecord(kShenzhen);
    EXPECT_EQ(record->cityName, "深圳");
    EXPECT_EQ(record->size, shenzhen.size());
    EXPECT_FALSE(record->update);
    EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{""});
}

// With half the bytes received, the ratio uses integer division: a 10001-byte package cut at 5000
// gives 5000 * 100 / 10001 = 49. The partial holds exactly those bytes, and the next launch
// resumes on its own with "bytes=<half>-".
TEST_F(OfflineMapDownloadTest, ADroppedDownloadResumesByRangeAtTheNextLaunch)
{
    const qint64 half = shenzhen.size() / 2;
    routes.setBehaviour({.cutAfterBytes = half});
    auto maps = startService({});
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Failed);
    EXPECT_EQ(maps->updateRecord(kShenzhen)->ratio, int(half * 100 / shenzhen.size()));
    EXPECT_EQ(QFileInfo(partialPath()).size(), half);
    EXPECT_EQ(maps->library().package(kShenzhen), nullptr);
    maps.reset();

    routes.setBehaviour({});
    server.clearReceived();
    maps = startService();
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{"bytes=" + QByteArray::number(half) + "-"});
    EXPECT_EQ(readFile(installedPath()), shenzhen);
}

// A server gone for longer than the retries last: the download fails, then goes on by itself once the server
// is back, unless the player paused it meanwhile.
TEST_F(OfflineMapDownloadTest, ADownloadFailedOnAnUnreachableServerResumesWhenItIsBack)
{
    // Once the server is restored, the failed download resumes without a call to start, from where
    // the partial ends. After remove and a fresh failure, a pause must stop that automatic resume.
    const qint64 half = shenzhen.size() / 2;
    routes.setBehaviour({.cutAfterBytes = half});
    auto maps = startService({}, 50);
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    routes.setBehaviour({});
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    EXPECT_EQ(packageRanges(kShenzhen).last(), "bytes=" + QByteArray::number(half) + "-");
    EXPECT_EQ(readFile(installedPath()), shenzhen);

    ASSERT_TRUE(maps->remove(kShenzhen));
    routes.setBehaviour({.cutAfterBytes = half});
    reports = {};
    server.clearReceived();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    ASSERT_TRUE(maps->pause(kShenzhen));
    routes.setBehaviour({});
    // waitUntil returning false means no second package request arrived during the whole 500 ms
    // window.
    EXPECT_FALSE(waitUntil([&] { return packageRanges(kShenzhen).size() > 1; }, 500));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Paused);
}

// Each retry asks for the rest of what the partial file holds, never for a byte past its end. How many
// requests that takes is not the rule: on a busy machine a connection may close before its first byte, the
// next try asks again from the same place, and the network layer may send a request once more on a fresh
// connection, so one may reach the server after the file has grown.
TEST_F(OfflineMapDownloadTest, EachRetryResumesWhereThePartialFileEnds)
{
    // Adding one to a third makes the cuts land at third and 2 * third, leaving a shorter last
    // piece. For example, a 3000-byte package gives third = 1001 and requests from 0, 1001 and
    // 2002, the last carrying 998 bytes.
    const qint64 third = shenzhen.size() / 3 + 1;
    routes.setBehaviour({.cutAfterBytes = third});
    std::mutex mutex;
    // The first byte each request asks for, and the size of the partial file when it reached the server.
    QList<std::pair<qint64, qint64>> asked;
    server.setRequestObserver([&](const FakeServer::Request &request) {
        if (!request.path.startsWith(QStringLiteral("/maps/%1-").arg(kShenzhen)))
            return;
        const QByteArray range = request.header("Range");
        // For "bytes=N-", mid(6, size - 7) drops the six-character "bytes=" prefix and the
        // trailing dash, leaving N.
        const qint64 from = range.isEmpty() ? 0 : range.mid(6, range.size() - 7).toLongLong();
        std::lock_guard lock(mutex);
        asked.append({from, QFileInfo(partialPath()).size()});
    });
    auto maps = startService({0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    server.setRequestObserver({});

    for (const auto &[from, partial] : asked)
        EXPECT_LE(from, partial) << "a request for byte " << from << " left a gap after " << partial;
    const QList<QByteArray> ranges = packageRanges(kShenzhen);
    // Compared as a set because a range may be asked more than once. The three starts still prove
    // no range skips or repeats a piece.
    EXPECT_EQ(QSet<QByteArray>(ranges.cbegin(), ranges.cend()),
              (QSet<QByteArray>{"", "bytes=" + QByteArray::number(third) + "-",
                                "bytes=" + QByteArray::number(2 * third) + "-"}));
    EXPECT_EQ(readFile(installedPath()), shenzhen);
    EXPECT_FALSE(reports.has(OfflineMapState::DownloadFailed, kShenzhen));
}

// The first launch leaves half the package as a partial. The next asks for the rest but is sent
// the whole body. An installed file equal to the package proves the full body replaced the partial
// instead of being appended to it.
TEST_F(OfflineMapDownloadTest, AServerWithoutRangesStartsTheDownloadAgain)
{
    const qint64 half = shenzhen.size() / 2;
    routes.setBehaviour({.cutAfterBytes = half});
    auto maps = startService({});
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    maps.reset();

    // Asked for the rest, answered with the whole. How many requests that takes is not the rule: on a busy
    // machine a connection may close before its first byte and the download asks again.
    routes.setBehaviour({.honourRanges = false});
    server.clearReceived();
    maps = startService();
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    EXPECT_TRUE(packageRanges(kShenzhen).contains("bytes=" + QByteArray::number(half) + "-"));
    EXPECT_EQ(readFile(installedPath()), shenzhen);
}

// The partial is full length with one middle byte flipped, so nothing is left to resume and the
// checksum fails. The service must fetch once from byte zero, a single "" request, and install the
// right bytes.
TEST_F(OfflineMapDownloadTest, ADamagedPartialOfFullSizeIsFetchedAnewOnce)
{
    QByteArray damaged = shenzhen;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5a);
    ASSERT_TRUE(writeFile(partialPath(), damaged));
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{""});
    EXPECT_EQ(readFile(installedPath()), shenzhen);
}

// The server lists one thing and serves another: nothing is installed, nothing drawn, the bytes are dropped.
TEST_F(OfflineMapDownloadTest, APackageUnlikeItsListingIsNeverInstalled)
{
    // Three listings disagree with the served version-1 bytes: a different checksum, a size ten
    // bytes short, and version 2 carrying version 1's size and checksum. In the last case only the
    // version differs. Each row uses its own folder and expects no install, no library package and
    // an empty downloads folder.
    QByteArray otherBytes = shenzhen;
    otherBytes[100] = char(otherBytes[100] ^ 1);
    struct Row
    {
        const char *what;
        QJsonObject listed;
    };
    QJsonObject otherChecksum = entryOf(shenzhen, 1);
    otherChecksum["sha256"] = entryOf(otherBytes, 1)["sha256"];
    QJsonObject shorter = entryOf(shenzhen, 1);
    shorter["size"] = shenzhen.size() - 10;
    QJsonObject otherVersion = entryOf(restamped(shenzhen, 2), 2); // served: version 1 under version 2's name
    otherVersion["sha256"] = entryOf(shenzhen, 1)["sha256"];
    otherVersion["size"] = shenzhen.size();
    const std::vector<Row> rows{
        {"a listed SHA-256 that is not the served one", otherChecksum},
        {"more bytes than listed", shorter},
        {"another version than listed", otherVersion},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        routes.setPackage(kShenzhen, shenzhen, row.listed);
        useFolder(row.what);
        reports = {};
        auto maps = startService();
        ASSERT_TRUE(maps->start(kShenzhen));
        ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
        const auto record = maps->updateRecord(kShenzhen);
        EXPECT_EQ(record->status, Status::Failed);
        EXPECT_LT(record->ratio, 100);
        EXPECT_TRUE(maps->library().packages().empty());
        EXPECT_FALSE(QFileInfo::exists(installedPath()));
        EXPECT_TRUE(QDir(path("downloads")).isEmpty()) << "untrustworthy bytes are not kept";
    }
}

// Version 1 is on disk while the catalogue lists version 2. NewVersion is reported once, even
// across launches. update keeps the ratio at 100, and a failed update leaves version 1 installed
// and loaded. A completed update swaps in version 2, after which update has nothing newer and
// returns false.
TEST_F(OfflineMapDownloadTest, AnUpdateKeepsTheOldPackageUntilTheNewOneIsComplete)
{
    ASSERT_TRUE(writeFile(installedPath(), shenzhen));
    const QByteArray version2 = restamped(shenzhen, 2);
    routes.setPackage(kShenzhen, version2, entryOf(version2, 2));
    auto maps = startService({});
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::NewVersion, kShenzhen); }));
    EXPECT_TRUE(maps->updateRecord(kShenzhen)->update);
    EXPECT_TRUE(isInstalled(*maps, kShenzhen, 1));
    EXPECT_TRUE(maps->start(kShenzhen)) << "installed: nothing to start";
    maps.reset();

    // Told once per version, also across launches.
    reports = {};
    routes.setBehaviour({.cutAfterBytes = version2.size() / 2});
    maps = startService({});
    EXPECT_FALSE(reports.has(OfflineMapState::NewVersion, kShenzhen));
    ASSERT_TRUE(maps->update(kShenzhen));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->ratio, 100);
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    auto record = maps->updateRecord(kShenzhen);
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->ratio, 100);
    EXPECT_TRUE(record->update);
    ASSERT_NE(maps->library().package(kShenzhen), nullptr);
    EXPECT_EQ(maps->library().package(kShenzhen)->version(), 1u);
    EXPECT_EQ(readFile(installedPath()), shenzhen);

    routes.setBehaviour({});
    ASSERT_TRUE(maps->update(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen, 2); }));
    record = maps->updateRecord(kShenzhen);
    EXPECT_FALSE(record->update);
    EXPECT_EQ(record->ratio, 100);
    EXPECT_EQ(maps->library().package(kShenzhen)->version(), 2u);
    EXPECT_EQ(readFile(installedPath()), version2);
    EXPECT_FALSE(maps->update(kShenzhen)) << "nothing newer";
}

// Pacing at 64 KiB per second lets the pause land mid-transfer. A second pause returns false, a
// paused city is not resumed at launch, and start resumes from exactly the bytes kept.
TEST_F(OfflineMapDownloadTest, APausedDownloadKeepsItsPartAndWaitsForStart)
{
    routes.setBehaviour({.bytesPerSecond = 64 * 1024});
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return maps->updateRecord(kShenzhen)->ratio >= 1; }));
    ASSERT_TRUE(maps->pause(kShenzhen));
    EXPECT_FALSE(maps->pause(kShenzhen));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Paused);
    const qint64 kept = QFileInfo(partialPath()).size();
    EXPECT_GT(kept, 0);
    maps.reset();

    routes.setBehaviour({});
    server.clearReceived();
    maps = startService();
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Paused) << "not resumed at launch";
    EXPECT_TRUE(packageRanges(kShenzhen).isEmpty());
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{"bytes=" + QByteArray::number(kept) + "-"});
    EXPECT_EQ(readFile(installedPath()), shenzhen);
}

// Only the first started city downloads and the second waits. Starting a running city returns true
// and an unlisted one false. A waiting city can be paused and restarted without losing its place,
// and makes only one request.
TEST_F(OfflineMapDownloadTest, DownloadsRunOneAtATimeInTheOrderStarted)
{
    routes.setBehaviour({.bytesPerSecond = 256 * 1024});
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShanghai));
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(maps->start(kShanghai)) << "already running";
    EXPECT_FALSE(maps->start(999)) << "not listed";
    EXPECT_EQ(maps->updateRecord(kShanghai)->status, Status::Downloading);
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Waiting);
    ASSERT_TRUE(maps->pause(kShenzhen)) << "a waiting download pauses too";
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Paused);
    ASSERT_TRUE(maps->start(kShenzhen));
    routes.setBehaviour({});
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShanghai) && isInstalled(*maps, kShenzhen); }));
    std::vector<int> order;
    for (const platform::OfflineMapUpdateRecord &record : maps->allUpdateRecords())
        order.push_back(record.cityId);
    EXPECT_EQ(order, (std::vector<int>{kShanghai, kShenzhen}));
    EXPECT_TRUE(packageRanges(kShenzhen).size() == 1);
}

// Removing during a download drops the record and the partial. Removing an unknown or already
// removed city returns false. Removing an installed city deletes its file, library package and
// record, and it stays gone after a relaunch.
TEST_F(OfflineMapDownloadTest, RemovesADownloadOrAPackage)
{
    routes.setBehaviour({.bytesPerSecond = 64 * 1024});
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(partialPath()).size() > 0; }));
    ASSERT_TRUE(maps->remove(kShenzhen));
    EXPECT_FALSE(maps->updateRecord(kShenzhen));
    EXPECT_FALSE(QFileInfo::exists(partialPath()));
    EXPECT_FALSE(maps->remove(kShenzhen));
    EXPECT_FALSE(maps->remove(999));

    routes.setBehaviour({});
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps, kShenzhen); }));
    ASSERT_TRUE(maps->remove(kShenzhen));
    EXPECT_FALSE(QFileInfo::exists(installedPath()));
    EXPECT_EQ(maps->library().package(kShenzhen), nullptr);
    EXPECT_TRUE(maps->allUpdateRecords().empty());
    maps.reset();
    maps = startService();
    EXPECT_TRUE(maps->allUpdateRecords().empty()) << "gone after a restart too";
}
