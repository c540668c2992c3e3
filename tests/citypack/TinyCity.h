#pragma once

#include "citypack/CityExtract.h"
#include "support/TestPaths.h"

// The small OSM fixture of the package tool's tests and the city it is packed as.
inline const QString kTinyOsm = QStringLiteral(RUNQUEST_CITYPACK_FIXTURES_DIR "/tiny.osm");

// Shenzhen's id and names, version 2, with no streets and no bounds yet.
inline CityExtract tinyCity()
{
    CityExtract city;
    city.cityId = 440300;
    city.version = 2;
    city.cityName = QString::fromUtf8("深圳");
    city.pinyin = "shenzhen";
    city.initials = "sz";
    return city;
}
