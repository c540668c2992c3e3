/*
 * Tests city search, lookup of a city by name and reverse geocoding, using a service that reads a
 * saved three-city catalogue at start-up with no server, plus a directory of the world's cities.
 * Per the rows, search and cityNamed only answer for cities in the catalogue or among installed
 * packages. The geocoder names a coordinate from a catalogue city's bounds when it is given the
 * service, and from the directory when given null. Its answers arrive through an observer after
 * the call returns, and a request is dropped if its geocoder is destroyed first.
 */
#include "platform/location/GpxTrack.h"
#include "platform/map/CityCatalogue.h"
#include "platform/map/GeoNamesDirectory.h"
#include "platform/map/OfflineMapService.h"
#include "platform/map/ReverseGeocoder.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using platform::Coordinate;
using platform::OfflineMapService;
using platform::ReverseGeocodeResult;

namespace {

// The centre is the middle of the bounds, e.g. (22.539 + 22.559) / 2 = 22.549 and (113.925 +
// 113.968) / 2 = 113.9465 for Shenzhen; the size of 1000 reappears in search records.
platform::CityCatalogue::Entry entry(int cityId, const char *name, const char *pinyin, const char *initials,
                                     platform::GeoBounds bounds)
{
    platform::CityCatalogue::Entry entry;
    entry.cityId = cityId;
    entry.cityName = QString::fromUtf8(name);
    entry.pinyin = pinyin;
    entry.initials = initials;
    entry.bounds = bounds;
    entry.centre = bounds.centre();
    entry.version = 1;
    entry.size = 1000;
    entry.sha256 = QByteArray(64, 'a');
    entry.path = QStringLiteral("/maps/%1-1.rqmap").arg(cityId);
    return entry;
}

// The three cities the map server lists, in a saved catalogue: the service reads it at start-up without
// any server.
class OfflineMapSearchTest : public testing::Test
{
protected:
    // The catalogue is saved before the service is built because it is read at start-up; no server
    // base is set.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder.path()));
        QFile saved(QDir(m_folder.path()).filePath("catalogue.json"));
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write(platform::CityCatalogue::toJson(
            {entry(440300, "深圳", "shenzhen", "sz", {22.539, 113.925, 22.559, 113.968}),
             entry(110000, "北京", "beijing", "bj", {39.9905, 116.3084, 40.0123, 116.3320}),
             entry(310000, "上海", "shanghai", "sh", {31.2196145, 121.4611262, 31.2411914, 121.4863121})}));
        saved.close();
        OfflineMapService::Options options;
        options.folder = m_folder.path();
        // The directory lets search match name prefixes through the world's city names.
        options.geoNames = &m_geoNames;
        m_maps = std::make_unique<OfflineMapService>(std::move(options));
        ASSERT_TRUE(waitUntil([this] { return m_maps->isStarted(); }));
    }

    QTemporaryDir m_folder;
    platform::GeoNamesDirectory m_geoNames;
    std::unique_ptr<OfflineMapService> m_maps;
};

struct Answers : platform::ReverseGeocoderObserver
{
    std::vector<ReverseGeocodeResult> results;
    void reverseGeocodeFinished(platform::ReverseGeocoder *, const ReverseGeocodeResult &result) override
    {
        results.push_back(result);
    }
};

// The first point of the bundled sample track, or a default coordinate when it has no points,
// which the test then rejects as invalid.
Coordinate sampleLapStart()
{
    const platform::GpxTrack lap = platform::GpxTrack::fromFile(":/resources/tracks/sample.gpx");
    return lap.points().empty() ? Coordinate{} : lap.points().front().coordinate;
}

