#pragma once

#include "citypack/CityExtract.h"

#include <QString>

// Reads the streets, water and green areas of an OpenStreetMap file (OSM XML) into a city extract. Streets
// are the highway ways of the kinds the map draws, classed by their highway tag and named by "name:zh", else
// "name"; a way whose nodes are missing from the file is split where they are missing. Areas come from closed
// ways and from multipolygon relations, outer and inner rings together.
class OsmCityReader
{
public:
    OsmCityReader() = delete;

    // Adds what the file holds to the city's ways and areas. A city without valid bounds takes the file's
    // own; one that has none either is an error. The centre is then the middle of the bounds. False, with a
    // one-line reason, when the file cannot be read.
    static bool read(const QString &path, CityExtract &city, QString *error = nullptr);
};
