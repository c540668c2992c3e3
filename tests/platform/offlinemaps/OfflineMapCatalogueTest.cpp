#include "OfflineMapFixture.h"
#include "support/WaitUntil.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using platform::CityCatalogue;
using platform::OfflineMapService;
using platform::OfflineMapState;
using Status = platform::OfflineMapUpdateRecord::Status;

namespace {

// The download's target against the catalogue as it is now, and the catalogue's own bounds.
class OfflineMapCatalogueTest : public OfflineMapFixture
{
protected:
    void SetUp() override
    {
        OfflineMapFixture::SetUp();
        shenzhen = builtPackage(kShenzhen);
        ASSERT_GT(shenzhen.size(), 1000);
        otherBytes = shenzhen;
        otherBytes[100] = char(otherBytes[100] ^ 1);
    }

    bool isInstalled(const OfflineMapService &maps) const
    {
        const auto record = maps.updateRecord(kShenzhen);
        return record && record->status == Status::Installed &&
               readFile(path("cities/440300.rqmap")) == shenzhen;
    }

    // Shenzhen's version 1 listed with the checksum of other bytes: whatever the server sends is refused.
    QJsonObject wrongListing() const
    {
        QJsonObject entry = entryOf(shenzhen, 1);
        entry["sha256"] = entryOf(otherBytes, 1)["sha256"];
        return entry;
    }

    // Starts Shenzhen and waits for its download to give up.
    void startUntilFailed(OfflineMapService &maps)
    {
        reports = {};
        ASSERT_TRUE(maps.start(kShenzhen));
        ASSERT_TRUE(waitUntil([&] { return reports.has(OfflineMapState::DownloadFailed, kShenzhen); }));
        EXPECT_EQ(maps.updateRecord(kShenzhen)->status, Status::Failed);
    }

    // A built city's entry as the server lists it.
    static QJsonObject listed(int cityId)
    {
        QJsonObject entry = builtEntry(cityId);
        entry["url"] = QStringLiteral("/maps/%1-%2.rqmap").arg(cityId).arg(entry["version"].toInt());
        return entry;
    }

    QByteArray shenzhen;
    QByteArray otherBytes;
};

} // namespace

// The catalogue listed bytes the server did not send, or bytes it has since replaced (same city and version);
// put right by the next launch, the city installs at that launch with one transfer from the first byte: the
// old listing's partial is not resumed into the new one.
TEST_F(OfflineMapCatalogueTest, ATargetListedAgainWithOtherBytesInstallsAtTheNextLaunch)
{
    const struct
    {
        const char *what;
        QByteArray served;
        QJsonObject listed;
        qsizetype cutAfterBytes;
    } rows[] = {
        {.what = "a checksum the bytes do not have, refused",
         .served = shenzhen,
         .listed = wrongListing(),
         .cutAfterBytes = -1},
        {.what = "other bytes, half fetched when the launch ended",
         .served = otherBytes,
         .listed = entryOf(otherBytes, 1),
         .cutAfterBytes = shenzhen.size() / 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        useFolder(row.what);
        routes.setPackage(kShenzhen, row.served, row.listed);
        routes.setBehaviour({.cutAfterBytes = row.cutAfterBytes});
        auto maps = startService({});
        startUntilFailed(*maps);
        maps.reset();

        routes.setPackage(kShenzhen, shenzhen, entryOf(shenzhen, 1));
        routes.setBehaviour({});
        server.clearReceived();
        maps = startService();
        ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps); }));
        EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{""});
        EXPECT_TRUE(QDir(path("downloads")).isEmpty());
    }
}

// Bytes refused as often as the service allows are not fetched again, at that launch or a later one, until
// the catalogue lists something else; then the city the player started installs by itself.
TEST_F(OfflineMapCatalogueTest, AListingRefusedRepeatedlyWaitsForTheCatalogueToChange)
{
    routes.setPackage(kShenzhen, shenzhen, wrongListing());
    auto maps = startService();
    for (int refusal = 1; refusal <= OfflineMapService::kMaxRefusals; ++refusal)
        startUntilFailed(*maps);
    EXPECT_EQ(packageRanges(kShenzhen).size(), OfflineMapService::kMaxRefusals);
    EXPECT_FALSE(maps->start(kShenzhen));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Failed);
    maps.reset();

    server.clearReceived();
    maps = startService();
    EXPECT_FALSE(maps->start(kShenzhen));
    EXPECT_FALSE(waitUntil([&] { return !packageRanges(kShenzhen).isEmpty(); }, 500));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Failed);
    maps.reset();

    const QByteArray version2 = restamped(shenzhen, 2);
    const struct
    {
        const char *what;
        QByteArray served;
        QJsonObject listed;
    } changes[] = {
        {"another checksum", shenzhen, entryOf(shenzhen, 1)},
        {"another version", version2, entryOf(version2, 2)},
    };
    const QByteArray refusedState = readFile(path("state.json"));
    const QByteArray refusedCatalogue = readFile(path("catalogue.json"));
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(writeFile(path("state.json"), refusedState));
        ASSERT_TRUE(writeFile(path("catalogue.json"), refusedCatalogue));
        QFile::remove(path("cities/440300.rqmap"));
        routes.setPackage(kShenzhen, change.served, change.listed);
        server.clearReceived();
        maps = startService();
        ASSERT_TRUE(waitUntil([&] { return readFile(path("cities/440300.rqmap")) == change.served; }));
        EXPECT_EQ(packageRanges(kShenzhen).size(), 1);
        EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Installed);
        maps.reset();
    }
}

