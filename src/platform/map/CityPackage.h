#pragma once

#include "platform/map/CityPackageFormat.h"
#include "platform/map/GeoBounds.h"
#include "platform/map/MapPoint.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// One city's streets, water and green areas, read from a package file. A package is outside input: the
// reader checks the trailer's SHA-256, the header and every count and index against the bytes it has before
// it uses them, and refuses the whole file with a one-line reason rather than keep a part of it. An accepted
// package keeps the file's bytes and reads vertices from them, so it costs little more than the file.
// Immutable once made; shared by the library and painters, so a package replaced mid-frame stays valid.
class CityPackage
{
public:
    struct Way
    {
        StreetClass streetClass = StreetClass::Footway;
        quint32 name = 0; // string index; 0 is ""
        quint32 firstVertex = 0;
        quint32 vertexCount = 0;
        QRectF mapBounds; // in map points
    };
    struct Ring
    {
        quint32 firstVertex = 0;
        quint32 vertexCount = 0;
    };
    struct Area
    {
        AreaKind kind = AreaKind::Green;
        quint32 firstRing = 0;
        quint32 ringCount = 0;
        QRectF mapBounds;
    };

    // nullptr and *error set when the bytes are not a sound package.
    static std::shared_ptr<const CityPackage> fromBytes(QByteArray bytes, QString *error = nullptr);
    static std::shared_ptr<const CityPackage> fromFile(const QString &path, QString *error = nullptr);

    quint32 cityId() const { return m_cityId; }
    quint32 version() const { return m_version; }
    const QString &cityName() const { return string(m_nameIndex); }
    const QString &pinyin() const { return string(m_pinyinIndex); }
    const QString &initials() const { return string(m_initialsIndex); }
    Coordinate centre() const { return m_centre; }
    GeoBounds bounds() const { return m_bounds; }
    QRectF mapRect() const { return m_mapRect; } // the bounds in map points
    qint64 fileSize() const { return m_bytes.size(); }

    std::span<const Way> ways() const { return m_ways; }
    std::span<const Ring> rings() const { return m_rings; }
    std::span<const Area> areas() const { return m_areas; }
    quint32 vertexCount() const { return m_vertexCount; }
    MapPoint vertex(quint32 index) const;       // index < vertexCount()
    const QString &string(quint32 index) const; // index < the string count

private:
    CityPackage() = default;

    QByteArray m_bytes;
    quint32 m_cityId = 0;
    quint32 m_version = 0;
    quint32 m_nameIndex = 0;
    quint32 m_pinyinIndex = 0;
    quint32 m_initialsIndex = 0;
    Coordinate m_centre;
    GeoBounds m_bounds;
    QRectF m_mapRect;
    std::vector<QString> m_strings;
    const char *m_vertices = nullptr; // into m_bytes
    quint32 m_vertexCount = 0;
    std::vector<Way> m_ways;
    std::vector<Ring> m_rings;
    std::vector<Area> m_areas;
};

} // namespace platform
