#pragma once

#include "platform/map/CityPackageFormat.h"
#include "platform/map/Coordinate.h"
#include "platform/map/GeoBounds.h"

#include <QString>
#include <vector>

// One city's streets and areas as read from map data, before they are packed: what a package holds, in
// latitudes and longitudes.
struct CityExtract
{
    quint32 cityId = 0;
    quint32 version = 1;
    QString cityName;
    QString pinyin;
    QString initials;
    platform::Coordinate centre;
    platform::GeoBounds bounds;

    struct Way
    {
        platform::StreetClass streetClass = platform::StreetClass::Footway;
        QString name;
        std::vector<platform::Coordinate> points;
    };
    std::vector<Way> ways;

    // Rings drawn together with the odd-even rule, so inner rings are holes.
    struct Area
    {
        platform::AreaKind kind = platform::AreaKind::Green;
        std::vector<std::vector<platform::Coordinate>> rings;
    };
    std::vector<Area> areas;
};
