/*
 * Parses and checks a city package from its bytes in a fixed order: whole-file checks (length,
 * magic, format version, header size, declared size, then a SHA-256 trailer over everything before
 * it), the header values, the section table, and then the strings, vertices, ways and the optional
 * rings and areas. Any failed check returns null through `refuse`, with the reason written to
 * `*error` when the caller passed one. The package keeps the byte array it was built from: strings
 * are decoded once into `m_strings`, but `vertex()` reads each vertex from the kept bytes every
 * time it is asked. Each way and area gets the box around its vertices in map units. `fromFile`
 * only opens and size-checks the file before handing its bytes to `fromBytes`.
 */
#include "platform/map/CityPackage.h"

#include "platform/map/MapGeometry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace format = citypackage;

namespace {

// Map points are whole units on a world of 2^28.
constexpr quint32 kMaxMapUnit = 1u << 28;

// The format is little-endian, and qFromLittleEndian reads from any address, so these readers need
// no alignment; callers must already know that the bytes lie inside the package.
quint32 readU32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

qint32 readI32(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

quint16 readU16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

// One entry of the section table: the kind, the offset from the start of the file and the length
// in bytes.
struct Section
{
    quint32 kind = 0;
    quint32 offset = 0;
    quint32 length = 0;
};

// A section's bytes; every read below stays inside them.
struct SectionBytes
{
    const char *data = nullptr;
    quint32 length = 0;
};

// The number of records in a section that holds a u32 count and then count records of recordSize bytes, or
// nothing when the count disagrees with the length. The product is taken in 64 bits: a count near 2^32
// times a record size must not wrap into something that looks right.
std::optional<quint32> recordCount(SectionBytes section, quint64 recordSize)
{
    if (section.length < 4)
        return std::nullopt;
    const quint32 count = readU32(section.data);
    // For example, 3 records of 8 bytes need a section length of exactly 28. With a count of
    // 0x20000000 and a record size of 8, a 32-bit product would wrap to 0 and match a 4-byte
    // section; in 64 bits the total is 2^32 + 4, so the section is refused.
    if (4 + quint64(count) * recordSize != section.length)
        return std::nullopt;
    return count;
}

// first + count ≤ size, without the u32 sum wrapping.
bool rangeFits(quint32 first, quint32 count, quint64 size)
{
    // In u32, a first of 0xFFFFFFFF and a count of 2 would sum to 1 and pass any check; in 64 bits
    // the sum is 2^32 + 1.
    return quint64(first) + quint64(count) <= size;
}

Coordinate readCoordinate(const char *at)
{
    // A coordinate is two i32s, latitude first, each divided by kDegreeScale to give degrees; it
    // takes 8 bytes.
    return Coordinate{readI32(at) / format::kDegreeScale, readI32(at + 4) / format::kDegreeScale};
}

bool isMapCoordinate(Coordinate coordinate)
{
    // The limits are inclusive; latitudes beyond MapGeometry's maximum and longitudes beyond ±180
    // are refused.
    return std::abs(coordinate.latitude) <= MapGeometry::kMaxLatitude &&
           std::abs(coordinate.longitude) <= 180;
}

// The box around points; QRectF::united would skip the zero-sized box of a single point.
struct Extent
{
    // The box starts inverted so that the first add() sets all four sides. Here every extent gets
    // at least two points, because a way has two or more vertices and an area has one or more
    // rings of four or more.
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();

    void add(MapPoint point)
    {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    QRectF rect() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }
};

} // namespace

std::shared_ptr<const CityPackage> CityPackage::fromBytes(QByteArray bytes, QString *error)
{
    // Returns nullptr, which converts to the empty shared_ptr, so every check below can be written
    // as `return refuse(...)`.
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    // Made first so that the bytes are read where the package keeps them: the vertices are read from there
    // for as long as the package lives.
    auto package = std::shared_ptr<CityPackage>(new CityPackage);
    package->m_bytes = std::move(bytes);
    // Taken after the move, so the pointer aims into the package's own array, which is never
    // changed afterwards.
    const char *data = package->m_bytes.constData();
    const qsizetype size = package->m_bytes.size();

    // The length checks come before any header field is read, so every fixed offset below lies
    // inside the data.
    if (size < format::kHeaderSize + format::kTrailerSize)
        return refuse(QStringLiteral("%1 bytes are too short for a city package").arg(size));
    if (size > qsizetype(format::kMaxFileSize))
        return refuse(QStringLiteral("%1 bytes are more than a city package may hold").arg(size));
    if (!std::equal(std::begin(format::kMagic), std::end(format::kMagic), data + format::kOffsetMagic))
        return refuse(QStringLiteral("not a city package (wrong magic)"));
    if (const quint16 version = readU16(data + format::kOffsetFormatVersion);
        version != format::kFormatVersion)
        return refuse(QStringLiteral("unknown package format %1").arg(version));
    if (readU16(data + format::kOffsetHeaderSize) != format::kHeaderSize)
        return refuse(QStringLiteral("wrong header size %1").arg(readU16(data + format::kOffsetHeaderSize)));
    // The declared size must equal the real one; a truncated or padded file fails here before the
    // hash is taken.
    if (const quint32 declared = readU32(data + format::kOffsetFileSize); declared != quint64(size))
        return refuse(QStringLiteral("the header says %1 bytes, the file has %2").arg(declared).arg(size));
    const qsizetype contentSize = size - format::kTrailerSize;
    // The hash covers the header, the table and the sections, everything but the trailer itself.
    if (QCryptographicHash::hash(QByteArrayView(data, contentSize), QCryptographicHash::Sha256) !=
        QByteArrayView(data + contentSize, format::kTrailerSize))
        return refuse(QStringLiteral("checksum mismatch"));

    // Header values.
    const quint32 cityId = readU32(data + format::kOffsetCityId);
    // City ids run from 1 through kMaxCityId; 0 is refused.
    if (cityId < 1 || cityId > format::kMaxCityId)
        return refuse(QStringLiteral("city id %1 out of range").arg(cityId));
    const quint32 packageVersion = readU32(data + format::kOffsetPackageVersion);
    if (packageVersion < 1)
        return refuse(QStringLiteral("package version 0"));
    if (readU32(data + format::kOffsetReserved) != 0)
        return refuse(QStringLiteral("reserved header field is not 0"));
    const Coordinate centre = readCoordinate(data + format::kOffsetCentre);
    const Coordinate southWest = readCoordinate(data + format::kOffsetBounds);
    // The second corner of the bounds follows the first, 8 bytes on, because each coordinate is 8
    // bytes.
    const Coordinate northEast = readCoordinate(data + format::kOffsetBounds + 8);
    const GeoBounds bounds{southWest.latitude, southWest.longitude, northEast.latitude, northEast.longitude};
    if (!isMapCoordinate(southWest) || !isMapCoordinate(northEast) || !bounds.isValid())
        return refuse(QStringLiteral("invalid bounds"));
    if (!isMapCoordinate(centre) || !bounds.contains(centre))
        return refuse(QStringLiteral("centre outside the bounds"));

    // Section table: every section after the table, before the trailer, 4-aligned, each kind once, none
    // overlapping another.
    const quint32 sectionCount = readU32(data + format::kOffsetSectionCount);
    // The count is limited before the table size is computed, and that size is taken in 64 bits.
    if (sectionCount < 1 || sectionCount > format::kMaxSections)
        return refuse(QStringLiteral("section count %1 out of range").arg(sectionCount));
    const quint64 tableEnd = format::kHeaderSize + quint64(sectionCount) * format::kSectionEntrySize;
    if (tableEnd > quint64(contentSize))
        return refuse(QStringLiteral("section table past the end"));
    std::vector<Section> sections;
    std::array<std::optional<SectionBytes>, 6> byKind;
    for (quint32 i = 0; i < sectionCount; ++i) {
        const char *entry = data + format::kHeaderSize + i * format::kSectionEntrySize;
        const Section section{readU32(entry), readU32(entry + 4), readU32(entry + 8)};
        // byKind is indexed by the kind value itself, so a kind outside the known range is refused
        // before it is used as an index.
        if (section.kind < quint32(format::SectionKind::Strings) ||
            section.kind > quint32(format::SectionKind::Areas))
            return refuse(QStringLiteral("unknown section kind %1").arg(section.kind));
        // A second section of a kind already seen is refused, so each kind appears at most once.
        if (byKind[section.kind])
            return refuse(QStringLiteral("section kind %1 twice").arg(section.kind));
        if (section.offset % 4 != 0)
            return refuse(QStringLiteral("section %1 is not 4-aligned").arg(section.kind));
        // A section must start after the table and end before the trailer; the end is summed in 64
        // bits so that a large offset plus length cannot wrap.
        if (section.offset < tableEnd || quint64(section.offset) + section.length > quint64(contentSize))
            return refuse(QStringLiteral("section %1 lies outside the file").arg(section.kind));
        byKind[section.kind] = SectionBytes{data + section.offset, section.length};
        sections.push_back(section);
    }
    // Once the sections are sorted by offset, an overlap can only show between neighbours. For
    // example, a section at 64 of length 16 ends at 80, so a next section at 72 is refused.
    std::sort(sections.begin(), sections.end(),
              [](const Section &a, const Section &b) { return a.offset < b.offset; });
    for (size_t i = 1; i < sections.size(); ++i) {
        if (quint64(sections[i - 1].offset) + sections[i - 1].length > sections[i].offset)
            return refuse(
                QStringLiteral("sections %1 and %2 overlap").arg(sections[i - 1].kind).arg(sections[i].kind));
    }
    // Returns a copy of the optional, empty when that kind was not in the table.
    const auto section = [&byKind](format::SectionKind kind) { return byKind[size_t(kind)]; };
    for (const format::SectionKind required :
         {format::SectionKind::Strings, format::SectionKind::Vertices, format::SectionKind::Ways}) {
        if (!section(required))
            return refuse(QStringLiteral("section %1 missing").arg(quint32(required)));
    }
    // Rings only serve areas and areas are made of rings, so the file must hold both or neither.
    if (section(format::SectionKind::Rings).has_value() != section(format::SectionKind::Areas).has_value())
        return refuse(QStringLiteral("rings and areas come together"));

    // Strings: a count, the end offset of each string in the byte area that follows, then the bytes.
    const SectionBytes strings = *section(format::SectionKind::Strings);
    if (strings.length < 4)
        return refuse(QStringLiteral("strings section too short"));
    const quint32 stringCount = readU32(strings.data);
    const quint64 stringTable = 4 + quint64(stringCount) * 4;
    // At least one string is needed, because string 0 is checked below, and the table of end
    // offsets must fit the section.
    if (stringCount < 1 || stringTable > strings.length)
        return refuse(QStringLiteral("string count %1 does not fit its section").arg(stringCount));
    const char *stringBytes = strings.data + stringTable;
    const quint64 stringBytesLength = strings.length - stringTable;
    package->m_strings.reserve(stringCount);
    // String i spans [end of i−1, end of i) of the byte area. For example, ends 0, 5 and 9 give
    // string 0 empty, string 1 bytes 0 to 5 and string 2 bytes 5 to 9. Ends must not decrease, and
    // no end may pass the area.
    quint32 start = 0;
    for (quint32 i = 0; i < stringCount; ++i) {
        const quint32 end = readU32(strings.data + 4 + quint64(i) * 4);
        if (end < start)
            return refuse(QStringLiteral("string %1 ends before it starts").arg(i));
        if (end > stringBytesLength)
            return refuse(QStringLiteral("string %1 ends past its section").arg(i));
        // A new stateless decoder for each string, so an error in one string is not carried into
        // the next; hasError() reports bytes that are not valid UTF-8.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(QByteArrayView(stringBytes + start, end - start));
        if (decoder.hasError())
            return refuse(QStringLiteral("string %1 is not UTF-8").arg(i));
        package->m_strings.push_back(std::move(text));
        start = end;
    }
    // String 0 must be the empty string.
    if (!package->m_strings.front().isEmpty())
        return refuse(QStringLiteral("string 0 is not empty"));
    package->m_nameIndex = readU32(data + format::kOffsetNames);
    package->m_pinyinIndex = readU32(data + format::kOffsetNames + 4);
    package->m_initialsIndex = readU32(data + format::kOffsetNames + 8);
    // The three name indices in the header must each name an existing string.
    for (const quint32 index : {package->m_nameIndex, package->m_pinyinIndex, package->m_initialsIndex}) {
        if (index >= stringCount)
            return refuse(QStringLiteral("city name string %1 out of range").arg(index));
    }
    // The city's name, as cityName() gives it from these indices, must not be empty.
    if (package->cityName().isEmpty())
        return refuse(QStringLiteral("empty city name"));

    // Vertices: {u32 x, u32 y} map points, each on the map's world.
    const SectionBytes vertices = *section(format::SectionKind::Vertices);
    const std::optional<quint32> vertexCount = recordCount(vertices, format::kVertexRecordSize);
    if (!vertexCount)
        return refuse(QStringLiteral("vertex count does not fit its section"));
    package->m_vertices = vertices.data + 4;
    package->m_vertexCount = *vertexCount;
    for (quint32 i = 0; i < *vertexCount; ++i) {
        const char *vertex = package->m_vertices + quint64(i) * format::kVertexRecordSize;
        // Each coordinate may be at most 2^28 inclusive, the size of the map's world in units.
        if (readU32(vertex) > kMaxMapUnit || readU32(vertex + 4) > kMaxMapUnit)
            return refuse(QStringLiteral("vertex %1 off the map").arg(i));
    }
    // Grows an extent by a run of vertices; callers pass only ranges that rangeFits has already
    // approved.
    const auto addVertices = [&package](quint32 first, quint32 count, Extent &extent) {
        for (quint32 i = 0; i < count; ++i)
            extent.add(package->vertex(first + i));
    };

    // Ways, in drawing order (class ascending).
    const SectionBytes ways = *section(format::SectionKind::Ways);
    const std::optional<quint32> wayCount = recordCount(ways, format::kWayRecordSize);
    if (!wayCount)
        return refuse(QStringLiteral("way count does not fit its section"));
    package->m_ways.reserve(*wayCount);
    for (quint32 i = 0; i < *wayCount; ++i) {
        const char *record = ways.data + 4 + quint64(i) * format::kWayRecordSize;
        // The class sits in the record's first byte and is checked against kStreetClassCount
        // before it is cast to StreetClass.
        const quint8 streetClass = quint8(record[0]);
        Way way;
        way.name = readU32(record + 4);
        way.firstVertex = readU32(record + 8);
        way.vertexCount = readU32(record + 12);
        if (streetClass >= kStreetClassCount)
            return refuse(QStringLiteral("way %1 has unknown class %2").arg(i).arg(streetClass));
        way.streetClass = StreetClass(streetClass);
        // Classes must not decrease along the list, though equal classes may follow each other, so
        // the list is already in drawing order.
        if (!package->m_ways.empty() && way.streetClass < package->m_ways.back().streetClass)
            return refuse(QStringLiteral("way %1 out of class order").arg(i));
        if (way.name >= stringCount)
            return refuse(QStringLiteral("way %1 names string %2 out of range").arg(i).arg(way.name));
        // A way needs at least two vertices, and its whole vertex range must lie within the
        // vertices.
        if (way.vertexCount < 2 || !rangeFits(way.firstVertex, way.vertexCount, *vertexCount))
            return refuse(QStringLiteral("way %1 has a bad vertex range").arg(i));
        Extent extent;
        addVertices(way.firstVertex, way.vertexCount, extent);
        // The box around the way's vertices, in map units.
        way.mapBounds = extent.rect();
        package->m_ways.push_back(way);
    }

    // Rings (closed, at least a triangle) and the areas made of them.
    if (const std::optional<SectionBytes> rings = section(format::SectionKind::Rings)) {
        const std::optional<quint32> ringCount = recordCount(*rings, format::kRingRecordSize);
        if (!ringCount)
            return refuse(QStringLiteral("ring count does not fit its section"));
        package->m_rings.reserve(*ringCount);
        for (quint32 i = 0; i < *ringCount; ++i) {
            const char *record = rings->data + 4 + quint64(i) * format::kRingRecordSize;
            const Ring ring{readU32(record), readU32(record + 4)};
            // Four vertices is the least a closed triangle takes: three corners and the first
            // repeated at the end.
            if (ring.vertexCount < 4 || !rangeFits(ring.firstVertex, ring.vertexCount, *vertexCount))
                return refuse(QStringLiteral("ring %1 has a bad vertex range").arg(i));
            // A ring is closed when its first and last map points are equal.
            if (package->vertex(ring.firstVertex) != package->vertex(ring.firstVertex + ring.vertexCount - 1))
                return refuse(QStringLiteral("ring %1 is not closed").arg(i));
            package->m_rings.push_back(ring);
        }
        const SectionBytes areas = *section(format::SectionKind::Areas);
        const std::optional<quint32> areaCount = recordCount(areas, format::kAreaRecordSize);
        if (!areaCount)
            return refuse(QStringLiteral("area count does not fit its section"));
        package->m_areas.reserve(*areaCount);
        for (quint32 i = 0; i < *areaCount; ++i) {
            const char *record = areas.data + 4 + quint64(i) * format::kAreaRecordSize;
            const quint8 kind = quint8(record[0]);
            if (kind != quint8(AreaKind::Water) && kind != quint8(AreaKind::Green))
                return refuse(QStringLiteral("area %1 has unknown kind %2").arg(i).arg(kind));
            Area area{AreaKind(kind), readU32(record + 4), readU32(record + 8), {}};
            // Areas index m_rings, which is fully filled just above, so the rings must be parsed
            // before the areas.
            if (area.ringCount < 1 || !rangeFits(area.firstRing, area.ringCount, *ringCount))
                return refuse(QStringLiteral("area %1 has a bad ring range").arg(i));
            Extent extent;
            for (quint32 r = 0; r < area.ringCount; ++r) {
                const Ring &ring = package->m_rings[area.firstRing + r];
                addVertices(ring.firstVertex, ring.vertexCount, extent);
            }
            // The box around the vertices of all the area's rings.
            area.mapBounds = extent.rect();
            package->m_areas.push_back(area);
        }
    }

    package->m_cityId = cityId;
    package->m_version = packageVersion;
    package->m_centre = centre;
    package->m_bounds = bounds;
    // The north-west corner (maximum latitude, minimum longitude) becomes the rect's top left, and
    // the south-east corner becomes its bottom right.
    const MapPoint topLeft = MapGeometry::mapPointForCoordinate({bounds.maxLatitude, bounds.minLongitude});
    const MapPoint bottomRight =
        MapGeometry::mapPointForCoordinate({bounds.minLatitude, bounds.maxLongitude});
    package->m_mapRect = QRectF(topLeft.toPointF(), bottomRight.toPointF());
    return package;
}

std::shared_ptr<const CityPackage> CityPackage::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    // The size is checked before readAll(), so a file over the limit is refused without being read
    // into memory.
    if (file.size() > qint64(citypackage::kMaxFileSize)) {
        if (error)
            *error = QStringLiteral("%1 bytes are more than a city package may hold").arg(file.size());
        return nullptr;
    }
    return fromBytes(file.readAll(), error);
}

MapPoint CityPackage::vertex(quint32 index) const
{
    // The index is checked only by Q_ASSERT, so callers must keep to the ranges fromBytes has
    // approved. Each record is x then y, as u32 map units.
    Q_ASSERT(index < m_vertexCount);
    const char *at = m_vertices + quint64(index) * citypackage::kVertexRecordSize;
    return {double(readU32(at)), double(readU32(at + 4))};
}

const QString &CityPackage::string(quint32 index) const
{
    // As with vertex(), the bound is only asserted; indices approved by fromBytes are always in
    // range.
    Q_ASSERT(index < m_strings.size());
    return m_strings[index];
}

} // namespace platform
