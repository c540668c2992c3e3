/*
 * Tests reading and checking the binary city package, the catalogue entry written next to it, and
 * CityMapLibrary. A valid package comes from CityPackageWriter::write on a small extract. The
 * broken-package test finds fields through the format's offset constants and its section table,
 * mutates the bytes, and restamps the SHA-256 trailer so only the intended check fails. It expects
 * CityPackage::fromBytes to return null with a one-line reason naming the fault. Further tests
 * read a package back field by field, load one from disk, check the catalogue JSON, and check that
 * the library keeps one package per city id and finds packages by map rectangle.
 */
#include "platform/map/CityPackage.h"

#include "citypack/CityPackageWriter.h"
#include "citypack/TinyCity.h"
#include "platform/map/CityMapLibrary.h"
#include "platform/map/MapGeometry.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using platform::AreaKind;
using platform::CityMapLibrary;
using platform::CityPackage;
using platform::Coordinate;
using platform::MapGeometry;
using platform::StreetClass;
namespace format = platform::citypackage;
using Kind = format::SectionKind;

namespace {

// A few streets and two areas in Nanshan, one of them with a hole, plus what the writer leaves out.
CityExtract smallCity()
{
    // City id, names and other fields the test does not set come from tinyCity.
    CityExtract city = tinyCity();
    city.version = 3;
    city.bounds = {22.539, 113.925, 22.559, 113.968};
    city.centre = city.bounds.centre();
    city.ways = {
        {StreetClass::Primary,
         QString::fromUtf8("深南大道"),
         {{22.545, 113.930}, {22.5455, 113.945}, {22.546, 113.960}}},
        {StreetClass::Footway, QString(), {{22.550, 113.940}, {22.551, 113.941}}},
        {StreetClass::Residential, QString::fromUtf8("科苑路"), {{22.540, 113.950}, {22.555, 113.950}}},
        // Wholly north of the bounds, and a way of one point: both left out.
        {StreetClass::Trunk, QString::fromUtf8("远路"), {{22.600, 113.930}, {22.610, 113.940}}},
        {StreetClass::Service, QString(), {{22.548, 113.948}}},
    };
    // The green outer ring has four points and is left open, while its triangular hole is closed;
    // the writer should close the outer ring to five vertices.
    city.areas = {
        {AreaKind::Green,
         {{{22.541, 113.931}, {22.541, 113.939}, {22.549, 113.939}, {22.549, 113.931}},
          {{22.543, 113.933}, {22.543, 113.936}, {22.546, 113.936}, {22.543, 113.933}}}},
        {AreaKind::Water, {{{22.552, 113.955}, {22.552, 113.960}, {22.556, 113.958}, {22.552, 113.955}}}},
    };
    return city;
}

quint32 u32At(const QByteArray &bytes, qsizetype at)
{
    // Every field these helpers touch is read and written little-endian.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void setU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void restamp(QByteArray &bytes)
{
    // The trailer is a SHA-256 of everything before it; recomputing it after a mutation gets past
    // the checksum, so the check under test is the one that fails.
    const qsizetype content = bytes.size() - format::kTrailerSize;
    bytes.replace(content, format::kTrailerSize,
                  QCryptographicHash::hash(bytes.left(content), QCryptographicHash::Sha256));
}

// Where a section's table entry is, and where its bytes start.
qsizetype entryOf(const QByteArray &bytes, Kind kind)
{
    // Table entries follow the header at fixed size; each begins with its kind, then the section's
    // offset at +4 and its length at +8.
    for (quint32 i = 0; i < u32At(bytes, format::kOffsetSectionCount); ++i) {
        const qsizetype entry = format::kHeaderSize + i * format::kSectionEntrySize;
        if (u32At(bytes, entry) == quint32(kind))
            return entry;
    }
    // Returning 0 keeps the test running, but the mutation then lands on the header's start.
    ADD_FAILURE() << "no section " << quint32(kind);
    return 0;
}

qsizetype sectionOf(const QByteArray &bytes, Kind kind)
{
    return u32At(bytes, entryOf(bytes, kind) + 4);
}

qsizetype wayRecord(const QByteArray &bytes, quint32 way)
{
    // A section begins with a 4-byte count followed by fixed-size records. In a way record the
    // class byte is at +0, the name index at +4, the first vertex at +8 and the vertex count at
    // +12.
    return sectionOf(bytes, Kind::Ways) + 4 + way * format::kWayRecordSize;
}

qsizetype vertexRecord(const QByteArray &bytes, quint32 vertex)
{
    return sectionOf(bytes, Kind::Vertices) + 4 + vertex * format::kVertexRecordSize;
}

TEST(CityPackageTest, RefusesEveryBrokenPackageWithItsReason)
{
    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> mutate;
        QString reason; // empty: accepted
        bool restamp = true;
    };
    const auto setHeaderDegrees = [](qsizetype at, double degrees) {
        // Header degrees are signed integers of 1e-7 degrees: 22.56 becomes 225600000.
        return [at, degrees](QByteArray &bytes) { setU32(bytes, at, quint32(qint32(degrees * 1e7))); };
    };
    const std::vector<Case> cases = {
        {"valid", [](QByteArray &) {}, {}},
        {"empty", [](QByteArray &bytes) { bytes.clear(); }, "too short", false},
        {"95 bytes", [](QByteArray &bytes) { bytes.truncate(95); }, "too short", false},
        {"magic", [](QByteArray &bytes) { bytes[3] = 'X'; }, "magic"},
        {"format 2", [](QByteArray &bytes) { bytes[format::kOffsetFormatVersion] = 2; }, "format 2"},
        {"header size 60", [](QByteArray &bytes) { bytes[format::kOffsetHeaderSize] = 60; },
         "header size 60"},
        {"size field + 1",
         [](QByteArray &bytes) { setU32(bytes, format::kOffsetFileSize, quint32(bytes.size() + 1)); },
         "the header says"},
        {"size field - 1",
         [](QByteArray &bytes) { setU32(bytes, format::kOffsetFileSize, quint32(bytes.size() - 1)); },
         "the header says"},
        {"one byte flipped",
         [](QByteArray &bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1); }, "checksum",
         false},
        {"city id 0", [](QByteArray &bytes) { setU32(bytes, format::kOffsetCityId, 0); }, "city id 0"},
        {"package version 0", [](QByteArray &bytes) { setU32(bytes, format::kOffsetPackageVersion, 0); },
         "package version 0"},
        {"section count 0", [](QByteArray &bytes) { setU32(bytes, format::kOffsetSectionCount, 0); },
         "section count 0"},
        {"section count 17", [](QByteArray &bytes) { setU32(bytes, format::kOffsetSectionCount, 17); },
         "section count 17"},
        {"section past the end",
         [](QByteArray &bytes) { setU32(bytes, entryOf(bytes, Kind::Areas) + 8, quint32(bytes.size())); },
         "outside the file"},
        {"section over the trailer",
         [](QByteArray &bytes) {
             // The length is chosen so that offset + length equals the trailer's start + 1, one
             // byte into the trailer.
             const qsizetype entry = entryOf(bytes, Kind::Areas);
             setU32(bytes, entry + 8,
                    quint32(bytes.size() - format::kTrailerSize - u32At(bytes, entry + 4) + 1));
         },
         "outside the file"},
        {"section inside the table",
         [](QByteArray &bytes) { setU32(bytes, entryOf(bytes, Kind::Strings) + 4, format::kHeaderSize); },
         "outside the file"},
        {"offsets overlapping",
         [](QByteArray &bytes) {
             // Vertices starting four bytes into the strings section overlap it.
             setU32(bytes, entryOf(bytes, Kind::Vertices) + 4, quint32(sectionOf(bytes, Kind::Strings) + 4));
         },
         "overlap"},
        {"unaligned offset",
         [](QByteArray &bytes) {
             setU32(bytes, entryOf(bytes, Kind::Ways) + 4, quint32(sectionOf(bytes, Kind::Ways) + 1));
         },
         "not 4-aligned"},
        {"unknown kind", [](QByteArray &bytes) { setU32(bytes, entryOf(bytes, Kind::Areas), 6); }, "kind 6"},
        {"duplicate kind",
         [](QByteArray &bytes) { setU32(bytes, entryOf(bytes, Kind::Vertices), quint32(Kind::Strings)); },
         "twice"},
        {"ways missing", [](QByteArray &bytes) { setU32(bytes, format::kOffsetSectionCount, 2); },
         "section 3 missing"},
        {"rings without areas", [](QByteArray &bytes) { setU32(bytes, format::kOffsetSectionCount, 4); },
         "rings and areas"},
        {"string count 0xFFFFFFFF",
         [](QByteArray &bytes) { setU32(bytes, sectionOf(bytes, Kind::Strings), 0xFFFFFFFF); },
         "string count"},
        {"string count 0", [](QByteArray &bytes) { setU32(bytes, sectionOf(bytes, Kind::Strings), 0); },
         "string count"},
        {"ends decreasing",
         [](QByteArray &bytes) {
             const qsizetype ends = sectionOf(bytes, Kind::Strings) + 4;
             // After the count, string i's end offset sits at ends + 4i; string 2 is set one below
             // string 1's end.
             setU32(bytes, ends + 2 * 4, u32At(bytes, ends + 4) - 1);
         },
         "string 2 ends before"},
        {"end past the section",
         [](QByteArray &bytes) {
             const qsizetype ends = sectionOf(bytes, Kind::Strings) + 4;
             const quint32 count = u32At(bytes, ends - 4);
             // The last string's end is pushed one byte beyond its section.
             setU32(bytes, ends + (count - 1) * 4, u32At(bytes, ends + (count - 1) * 4) + 1);
         },
         "ends past"},
        {"invalid UTF-8",
         [](QByteArray &bytes) {
             const qsizetype strings = sectionOf(bytes, Kind::Strings);
             // String data starts after the count and the ends table. String 0 is empty (pointing
             // the city name at it fails as empty), so the second data byte belongs to string 1.
             bytes[strings + 4 + 4 * u32At(bytes, strings) + 1] = char(0xFF);
         },
         "string 1 is not UTF-8"},
        {"name index = count",
         [](QByteArray &bytes) {
             // An index equal to the count is one past the last string.
             setU32(bytes, format::kOffsetNames, u32At(bytes, sectionOf(bytes, Kind::Strings)));
         },
         "city name string"},
        {"empty city name", [](QByteArray &bytes) { setU32(bytes, format::kOffsetNames, 0); },
         "empty city name"},
        {"vertex count past the section",
         [](QByteArray &bytes) {
             const qsizetype vertices = sectionOf(bytes, Kind::Vertices);
             // One more vertex than the section's bytes can hold.
             setU32(bytes, vertices, u32At(bytes, vertices) + 1);
         },
         "vertex count"},
        {"way count 0xFFFFFFFF: count × size wraps",
         [](QByteArray &bytes) { setU32(bytes, sectionOf(bytes, Kind::Ways), 0xFFFFFFFF); }, "way count"},
        {"way first 0xFFFFFFF0 + count 0x20",
         [](QByteArray &bytes) {
             // First + count wraps past 2^32 to 0x10, so the end of the range must not be computed
             // in 32 bits.
             setU32(bytes, wayRecord(bytes, 0) + 8, 0xFFFFFFF0);
             setU32(bytes, wayRecord(bytes, 0) + 12, 0x20);
         },
         "way 0 has a bad vertex range"},
        {"way with 1 vertex", [](QByteArray &bytes) { setU32(bytes, wayRecord(bytes, 1) + 12, 1); },
         "way 1 has a bad vertex range"},
        {"way name past the strings", [](QByteArray &bytes) { setU32(bytes, wayRecord(bytes, 1) + 4, 1000); },
         "way 1 names string 1000"},
        {"class 7", [](QByteArray &bytes) { bytes[wayRecord(bytes, 2)] = 7; }, "unknown class 7"},
        {"classes out of order", [](QByteArray &bytes) { bytes[wayRecord(bytes, 0)] = 6; },
         "out of class order"},
        {"x = 2^28 + 1", [](QByteArray &bytes) { setU32(bytes, vertexRecord(bytes, 3), (1u << 28) + 1); },
         "vertex 3 off the map"},
        {"ring not closed",
         [](QByteArray &bytes) {
             const qsizetype ring = sectionOf(bytes, Kind::Rings) + 4;
             // Ring records start with the first vertex, then the count at +4; raising the last
             // vertex's x by one leaves the ring open.
             const qsizetype last = vertexRecord(bytes, u32At(bytes, ring) + u32At(bytes, ring + 4) - 1);
             setU32(bytes, last, u32At(bytes, last) + 1);
         },
         "ring 0 is not closed"},
        {"ring of 3 vertices",
         [](QByteArray &bytes) { setU32(bytes, sectionOf(bytes, Kind::Rings) + 4 + 4, 3); },
         "ring 0 has a bad"},
        {"area ring range past the end",
         [](QByteArray &bytes) {
             // The second area record; setting its ring field to the ring count makes its range
             // run past the last ring.
             const qsizetype area = sectionOf(bytes, Kind::Areas) + 4 + format::kAreaRecordSize;
             setU32(bytes, area + 4, u32At(bytes, sectionOf(bytes, Kind::Rings)));
         },
         "area 1 has a bad ring range"},
        {"area kind 3", [](QByteArray &bytes) { bytes[sectionOf(bytes, Kind::Areas) + 4] = 3; },
         "unknown kind 3"},
        {"centre outside bounds", setHeaderDegrees(format::kOffsetCentre, 22.56), "centre outside"},
        {"min > max", setHeaderDegrees(format::kOffsetBounds, 22.56), "invalid bounds"},
        {"latitude beyond the map", setHeaderDegrees(format::kOffsetBounds + 8, 86), "invalid bounds"},
    };

