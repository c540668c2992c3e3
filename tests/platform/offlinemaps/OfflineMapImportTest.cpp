/*
 * Tests how the offline map service, at start-up, imports package files dropped at the top of its
 * folder, checks packages already installed under cities/, and restores its records and state.
 * Each case writes files, starts a service through the fixture, and compares the observer's
 * reports, the library's packages, the update records and the files moved to rejected/. Resetting
 * the service and calling startService again on the same folder models a new launch.
 */
#include "OfflineMapFixture.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

using platform::OfflineMapState;
using Reports = std::vector<std::pair<int, int>>;

namespace {

constexpr int kFound = int(OfflineMapState::ImportFound);
constexpr int kFailed = int(OfflineMapState::ImportFailed);
constexpr int kImported = int(OfflineMapState::Imported);

class OfflineMapImportTest : public OfflineMapFixture
{
protected:
    // Files the service set aside in rejected/; a folder that was never made gives an empty list.
    QStringList rejected() const { return QDir(path("rejected")).entryList(QDir::Files); }
    // City ids in the order allUpdateRecords gives them, so tests can check that the order
    // survives relaunches.
    std::vector<int> recordOrder(const platform::OfflineMapService &maps) const
    {
        std::vector<int> order;
        for (const platform::OfflineMapUpdateRecord &record : maps.allUpdateRecords())
            order.push_back(record.cityId);
        return order;
    }
};

} // namespace

TEST_F(OfflineMapImportTest, ImportsSoundPackagesAndSetsAsideTheRest)
{
    const QByteArray shenzhen = builtPackage(kShenzhen);
    const QByteArray beijing = builtPackage(kBeijing);
    QByteArray flipped = shenzhen;
    // Toggling one bit a third of the way in keeps the size but no longer matches the SHA-256 in
    // the package's trailer.
    flipped[shenzhen.size() / 3] = char(flipped[shenzhen.size() / 3] ^ 0x10);
    QByteArray noise(4096, Qt::Uninitialized);
    // A fixed seed makes the noise the same on every run; fillRange takes a count of 32-bit words,
    // 4096 / 4 = 1024.
    QRandomGenerator(17).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    struct Row
    {
        const char *what;
        std::vector<std::pair<QString, QByteArray>> dropped;
        Reports expected;
        std::vector<int> installed;
        int rejectedFiles;
    };
    // Report values are counts: in the mixed row three files are found, one fails and two are
    // imported; with nothing dropped no report is made at all.
    const std::vector<Row> rows{
        {.what = "a sound package",
         .dropped = {{"shenzhen.rqmap", shenzhen}},
         .expected = {{kFound, 1}, {kImported, 1}},
         .installed = {kShenzhen},
         .rejectedFiles = 0},
        {.what = "a truncated one",
         .dropped = {{"cut.rqmap", shenzhen.first(shenzhen.size() / 2)}},
         .expected = {{kFound, 1}, {kFailed, 1}, {kImported, 0}},
         .installed = {},
         .rejectedFiles = 1},
        {.what = "random bytes",
         .dropped = {{"noise.rqmap", noise}},
         .expected = {{kFound, 1}, {kFailed, 1}, {kImported, 0}},
         .installed = {},
         .rejectedFiles = 1},
        {.what = "a byte changed",
         .dropped = {{"flipped.rqmap", flipped}},
         .expected = {{kFound, 1}, {kFailed, 1}, {kImported, 0}},
         .installed = {},
         .rejectedFiles = 1},
        {.what = "two sound, one damaged",
         .dropped = {{"a.rqmap", shenzhen}, {"b.rqmap", flipped}, {"c.rqmap", beijing}},
         .expected = {{kFound, 3}, {kFailed, 1}, {kImported, 2}},
         .installed = {kShenzhen, kBeijing},
         .rejectedFiles = 1},
        {.what = "nothing dropped", .dropped = {}, .expected = {}, .installed = {}, .rejectedFiles = 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own maps folder named after it, so installs from earlier rows do not
        // carry over.
        useFolder(row.what);
        for (const auto &[name, bytes] : row.dropped)
            ASSERT_TRUE(writeFile(path(name), bytes));
        // Cleared before the start so only this launch's reports are compared.
        reports = {};
        auto maps = startService();
        EXPECT_EQ(reports.reports, row.expected);
        std::vector<int> installed;
        for (const auto &package : maps->library().packages())
            installed.push_back(int(package->cityId()));
        // Both lists are sorted because only which packages are installed is checked here, not
        // their order.
        std::sort(installed.begin(), installed.end());
        std::vector<int> expected = row.installed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(installed, expected);
        for (int cityId : row.installed) {
            EXPECT_EQ(maps->updateRecord(cityId)->ratio, 100);
            EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("cities/%1.rqmap").arg(cityId))));
        }
        EXPECT_EQ(rejected().size(), row.rejectedFiles);
        // Every dropped file has left the top of the folder, whether installed under cities/ or
        // set aside.
        EXPECT_TRUE(QDir(mapsFolder).entryList({"*.rqmap"}, QDir::Files).isEmpty())
            << "nothing left to import";

        // Nothing is imported twice, and nothing is said about it.
        maps.reset();
        // The second launch on the same folder must report nothing and keep the same number of
        // packages.
        reports = {};
        maps = startService();
        EXPECT_TRUE(reports.reports.empty());
        EXPECT_EQ(maps->library().packages().size(), row.installed.size());
    }
}

