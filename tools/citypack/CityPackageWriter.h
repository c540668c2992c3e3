#pragma once

#include "citypack/CityExtract.h"

#include <QByteArray>
#include <QJsonObject>

// Packs a city extract into the bytes of a package file (platform/map/CityPackageFormat.h) and describes a
// package for the server's catalogue. The output depends on the extract's content only: ways are ordered by
// class, name and points, strings are stored once in the order they are first used, so the same extract
// gives the same bytes. Rings are closed on their first point. Ways of fewer than two points, rings of fewer
// than four points once closed and ways or areas wholly outside the bounds are left out; everything else is
// written as given, so a test can make a package the reader must refuse.
class CityPackageWriter
{
public:
    CityPackageWriter() = delete;

    static QByteArray write(const CityExtract &extract);
    // The catalogue entry: city, centre, bounds, version, and the size and SHA-256 of the package bytes.
    static QJsonObject catalogueEntry(const CityExtract &extract, const QByteArray &package);
};