    const QByteArray valid = CityPackageWriter::write(smallCity());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = valid;
        c.mutate(bytes);
        // Only restamped when asked and when at least a trailer's worth of bytes remains.
        if (c.restamp && bytes.size() >= format::kTrailerSize)
            restamp(bytes);
        // Preset so that a rejection which never writes the error fails the reason check.
        QString error = "unchanged";
        const auto package = CityPackage::fromBytes(bytes, &error);
        if (c.reason.isEmpty()) {
            EXPECT_NE(package, nullptr) << error.toStdString();
            continue;
        }
        EXPECT_EQ(package, nullptr);
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        // Every reason must be a single line.
        EXPECT_FALSE(error.contains('\n'));
    }
}

TEST(CityPackageTest, ReadsBackWhatTheWriterWrote)
{
    const CityExtract city = smallCity();
    const QByteArray bytes = CityPackageWriter::write(city);
    QString error;
    const auto package = CityPackage::fromBytes(bytes, &error);
    ASSERT_NE(package, nullptr) << error.toStdString();

    EXPECT_EQ(package->cityId(), 440300u);
    EXPECT_EQ(package->version(), 3u);
    EXPECT_EQ(package->cityName(), QString::fromUtf8("深圳"));
    EXPECT_EQ(package->pinyin(), "shenzhen");
    EXPECT_EQ(package->initials(), "sz");
    // The package reports the byte count it was read from.
    EXPECT_EQ(package->fileSize(), bytes.size());
    EXPECT_NEAR(package->bounds().minLatitude, 22.539, 1e-7);
    EXPECT_NEAR(package->bounds().maxLongitude, 113.968, 1e-7);
    EXPECT_NEAR(package->centre().latitude, 22.549, 1e-7);
    EXPECT_NEAR(package->centre().longitude, 113.9465, 1e-7);
    const auto corner = [](double latitude, double longitude) {
        return MapGeometry::mapPointForCoordinate({latitude, longitude}).toPointF();
    };
    // North-west is the top-left of the map rectangle, since map y grows southward.
    EXPECT_EQ(package->mapRect().topLeft(), corner(22.559, 113.925));
    EXPECT_EQ(package->mapRect().bottomRight(), corner(22.539, 113.968));

    // Drawing order by class; the way outside the bounds and the one-point way are gone.
    const std::vector<const CityExtract::Way *> expected = {&city.ways[1], &city.ways[2], &city.ways[0]};
    ASSERT_EQ(package->ways().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CityPackage::Way &way = package->ways()[i];
        EXPECT_EQ(way.streetClass, expected[i]->streetClass);
        EXPECT_EQ(package->string(way.name), expected[i]->name);
        ASSERT_EQ(way.vertexCount, expected[i]->points.size());
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
        for (quint32 v = 0; v < way.vertexCount; ++v) {
            const QPointF want = MapGeometry::mapPointForCoordinate(expected[i]->points[v]).toPointF();
            const QPointF got = package->vertex(way.firstVertex + v).toPointF();
            // Vertices are stored as whole map units, so each one lies within half a unit of the
            // exact projection.
            EXPECT_LE(std::abs(got.x() - want.x()), 0.5);
            EXPECT_LE(std::abs(got.y() - want.y()), 0.5);
            left = std::min(left, got.x());
            top = std::min(top, got.y());
            right = std::max(right, got.x());
            bottom = std::max(bottom, got.y());
        }
        // A straight north-south street still has its length as a box.
        EXPECT_EQ(way.mapBounds, QRectF(QPointF(left, top), QPointF(right, bottom)));
    }

    // The green area keeps its hole as a second ring; the open outer ring was closed.
    ASSERT_EQ(package->areas().size(), 2u);
    EXPECT_EQ(package->areas()[0].kind, AreaKind::Green);
    EXPECT_EQ(package->areas()[0].ringCount, 2u);
    EXPECT_EQ(package->areas()[1].kind, AreaKind::Water);
    EXPECT_EQ(package->areas()[1].ringCount, 1u);
    ASSERT_EQ(package->rings().size(), 3u);
    EXPECT_EQ(package->rings()[0].vertexCount, 5u);
    EXPECT_TRUE(package->areas()[0].mapBounds.contains(
        MapGeometry::mapPointForCoordinate({22.545, 113.935}).toPointF()));

    // Writing the same extract twice must give identical bytes.
    EXPECT_EQ(CityPackageWriter::write(city), bytes) << "same extract, same bytes";
}

