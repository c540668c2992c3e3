#pragma once

#include "platform/map/CityPackageFormat.h"
#include "platform/map/MapType.h"

#include <QColor>
#include <array>
#include <cmath>

namespace platform {

// How city packages are drawn: the land under a city, its water and green areas, and one look per street
// class. Widths are view pixels at zoom 16 and grow by √2 per zoom level, so streets thicken as the map
// comes closer without swallowing the blocks between them; a casing is 1.5 px wider than its street.
struct CityMapStyle
{
    struct Street
    {
        QColor fill;
        QColor casing; // invalid: no casing
        double width = 1;
        double minZoom = 0; // not drawn below this zoom
        bool dashed = false;
    };

    QColor land;
    QColor water;
    QColor green;
    std::array<Street, kStreetClassCount> streets; // by StreetClass
    QColor labelText{0x33, 0x33, 0x33};
    QColor labelHalo{Qt::white};

    static constexpr double kCasingExtra = 1.5;

    const Street &street(StreetClass streetClass) const { return streets[static_cast<int>(streetClass)]; }

    static double widthScale(double zoomLevel) { return std::exp2((zoomLevel - 16) / 2); }

    static CityMapStyle standard()
    {
        CityMapStyle style;
        style.land = QColor(242, 239, 233);
        style.water = QColor(0xa9, 0xd3, 0xe0);
        style.green = QColor(0xcf, 0xe8, 0xb0);
        style.streets = {{
            {QColor(0xe5, 0x8a, 0x74), QColor(), 1.2, 15, true}, // Footway
            {QColor(0xff, 0xff, 0xff), QColor(), 2, 15},         // Service
            {QColor(0xff, 0xff, 0xff), QColor(0xcf, 0xc7, 0xba), 3.5, 14},
            {QColor(0xff, 0xff, 0xff), QColor(0xc9, 0xc0, 0xb2), 4.5, 13},
            {QColor(0xfd, 0xf0, 0xa6), QColor(0xc6, 0xb8, 0x73), 5, 12},
            {QColor(0xfb, 0xcf, 0x7e), QColor(0xc9, 0xa0, 0x52), 6, 10},
            {QColor(0xf6, 0xa9, 0x6b), QColor(0xc0, 0x7b, 0x45), 7, 10}, // Trunk
        }};
        return style;
    }

    // Darker land and areas under the same streets, for the satellite look of the plain background.
    static CityMapStyle satellite()
    {
        CityMapStyle style = standard();
        style.land = QColor(64, 76, 66);
        style.water = QColor(46, 78, 98);
        style.green = QColor(70, 98, 62);
        return style;
    }

    static CityMapStyle forType(MapType type)
    {
        return type == MapType::Satellite ? satellite() : standard();
    }
};

} // namespace platform