// Asks one geocoder about a coordinate and waits for its answer.
std::optional<ReverseGeocodeResult> geocode(platform::GeoNamesDirectory &directory,
                                            const OfflineMapService *maps, Coordinate coordinate)
{
    platform::ReverseGeocoder geocoder(directory, maps);
    Answers answers;
    geocoder.setObserver(&answers);
    // A false return means the coordinate was refused and no answer will come.
    if (!geocoder.reverseGeocode(coordinate))
        return std::nullopt;
    // A result present right after the call would mean the answer came synchronously.
    EXPECT_TRUE(answers.results.empty()) << "answered inside the call";
    EXPECT_TRUE(waitUntil([&] { return !answers.results.empty(); }));
    return answers.results.empty() ? std::nullopt : std::optional(answers.results.front());
}

} // namespace

TEST_F(OfflineMapSearchTest, FindsCitiesByNamePinyinInitialsAndTheWorldsCityNames)
{
    // Each row pairs a query with the ids expected in order; case, surrounding and inner spaces,
    // and the 市 suffix make no difference.
    const std::vector<std::pair<QString, std::vector<int>>> rows{
        {"深圳", {440300}},
        {"深圳市", {440300}},
        {"shenzhen", {440300}},
        {" Shen Zhen ", {440300}},
        {"sz", {440300}},
        {"SZ", {440300}},
        {"北京市", {110000}},
        {"北京", {110000}},
        {"beijing", {110000}},
        {"bj", {110000}},
        {"sh", {310000}},
        {"上海", {310000}},
        // Prefixes through libgeonames: 深圳市 lies near the package of Shenzhen; Shenyang does not.
        {"深", {440300}},
        {"Shen", {440300}},
        // A known city without a package, an unknown one, nothing at all.
        {"广州", {}},
        {"火星", {}},
        {"xyzzy", {}},
        {"", {}},
    };
    for (const auto &[name, expected] : rows) {
        SCOPED_TRACE(name.toStdString());
        std::vector<int> found;
        for (const platform::OfflineMapSearchRecord &record : m_maps->searchCity(name))
            found.push_back(record.cityId);
        EXPECT_EQ(found, expected);
    }
    const std::vector<platform::OfflineMapSearchRecord> shenzhen = m_maps->searchCity("深圳");
    ASSERT_EQ(shenzhen.size(), 1u);
    // The record carries the id, the catalogue name, the bounds' centre and the entry's size.
    EXPECT_EQ(shenzhen.front(), (platform::OfflineMapSearchRecord{440300, "深圳", {22.549, 113.9465}, 1000}));
}

// A game's city by the name the server keeps: the catalogue's city first, else an installed package's.
TEST_F(OfflineMapSearchTest, FindsACityByItsNameInTheCatalogueElseAmongTheInstalledPackages)
{
    // The name with the 市 suffix still finds the catalogue entry.
    const auto shenzhen = m_maps->cityNamed("深圳市");
    ASSERT_TRUE(shenzhen);
    EXPECT_EQ(*shenzhen, (platform::OfflineMapSearchRecord{440300, "深圳", {22.549, 113.9465}, 1000}));
    EXPECT_EQ(m_maps->cityNamed("上海市")->cityId, 310000);

    // No catalogue at all, the Shenzhen package installed.
    QTemporaryDir bare;
    OfflineMapService::Options options;
    options.folder = bare.path();
    // With no catalogue the first-launch package is the only source, and its own centre must be
    // returned.
    options.firstLaunchPackages = {QDir(RUNQUEST_MAPS_DIR).filePath("440300.rqmap")};
    OfflineMapService installed(std::move(options));
    ASSERT_TRUE(waitUntil([&] { return installed.isStarted(); }));
    ASSERT_TRUE(installed.catalogue().isEmpty());
    const auto package = installed.library().package(440300);
    ASSERT_TRUE(package);
    for (const QString name : {"深圳市", "深圳", " 深圳市 "}) {
        SCOPED_TRACE(name.toStdString());
        const auto found = installed.cityNamed(name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->cityId, 440300);
        EXPECT_EQ(found->centre, package->centre());
    }
    // Beijing has no package in this folder, and the empty name matches nothing.
    for (const QString name : {"北京市", "火星", ""}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(installed.cityNamed(name));
    }
    EXPECT_FALSE(m_maps->cityNamed("火星"));
    EXPECT_FALSE(m_maps->cityNamed(""));
}