// A refusal is not a failure of the link: a paused city stays paused when its listing changes.
TEST_F(OfflineMapCatalogueTest, APausedCityFollowsTheCatalogueWithoutDownloading)
{
    routes.setPackage(kShenzhen, shenzhen, wrongListing());
    routes.setBehaviour({.bytesPerSecond = 2000});
    auto maps = startService();
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(path("downloads/440300-1.part")).size() > 0; }));
    ASSERT_TRUE(maps->pause(kShenzhen));
    maps.reset();

    routes.setPackage(kShenzhen, shenzhen, entryOf(shenzhen, 1));
    routes.setBehaviour({});
    server.clearReceived();
    maps = startService();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path("downloads/440300-1.part")); }));
    EXPECT_EQ(maps->updateRecord(kShenzhen)->status, Status::Paused);
    EXPECT_EQ(maps->updateRecord(kShenzhen)->ratio, 0);
    EXPECT_TRUE(packageRanges(kShenzhen).isEmpty());
    ASSERT_TRUE(maps->start(kShenzhen));
    ASSERT_TRUE(waitUntil([&] { return isInstalled(*maps); }));
    EXPECT_EQ(packageRanges(kShenzhen), QList<QByteArray>{""});
}

// Only the entries read are saved, not the bytes received: a bad entry, a second listing of a city and
// fields the app does not know are gone from the saved catalogue.
TEST_F(OfflineMapCatalogueTest, SavesOnlyTheEntriesRead)
{
    QJsonObject withExtra = listed(kShenzhen);
    withExtra["note"] = QString(5000, 'x');
    QJsonObject secondShenzhen = withExtra;
    secondShenzhen["version"] = 9;
    secondShenzhen["url"] = "/maps/440300-9.rqmap";
    QJsonObject broken = listed(kBeijing);
    broken.remove("sha256");
    const QByteArray received =
        QJsonDocument(QJsonObject{{"cities", QJsonArray{withExtra, broken, secondShenzhen}}}).toJson();
    server.route("GET", "/maps/catalogue",
                 [received](const FakeServer::Request &) { return FakeServer::Reply{.body = received}; });
    auto maps = startService();
    ASSERT_EQ(maps->catalogue().entries().size(), 1u);
    EXPECT_EQ(maps->catalogue().entries().front().version, 1);
    const QByteArray saved = readFile(path("catalogue.json"));
    EXPECT_EQ(saved, CityCatalogue::toJson(maps->catalogue().entries()));
    EXPECT_FALSE(saved.contains("note"));
}

// A catalogue body past the bound is refused whole as it comes in: the saved catalogue stays, and so does
// what the player sees of it.
TEST_F(OfflineMapCatalogueTest, ACatalogueBodyPastItsBoundKeepsTheSavedOne)
{
    auto maps = startService();
    const QByteArray saved = readFile(path("catalogue.json"));
    ASSERT_FALSE(saved.isEmpty());
    const std::vector<CityCatalogue::Entry> entries = maps->catalogue().entries();
    maps.reset();

    // A sound catalogue of Beijing alone, but for its length.
    QByteArray oversized = QJsonDocument(QJsonObject{{"cities", QJsonArray{listed(kBeijing)}}}).toJson();
    oversized.append(QByteArray(CityCatalogue::kMaxBytes, ' '));
    server.route("GET", "/maps/catalogue",
                 [oversized](const FakeServer::Request &) { return FakeServer::Reply{.body = oversized}; });
    server.clearReceived();
    maps = startService();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(waitUntil([&] { return readFile(path("catalogue.json")) != saved; }, 2000));
    EXPECT_EQ(maps->catalogue().entries(), entries);
}
