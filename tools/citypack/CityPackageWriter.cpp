/*
 * Packs one CityExtract into a binary city package and describes a package for the catalogue.
 * write puts all text into one string table and every way and ring point into one vertex table. It
 * then builds way, ring and area records that point into those tables by index, start and count.
 * Finally it lays out a header, a section directory and 4-byte aligned sections, and appends a
 * SHA-256 of all the bytes before it. Ways are sorted first, so the same extract always gives the
 * same bytes. catalogueEntry repeats the extract's metadata together with the package's size and
 * hash as JSON.
 */
#include "citypack/CityPackageWriter.h"

#include "platform/map/MapGeometry.h"

#include <QCryptographicHash>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <tuple>

using platform::AreaKind;
using platform::Coordinate;
using platform::GeoBounds;
using platform::MapGeometry;
namespace format = platform::citypackage;

namespace {

// Every integer goes out little-endian whatever the host's byte order, and the put helpers below
// do the same.
void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Overwrites four bytes at an offset that must already exist; used to fill fields of the zeroed
// header once their values are known.
void putU32(QByteArray &out, qsizetype at, quint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

void putU16(QByteArray &out, qsizetype at, quint16 value)
{
    qToLittleEndian(value, out.data() + at);
}

// Stored as signed 32-bit fixed point: the degrees are scaled by kDegreeScale and rounded to the
// nearest unit, so negative latitudes and longitudes keep their sign.
void putDegrees(QByteArray &out, qsizetype at, double degrees)
{
    qToLittleEndian(qint32(std::lround(degrees * format::kDegreeScale)), out.data() + at);
}

// Strings stored once each, in the order they are first used; "" is string 0.
class StringTable
{
public:
    StringTable() { index(QString()); }

    // Returns the index of text, appending it on first use. Repeats get the first index, so a
    // street name shared by many ways is stored only once.
    quint32 index(const QString &text)
    {
        const auto known = m_indexes.constFind(text);
        if (known != m_indexes.cend())
            return *known;
        // The new index is the number of strings so far, which is also the position of the end
        // offset pushed below.
        const quint32 added = quint32(m_ends.size());
        m_indexes.insert(text, added);
        m_bytes += text.toUtf8();
        m_ends.push_back(quint32(m_bytes.size()));
        return added;
    }

    // Layout: a count, then each string's end offset into the byte block, then the UTF-8 bytes
    // with no separators. String i runs from the previous end, or 0 for the first, up to its own
    // end. For "", "Main" and "Park" the ends are 0, 4 and 8.
    QByteArray section() const
    {
        QByteArray out;
        appendU32(out, quint32(m_ends.size()));
        for (const quint32 end : m_ends)
            appendU32(out, end);
        return out + m_bytes;
    }

private:
    QHash<QString, quint32> m_indexes;
    std::vector<quint32> m_ends;
    QByteArray m_bytes;
};

// Map points rounded to whole units of the map's world.
class VertexTable
{
public:
    // The count before an add is the index the next vertex will get, which is how records record
    // their start.
    quint32 size() const { return m_count; }

    // Each coordinate is projected to a map point and written as two u32 values, x then y, so
    // vertex i starts at byte 8 × i of the block that follows the count.
    void add(Coordinate coordinate)
    {
        const platform::MapPoint point = MapGeometry::mapPointForCoordinate(coordinate);
        appendU32(m_bytes, toMapUnit(point.x));
        appendU32(m_bytes, toMapUnit(point.y));
        ++m_count;
    }

    QByteArray section() const
    {
        QByteArray out;
        appendU32(out, m_count);
        return out + m_bytes;
    }

private:
    // Rounds to the nearest unit and clamps to the range 0 to kWorldSize, so −3.2 becomes 0
    // instead of wrapping round as an unsigned value.
    static quint32 toMapUnit(double value)
    {
        return quint32(std::clamp<qint64>(std::llround(value), 0, qint64(MapGeometry::kWorldSize)));
    }

    QByteArray m_bytes;
    quint32 m_count = 0;
};

// Box-overlap test: true when the points' own latitude and longitude ranges touch the bounds, even
// if no single point lies inside. A way running from west of the bounds to east of them passes,
// and an empty list never does.
bool meetsBounds(const std::vector<Coordinate> &points, const GeoBounds &bounds)
{
    if (points.empty())
        return false;
    const auto [south, north] = std::minmax_element(
        points.begin(), points.end(), [](Coordinate a, Coordinate b) { return a.latitude < b.latitude; });
    const auto [west, east] = std::minmax_element(
        points.begin(), points.end(), [](Coordinate a, Coordinate b) { return a.longitude < b.longitude; });
    return south->latitude <= bounds.maxLatitude && north->latitude >= bounds.minLatitude &&
           west->longitude <= bounds.maxLongitude && east->longitude >= bounds.minLongitude;
}

// Compares point lists point by point, by latitude and then longitude, with a list that is a
// prefix of another coming first. Used only as the last tie-break when ways are sorted.
bool pointsBefore(const std::vector<Coordinate> &a, const std::vector<Coordinate> &b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](Coordinate p, Coordinate q) {
            return std::tie(p.latitude, p.longitude) < std::tie(q.latitude, q.longitude);
        });
}

