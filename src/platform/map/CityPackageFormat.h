#pragma once

#include <QtGlobal>

// The layout of a city package file (".rqmap"): a 64-byte header, a section table, 4-aligned sections and a
// SHA-256 trailer over everything before it. All integers are little-endian. The writer (tools/citypack) and
// the reader (CityPackage) share these numbers; a change of layout is a new format version, which older
// readers refuse.
namespace platform::citypackage {

inline constexpr char kMagic[4] = {'R', 'Q', 'C', 'M'};
inline constexpr quint16 kFormatVersion = 1;
inline constexpr quint16 kHeaderSize = 64;
inline constexpr quint32 kMaxFileSize = 64u * 1024 * 1024;
inline constexpr quint32 kMaxSections = 16;
inline constexpr quint32 kSectionEntrySize = 12; // {u32 kind, u32 offset, u32 length}
inline constexpr quint32 kTrailerSize = 32;      // SHA-256 of every byte before it
inline constexpr quint32 kMaxCityId = 999999;
// Coordinates in the header are stored in 1e-7 degrees.
inline constexpr double kDegreeScale = 1e7;

// Header field offsets.
inline constexpr int kOffsetMagic = 0;
inline constexpr int kOffsetFormatVersion = 4;
inline constexpr int kOffsetHeaderSize = 6;
inline constexpr int kOffsetFileSize = 8;
inline constexpr int kOffsetCityId = 12;
inline constexpr int kOffsetPackageVersion = 16;
inline constexpr int kOffsetSectionCount = 20;
inline constexpr int kOffsetCentre = 24; // i32 lat, i32 lon
inline constexpr int kOffsetBounds = 32; // i32 min lat, min lon, max lat, max lon
inline constexpr int kOffsetNames = 48;  // u32 string indexes: name, pinyin, initials
inline constexpr int kOffsetReserved = 60;

enum class SectionKind : quint32
{
    Strings = 1,
    Vertices = 2,
    Ways = 3,
    Rings = 4,
    Areas = 5
};

inline constexpr quint32 kWayRecordSize = 16;   // {u8 class, u8 flags, u16 reserved, u32 name, first, count}
inline constexpr quint32 kRingRecordSize = 8;   // {u32 first vertex, u32 vertex count}
inline constexpr quint32 kAreaRecordSize = 12;  // {u8 kind, u8, u16, u32 first ring, u32 ring count}
inline constexpr quint32 kVertexRecordSize = 8; // {u32 x, u32 y} map points, rounded

} // namespace platform::citypackage

namespace platform {

// Streets by how they are drawn; the numbers are stored in packages, and ways are sorted by them so that
// minor streets are drawn first.
enum class StreetClass : quint8
{
    Footway = 0,     // footway, path, pedestrian, cycleway, steps, track, bridleway
    Service = 1,     // service
    Residential = 2, // residential, living_street, unclassified, road
    Tertiary = 3,    // tertiary(_link)
    Secondary = 4,   // secondary(_link)
    Primary = 5,     // primary(_link)
    Trunk = 6,       // trunk, motorway(_link)
};
inline constexpr int kStreetClassCount = 7;

enum class AreaKind : quint8
{
    Water = 1,
    Green = 2
};

} // namespace platform