TEST_F(OfflineMapImportTest, RefusesAnOlderVersionThanTheInstalledOne)
{
    // Restamped to version 2 with a fresh checksum, so the installed file is sound and newer than
    // the unmodified build dropped next to it.
    const QByteArray version2 = restamped(builtPackage(kShenzhen), 2);
    ASSERT_TRUE(writeFile(path("cities/440300.rqmap"), version2));
    ASSERT_TRUE(writeFile(path("old.rqmap"), builtPackage(kShenzhen)));
    auto maps = startService();
    EXPECT_EQ(reports.reports, (Reports{{kFound, 1}, {kFailed, 1}, {kImported, 0}}));
    EXPECT_EQ(maps->library().package(kShenzhen)->version(), 2u);
    // The installed file stays byte for byte as it was.
    EXPECT_EQ(readFile(path("cities/440300.rqmap")), version2);
    EXPECT_EQ(rejected(), QStringList{"old.rqmap"});
}

TEST_F(OfflineMapImportTest, AnImportEndsTheDownloadOfItsCity)
{
    // The server cuts the package after half its bytes, and with an empty retry list the first cut
    // ends in DownloadFailed, leaving a partial download behind.
    routes.setBehaviour({.cutAfterBytes = builtPackage(kShenzhen).size() / 2});
    auto maps = startService({});
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
    maps.reset();

    ASSERT_TRUE(writeFile(path("shenzhen.rqmap"), builtPackage(kShenzhen)));
    // Requests are cleared so packageRanges sees only the second launch's; resuming the download
    // would send a Range header.
    server.clearReceived();
    maps = startService();
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, platform::OfflineMapUpdateRecord::Status::Installed);
    EXPECT_TRUE(packageRanges(kShenzhen).isEmpty()) << "the download is not resumed";
    EXPECT_TRUE(QDir(path("downloads")).isEmpty());
}

TEST_F(OfflineMapImportTest, AnInstalledPackageFailingItsCheckIsSetAsideAtLaunch)
{
    QByteArray damaged = builtPackage(kShenzhen);
    damaged[200] = char(damaged[200] ^ 1);
    ASSERT_TRUE(writeFile(path("cities/440300.rqmap"), damaged));
    // A sound Shenzhen package under Beijing's file name is refused too, so both files end up
    // rejected and no record remains.
    ASSERT_TRUE(writeFile(path("cities/110000.rqmap"), builtPackage(kShenzhen))); // under another city's name
    auto maps = startService();
    EXPECT_TRUE(maps->library().packages().empty());
    EXPECT_TRUE(maps->allUpdateRecords().empty());
    EXPECT_EQ(rejected().size(), 2);
}

TEST_F(OfflineMapImportTest, RecordsKeepTheirOrderAcrossLaunches)
{
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShanghai));
    ASSERT_TRUE(waitUntil([&] { return maps->library().package(kShanghai) != nullptr; }));
    maps.reset();
    ASSERT_TRUE(writeFile(path("beijing.rqmap"), builtPackage(kBeijing)));
    maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return maps->library().package(kShenzhen) != nullptr; }));
    // Shanghai downloaded, Beijing imported on the next launch, then Shenzhen downloaded: the
    // records keep that order, and a further launch reads the same order back.
    EXPECT_EQ(recordOrder(*maps), (std::vector<int>{kShanghai, kBeijing, kShenzhen}));
    maps.reset();
    maps = startService();
    EXPECT_EQ(recordOrder(*maps), (std::vector<int>{kShanghai, kBeijing, kShenzhen}));
}

// A new installation starts with the packages it ships with; a city the player removed stays removed.
TEST_F(OfflineMapImportTest, ANewInstallationStartsWithItsFirstLaunchPackages)
{
    const QString shipped = QDir(RUNQUEST_MAPS_DIR).filePath("440300.rqmap");
    // The second path points outside the maps folder at a file that does not exist.
    firstLaunchPackages = {shipped, path("../missing/110000.rqmap")};
    auto maps = startService();
    EXPECT_NE(maps->library().package(kShenzhen), nullptr);
    EXPECT_EQ(recordOrder(*maps), std::vector<int>{kShenzhen}) << "a missing package is left out";
    EXPECT_TRUE(QFileInfo::exists(shipped)) << "copied, not moved";

    // firstLaunchPackages is still set on the relaunch, so the package stays out only because that
    // launch is not the first.
    ASSERT_TRUE(maps->remove(kShenzhen));
    maps.reset();
    maps = startService();
    EXPECT_EQ(maps->library().package(kShenzhen), nullptr) << "only the first launch";
}

TEST_F(OfflineMapImportTest, ADamagedStateFileLeavesTheInstalledPackages)
{
    ASSERT_TRUE(writeFile(path("cities/440300.rqmap"), builtPackage(kShenzhen)));
    // Three damaged states: cut-off JSON, an array instead of an object, and records whose fields
    // have the wrong types; each is also written as the catalogue.
    for (const QByteArray &state :
         {QByteArray("{\"cities\":"), QByteArray("[1,2]"),
          QByteArray(R"({"cities":[{"cityId":"x"},5,{"cityId":440300,"wish":"?"}]})")}) {
        SCOPED_TRACE(state.constData());
        ASSERT_TRUE(writeFile(path("state.json"), state));
        ASSERT_TRUE(writeFile(path("catalogue.json"), state));
        auto maps = startService();
        // The one record is rebuilt from the installed package alone, city name included, and
        // search works again once the server's catalogue replaces the bad one.
        ASSERT_EQ(maps->allUpdateRecords().size(), 1u);
        EXPECT_EQ(maps->allUpdateRecords().front().cityId, kShenzhen);
        EXPECT_EQ(maps->allUpdateRecords().front().cityName, "深圳");
        EXPECT_EQ(maps->searchCity("sz").size(), 1u) << "the catalogue is fetched again";
    }
}