// The ring closed on its first point, or empty when it has fewer than three distinct points.
std::vector<Coordinate> closedRing(std::vector<Coordinate> ring)
{
    // An open ring gets its first point appended. A, B, C becomes A, B, C, A, which has 4 points
    // and is kept, while A, B becomes A, B, A, which has 3 and is dropped. An empty ring stays
    // empty and is dropped.
    if (!ring.empty() && ring.front() != ring.back())
        ring.push_back(ring.front());
    if (ring.size() < 4)
        return {};
    return ring;
}

struct SectionOut
{
    format::SectionKind kind;
    QByteArray bytes;
};

} // namespace

QByteArray CityPackageWriter::write(const CityExtract &extract)
{
    StringTable strings;
    // The city's three names are indexed before any street name, so a non-empty city name is
    // always string 1.
    const quint32 nameIndex = strings.index(extract.cityName);
    const quint32 pinyinIndex = strings.index(extract.pinyin);
    const quint32 initialsIndex = strings.index(extract.initials);
    VertexTable vertices;

    // Ways with fewer than two points, or wholly outside the bounds, are left out. Pointers let
    // the kept ways be sorted without copying them.
    std::vector<const CityExtract::Way *> ways;
    for (const CityExtract::Way &way : extract.ways) {
        if (way.points.size() >= 2 && meetsBounds(way.points, extract.bounds))
            ways.push_back(&way);
    }
    // Sorting by street class, then name, then points makes the output independent of the order
    // the ways arrive in.
    std::sort(ways.begin(), ways.end(), [](const CityExtract::Way *a, const CityExtract::Way *b) {
        if (a->streetClass != b->streetClass)
            return a->streetClass < b->streetClass;
        if (a->name != b->name)
            return a->name < b->name;
        return pointsBefore(a->points, b->points);
    });
    QByteArray wayRecords;
    appendU32(wayRecords, quint32(ways.size()));
    // Each way record is four u32 values: class, name index, first vertex index and point count.
    // The first index is read before the way's points are added to the vertex table.
    for (const CityExtract::Way *way : ways) {
        const quint32 name = strings.index(way->name);
        appendU32(wayRecords, quint32(way->streetClass)); // class, then flags and reserved 0
        appendU32(wayRecords, name);
        appendU32(wayRecords, vertices.size());
        appendU32(wayRecords, quint32(way->points.size()));
        for (const Coordinate point : way->points)
            vertices.add(point);
    }

    QByteArray ringRecords;
    QByteArray areaRecords;
    quint32 ringCount = 0;
    quint32 areaCount = 0;
    // Areas keep their input order; unlike ways, they are not sorted.
    for (const CityExtract::Area &area : extract.areas) {
        std::vector<std::vector<Coordinate>> rings;
        for (const std::vector<Coordinate> &ring : area.rings) {
            if (std::vector<Coordinate> closed = closedRing(ring); !closed.empty())
                rings.push_back(std::move(closed));
        }
        // An area is written when any one of its closed rings meets the bounds, and is then
        // written with all of its closed rings, holes included. An area with no ring left after
        // closing is skipped.
        if (rings.empty() || std::none_of(rings.begin(), rings.end(), [&extract](const auto &ring) {
                return meetsBounds(ring, extract.bounds);
            }))
            continue;
        // Area record: kind, index of its first ring record, ring count. Ring records go to their
        // own block, so ringCount at this point is the index of this area's first ring.
        appendU32(areaRecords, quint32(area.kind));
        appendU32(areaRecords, ringCount);
        appendU32(areaRecords, quint32(rings.size()));
        ++areaCount;
        for (const std::vector<Coordinate> &ring : rings) {
            // Ring record: first vertex index and point count, the repeated closing point
            // included.
            appendU32(ringRecords, vertices.size());
            appendU32(ringRecords, quint32(ring.size()));
            ++ringCount;
            for (const Coordinate point : ring)
                vertices.add(point);
        }
    }

    std::vector<SectionOut> sections;
    sections.push_back({format::SectionKind::Strings, strings.section()});
    sections.push_back({format::SectionKind::Vertices, vertices.section()});
    sections.push_back({format::SectionKind::Ways, wayRecords});
    // Ring and area sections are written only when some area survived, so a package without areas
    // has just the strings, vertices and ways sections.
    if (areaCount > 0) {
        QByteArray rings;
        appendU32(rings, ringCount);
        sections.push_back({format::SectionKind::Rings, rings + ringRecords});
        QByteArray areas;
        appendU32(areas, areaCount);
        sections.push_back({format::SectionKind::Areas, areas + areaRecords});
    }

    // The buffer starts as the zero-filled header plus one directory entry per section, and any
    // field not set below stays 0.
    QByteArray out(format::kHeaderSize + qsizetype(sections.size()) * format::kSectionEntrySize, '\0');
    std::copy(std::begin(format::kMagic), std::end(format::kMagic), out.begin() + format::kOffsetMagic);
    putU16(out, format::kOffsetFormatVersion, format::kFormatVersion);
    putU16(out, format::kOffsetHeaderSize, format::kHeaderSize);
    putU32(out, format::kOffsetCityId, extract.cityId);
    putU32(out, format::kOffsetPackageVersion, extract.version);
    putU32(out, format::kOffsetSectionCount, quint32(sections.size()));
    putDegrees(out, format::kOffsetCentre, extract.centre.latitude);
    putDegrees(out, format::kOffsetCentre + 4, extract.centre.longitude);
    putDegrees(out, format::kOffsetBounds, extract.bounds.minLatitude);
    putDegrees(out, format::kOffsetBounds + 4, extract.bounds.minLongitude);
    putDegrees(out, format::kOffsetBounds + 8, extract.bounds.maxLatitude);
    putDegrees(out, format::kOffsetBounds + 12, extract.bounds.maxLongitude);
    putU32(out, format::kOffsetNames, nameIndex);
    putU32(out, format::kOffsetNames + 4, pinyinIndex);
    putU32(out, format::kOffsetNames + 8, initialsIndex);
    for (size_t i = 0; i < sections.size(); ++i) {
        // Each section starts on a 4-byte boundary: a length of 70 gets 2 zero bytes and a length
        // of 72 gets none. The offset stored next is read after this padding.
        out.append((4 - out.size() % 4) % 4, '\0');
        const qsizetype entry = format::kHeaderSize + qsizetype(i) * format::kSectionEntrySize;
        putU32(out, entry, quint32(sections[i].kind));
        // Each directory entry holds the section kind, its offset from the start of the file and
        // its length in bytes.
        putU32(out, entry + 4, quint32(out.size()));
        putU32(out, entry + 8, quint32(sections[i].bytes.size()));
        out += sections[i].bytes;
    }
    // The file size counts the hash trailer appended below. It is written before hashing, so the
    // hash covers it too.
    putU32(out, format::kOffsetFileSize, quint32(out.size() + format::kTrailerSize));
    return out + QCryptographicHash::hash(out, QCryptographicHash::Sha256);
}

QJsonObject CityPackageWriter::catalogueEntry(const CityExtract &extract, const QByteArray &package)
{
    const GeoBounds &bounds = extract.bounds;
    // cityId and version are widened to qint64 so the whole unsigned 32-bit range stays a
    // non-negative JSON number. size and sha256 describe the package exactly as it is passed in,
    // trailer included.
    return QJsonObject{
        {"cityId", qint64(extract.cityId)},
        {"cityName", extract.cityName},
        {"pinyin", extract.pinyin},
        {"initials", extract.initials},
        {"centre", QJsonObject{{"lat", extract.centre.latitude}, {"lng", extract.centre.longitude}}},
        {"bounds", QJsonObject{{"minLat", bounds.minLatitude},
                               {"minLng", bounds.minLongitude},
                               {"maxLat", bounds.maxLatitude},
                               {"maxLng", bounds.maxLongitude}}},
        {"version", qint64(extract.version)},
        {"size", qint64(package.size())},
        {"sha256",
         QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
    };
}