TEST(CityPackageTest, PackageWithoutAreasAndFromAFile)
{
    CityExtract city = smallCity();
    // With no areas the writer still produces a valid package, with both area and ring lists
    // empty.
    city.areas.clear();
    const QByteArray bytes = CityPackageWriter::write(city);
    QTemporaryDir folder;
    const QString path = folder.filePath("440300.rqmap");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QString error;
    const auto package = CityPackage::fromFile(path, &error);
    ASSERT_NE(package, nullptr) << error.toStdString();
    EXPECT_TRUE(package->areas().empty());
    EXPECT_TRUE(package->rings().empty());
    EXPECT_EQ(package->ways().size(), 3u);

    EXPECT_EQ(CityPackage::fromFile(folder.filePath("missing.rqmap"), &error), nullptr);
    // A failed load names the file in its error.
    EXPECT_TRUE(error.contains("missing.rqmap"));
}

TEST(CityPackageTest, CatalogueEntryDescribesThePackage)
{
    const CityExtract city = smallCity();
    const QByteArray bytes = CityPackageWriter::write(city);
    const QJsonObject entry = CityPackageWriter::catalogueEntry(city, bytes);
    EXPECT_EQ(entry["cityId"].toInt(), 440300);
    EXPECT_EQ(entry["cityName"].toString(), QString::fromUtf8("深圳"));
    EXPECT_EQ(entry["pinyin"].toString(), "shenzhen");
    EXPECT_EQ(entry["initials"].toString(), "sz");
    EXPECT_EQ(entry["version"].toInt(), 3);
    EXPECT_EQ(entry["size"].toInteger(), bytes.size());
    // The sha256 field is the lowercase hex digest of the whole package file.
    EXPECT_EQ(entry["sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_DOUBLE_EQ(entry["centre"]["lat"].toDouble(), 22.549);
    EXPECT_DOUBLE_EQ(entry["centre"]["lng"].toDouble(), 113.9465);
    EXPECT_DOUBLE_EQ(entry["bounds"]["minLat"].toDouble(), 22.539);
    EXPECT_DOUBLE_EQ(entry["bounds"]["maxLng"].toDouble(), 113.968);
}

TEST(CityMapLibraryTest, HoldsOnePackagePerCityAndFindsThemByArea)
{
    CityExtract shenzhen = smallCity();
    CityExtract beijing = smallCity();
    beijing.cityId = 110000;
    beijing.bounds = {39.9905, 116.3084, 40.0123, 116.3320};
    beijing.centre = beijing.bounds.centre();
    const auto load = [](const CityExtract &city) {
        return CityPackage::fromBytes(CityPackageWriter::write(city));
    };

    CityMapLibrary library;
    QSignalSpy changed(&library, &CityMapLibrary::changed);
    const auto first = load(shenzhen);
    library.insert(first);
    library.insert(load(beijing));
    shenzhen.version = 4;
    const auto newer = load(shenzhen);
    library.insert(newer);
    // Each insert signals once, including the one that replaces Shenzhen.
    EXPECT_EQ(changed.size(), 3);
    ASSERT_EQ(library.packages().size(), 2u);
    EXPECT_EQ(library.package(440300), newer);
    // The package that was replaced is still whole, since the test still holds its shared pointer.
    EXPECT_EQ(first->version(), 3u) << "a replaced package stays whole for its holders";

    // Shrinking the newer package's rectangle by 100 map units on each side keeps the query inside
    // Shenzhen only.
    const QRectF nanshan = newer->mapRect().adjusted(100, 100, -100, -100);
    ASSERT_EQ(library.packagesIn(nanshan).size(), 1u);
    EXPECT_EQ(library.packagesIn(nanshan).front(), newer);
    // The same rectangle moved ten heights north overlaps no package.
    EXPECT_TRUE(library.packagesIn(nanshan.translated(0, -nanshan.height() * 10)).empty());

    EXPECT_TRUE(library.remove(440300));
    // A second remove finds nothing and returns false; only the successful one signals, bringing
    // the total to 4.
    EXPECT_FALSE(library.remove(440300));
    EXPECT_EQ(library.package(440300), nullptr);
    EXPECT_EQ(changed.size(), 4);
    EXPECT_TRUE(library.packagesIn(nanshan).empty());
}

} // namespace