TEST_F(OfflineMapSearchTest, TheWorldsCitiesAnswerInChinese)
{
    // A pinyin query yields the Chinese name, country code, coordinate and population; a blank
    // query and a NaN coordinate yield nothing.
    const std::vector<platform::GeoNamesCity> found = m_geoNames.query("shenzhen");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().name, "深圳市");
    EXPECT_EQ(found.front().countryCode, "CN");
    EXPECT_NEAR(found.front().coordinate.latitude, 22.5455, 1e-3);
    EXPECT_NEAR(found.front().coordinate.longitude, 114.0683, 1e-3);
    EXPECT_GT(found.front().population, 1000000u);
    EXPECT_TRUE(m_geoNames.query("   ").empty());
    EXPECT_FALSE(m_geoNames.nearest({NAN, 0}));
}

TEST_F(OfflineMapSearchTest, NamesTheCityAtACoordinate)
{
    struct Row
    {
        const char *what;
        Coordinate coordinate;
        bool withMaps;
        QString city;
        int error;
    };
    const Coordinate lapStart = sampleLapStart();
    ASSERT_TRUE(lapStart.isValid());
    // withMaps passes the service, otherwise null; for the lap's start the two sources give
    // different names for the same point.
    const std::vector<Row> rows{
        {.what = "the sample lap's start, in the Shenzhen package",
         .coordinate = lapStart,
         .withMaps = true,
         .city = "深圳",
         .error = ReverseGeocodeResult::NoError},
        {.what = "the sample lap's start, by the world's cities",
         .coordinate = lapStart,
         .withMaps = false,
         .city = "深圳市",
         .error = ReverseGeocodeResult::NoError},
        // Nearer to a town across the border than to Shenzhen's centre, but inside the package.
        {"the package's south-west corner", {22.539, 113.925}, true, "深圳", ReverseGeocodeResult::NoError},
        {.what = "Haidian",
         .coordinate = {39.99, 116.32},
         .withMaps = false,
         .city = "北京",
         .error = ReverseGeocodeResult::NoError},
        {.what = "Huangpu",
         .coordinate = {31.23, 121.47},
         .withMaps = false,
         .city = "上海",
         .error = ReverseGeocodeResult::NoError},
        {.what = "the Gulf of Guinea",
         .coordinate = {0, 0},
         .withMaps = true,
         .city = "",
         .error = ReverseGeocodeResult::NoCityNearby},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const auto result = geocode(m_geoNames, row.withMaps ? m_maps.get() : nullptr, row.coordinate);
        ASSERT_TRUE(result);
        // The answer echoes the coordinate that was asked about.
        EXPECT_EQ(result->coordinate, row.coordinate);
        EXPECT_EQ(result->city, row.city);
        EXPECT_EQ(result->error, row.error);
    }
    // NaN, a latitude past 90 and a longitude past 180 are refused at the call.
    for (const Coordinate invalid : {Coordinate{NAN, 0}, Coordinate{91, 0}, Coordinate{0, 181}})
        EXPECT_FALSE(geocode(m_geoNames, m_maps.get(), invalid));
}

TEST_F(OfflineMapSearchTest, AnAnswerIsDroppedWithItsGeocoder)
{
    Answers answers;
    auto geocoder = std::make_unique<platform::ReverseGeocoder>(m_geoNames, m_maps.get());
    geocoder->setObserver(&answers);
    // This request is still pending when its geocoder is destroyed; only the later geocoder's
    // Beijing answer may reach the shared observer.
    ASSERT_TRUE(geocoder->reverseGeocode({22.549, 113.9465}));
    geocoder.reset();
    platform::ReverseGeocoder later(m_geoNames, m_maps.get());
    later.setObserver(&answers);
    ASSERT_TRUE(later.reverseGeocode({40, 116.32}));
    ASSERT_TRUE(waitUntil([&] { return !answers.results.empty(); }));
    // Exactly one answer shows that the dropped request never reported.
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results.front().city, "北京");
}
