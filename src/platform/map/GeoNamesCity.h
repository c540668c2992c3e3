#pragma once

#include "platform/map/Coordinate.h"

#include <QString>

namespace platform {

// A city of the world directory: its name, its state and country code, where it is and how many live there.
// Names are Chinese where the directory has a Chinese name, else English.
struct GeoNamesCity
{
    QString name;
    QString state;
    QString countryCode;
    Coordinate coordinate;
    quint32 population = 0;
};

} // namespace platform
