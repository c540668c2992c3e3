/*
 * Checks OsmCityReader through the package format. The fixture is read into a CityExtract, written
 * by CityPackageWriter and parsed back with CityPackage, so each expectation covers the reader,
 * writer and parser together. Points are compared in projected map units, and rings by their
 * extent, which keeps the checks free of rounding and of the ring assembler's choices. Further
 * tests cover bounds given before reading and files the reader must reject.
 */
#include "citypack/OsmCityReader.h"

#include "TinyCity.h"
#include "citypack/CityPackageWriter.h"
#include "platform/map/CityPackage.h"
#include "platform/map/MapGeometry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::AreaKind;
using platform::CityPackage;
using platform::Coordinate;
using platform::MapGeometry;
using platform::MapPoint;
using platform::StreetClass;

namespace {

// Within one map unit of where the coordinate projects: what rounding to whole units allows.
void expectNear(MapPoint got, Coordinate want)
{
    // The wanted coordinate is projected the same way, so only whole-unit rounding remains. For
    // example, an exact x of 1234.6 stored as 1235 is 0.4 off and passes.
    const MapPoint exact = MapGeometry::mapPointForCoordinate(want);
    EXPECT_LE(std::abs(got.x - exact.x), 1) << want.latitude << "," << want.longitude;
    EXPECT_LE(std::abs(got.y - exact.y), 1) << want.latitude << "," << want.longitude;
}

TEST(OsmCityReaderTest, StreetsAndAreasComeBackFromThePackage)
{
    CityExtract city = tinyCity();
    QString error;
    ASSERT_TRUE(OsmCityReader::read(kTinyOsm, city, &error)) << error.toStdString();
    const QByteArray bytes = CityPackageWriter::write(city);
    const auto package = CityPackage::fromBytes(bytes, &error);
    ASSERT_NE(package, nullptr) << error.toStdString();

    // The file's own bounds, as no others were given.
    EXPECT_EQ(package->cityId(), 440300u);
    // The id, version and names come from tinyCity, not from the OSM file.
    EXPECT_EQ(package->version(), 2u);
    EXPECT_EQ(package->cityName(), QString::fromUtf8("深圳"));
    EXPECT_EQ(package->pinyin(), "shenzhen");
    EXPECT_EQ(package->initials(), "sz");
    EXPECT_NEAR(package->bounds().minLatitude, 22.54, 1e-7);
    EXPECT_NEAR(package->bounds().minLongitude, 113.93, 1e-7);
    EXPECT_NEAR(package->bounds().maxLatitude, 22.55, 1e-7);
    EXPECT_NEAR(package->bounds().maxLongitude, 113.95, 1e-7);
    // The centre is the midpoint of the bounds: (22.54 + 22.55) / 2 = 22.545 and (113.93 + 113.95)
    // / 2 = 113.94.
    EXPECT_NEAR(package->centre().latitude, 22.545, 1e-7);
    EXPECT_NEAR(package->centre().longitude, 113.94, 1e-7);

    // Class by class: steps are a footway; the service road is split at its missing node; construction,
    // platform, the pedestrian area and the road beyond the bounds are gone; the Chinese name wins.
    struct Expected
    {
        StreetClass streetClass;
        QString name;
        std::vector<Coordinate> points;
    };
    const std::vector<Expected> expected = {
        {StreetClass::Footway, "", {{22.542, 113.932}, {22.543, 113.933}, {22.544, 113.935}}},
        {StreetClass::Footway, "", {{22.546, 113.936}, {22.5465, 113.9365}}},
        {StreetClass::Service, "", {{22.541, 113.940}, {22.5415, 113.941}}},
        {StreetClass::Service, "", {{22.5425, 113.943}, {22.543, 113.944}}},
        {StreetClass::Residential, QString::fromUtf8("科苑路"), {{22.541, 113.945}, {22.549, 113.945}}},
        {StreetClass::Primary,
         QString::fromUtf8("深南大道"),
         {{22.545, 113.931}, {22.5452, 113.940}, {22.5455, 113.949}}},
    };
    ASSERT_EQ(package->ways().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CityPackage::Way &way = package->ways()[i];
        EXPECT_EQ(way.streetClass, expected[i].streetClass);
        EXPECT_EQ(package->string(way.name), expected[i].name);
        // ASSERT stops this row before the vertex loop can index past the expected points.
        ASSERT_EQ(way.vertexCount, expected[i].points.size());
        for (quint32 v = 0; v < way.vertexCount; ++v)
            expectNear(package->vertex(way.firstVertex + v), expected[i].points[v]);
    }

    // The water is one closed way; the park a multipolygon whose inner ring is its hole.
    ASSERT_EQ(package->areas().size(), 2u);
    // Returns the first area of that kind. A missing kind records a failure and returns an empty
    // area, whose ring count then fails the checks that follow.
    const auto areaOf = [&package](AreaKind kind) {
        for (const CityPackage::Area &area : package->areas()) {
            if (area.kind == kind)
                return area;
        }
        ADD_FAILURE() << "no area of kind " << int(kind);
        return CityPackage::Area{};
    };
    const auto expectRingAround = [&package](quint32 ring, Coordinate southWest, Coordinate northEast) {
        const CityPackage::Ring &r = package->rings()[ring];
        // Five vertices means four corners plus the first point repeated to close the rectangle.
        EXPECT_EQ(r.vertexCount, 5u);
        // Each bound starts at the opposite end of the valid range, so the first vertex sets all
        // four.
        double minLatitude = 90, maxLatitude = -90, minLongitude = 180, maxLongitude = -180;
        for (quint32 v = 0; v < r.vertexCount; ++v) {
            const Coordinate at = MapGeometry::coordinateForMapPoint(package->vertex(r.firstVertex + v));
            minLatitude = std::min(minLatitude, at.latitude);
            maxLatitude = std::max(maxLatitude, at.latitude);
            minLongitude = std::min(minLongitude, at.longitude);
            maxLongitude = std::max(maxLongitude, at.longitude);
        }
        // Its extent, as the ring's direction and first point are the assembler's choice.
        EXPECT_NEAR(minLatitude, southWest.latitude, 2e-6);
        EXPECT_NEAR(minLongitude, southWest.longitude, 2e-6);
        EXPECT_NEAR(maxLatitude, northEast.latitude, 2e-6);
        EXPECT_NEAR(maxLongitude, northEast.longitude, 2e-6);
    };
    const CityPackage::Area water = areaOf(AreaKind::Water);
    ASSERT_EQ(water.ringCount, 1u);
    expectRingAround(water.firstRing, {22.547, 113.946}, {22.5485, 113.948});
    const CityPackage::Area park = areaOf(AreaKind::Green);
    ASSERT_EQ(park.ringCount, 2u);
    expectRingAround(park.firstRing, {22.541, 113.934}, {22.544, 113.939});
    // The ring after the outer one is the hole, and it lies inside the park's extent.
    expectRingAround(park.firstRing + 1, {22.542, 113.936}, {22.543, 113.937});

    CityExtract again = tinyCity();
    ASSERT_TRUE(OsmCityReader::read(kTinyOsm, again, &error));
    // A fresh extract read from the same file must give identical bytes.
    EXPECT_EQ(CityPackageWriter::write(again), bytes) << "the same file packs to the same bytes";
}

TEST(OsmCityReaderTest, GivenBoundsWinOverTheFiles)
{
    const platform::GeoBounds smaller{22.540, 113.930, 22.5455, 113.9405};
    CityExtract city = tinyCity();
    city.bounds = smaller;
    ASSERT_TRUE(OsmCityReader::read(kTinyOsm, city));
    // The given bounds are kept as given, and the centre follows them rather than the file's
    // bounds.
    EXPECT_EQ(city.bounds, smaller);
    EXPECT_EQ(city.centre, smaller.centre());
    // What meets the smaller box is packed whole, even where it runs beyond it; the rest is left out.
    const auto package = CityPackage::fromBytes(CityPackageWriter::write(city));
    ASSERT_NE(package, nullptr);
    std::vector<std::pair<StreetClass, quint32>> packed;
    for (const CityPackage::Way &way : package->ways())
        packed.emplace_back(way.streetClass, way.vertexCount);
    const std::vector<std::pair<StreetClass, quint32>> expected = {
        {StreetClass::Footway, 3}, {StreetClass::Service, 2}, {StreetClass::Primary, 3}};
    EXPECT_EQ(packed, expected);
}

TEST(OsmCityReaderTest, FilesItCannotUseAreErrors)
{
    QTemporaryDir folder;
    const auto writeOsm = [&folder](const char *name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The full path is returned so a case can pass it straight to the reader.
        return file.fileName();
    };
    struct Case
    {
        QString path;
        QString reason;
    };
    const std::vector<Case> cases = {
        {writeOsm("unbounded.osm", "<osm version=\"0.6\"><node id=\"1\" lat=\"22.5\" lon=\"113.9\"/></osm>"),
         "no bounds for unbounded.osm"},
        {writeOsm("broken.osm", "<osm version=\"0.6\"><node id=\"1\" lat=\"22.5\""), "cannot read"},
        {folder.filePath("missing.osm"), "no map file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CityExtract city = tinyCity();
        QString error;
        EXPECT_FALSE(OsmCityReader::read(c.path, city, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

} // namespace
