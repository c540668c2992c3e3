#pragma once

#include "platform/map/Coordinate.h"

#include <QString>
#include <optional>
#include <vector>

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

// The world's larger cities (about 24,000), looked up by name or by place. The directory's data lives in
// libgeonames itself; nothing of it is read until the first look-up, so holding one costs nothing at launch.
//
// libgeonames translates its names through gettext, which answers in Chinese only when the messages locale
// is not "C" and LANGUAGE asks for Chinese. The app speaks Chinese everywhere, so the first look-up sets
// LANGUAGE to "zh_CN:zh" for the whole process and, where the messages locale is "C" or "POSIX", sets it
// to "C.UTF-8" (formats, collation and the rest of the locale stay as they are). Main thread only.
class GeoNamesDirectory
{
public:
    GeoNamesDirectory() = default;
    GeoNamesDirectory(const GeoNamesDirectory &) = delete;
    GeoNamesDirectory &operator=(const GeoNamesDirectory &) = delete;

    // Cities whose Chinese or English name starts with the text, the directory's best match first; none for
    // an empty text.
    std::vector<GeoNamesCity> query(const QString &name) const;
    // The city nearest to a coordinate along the ground; none for an invalid coordinate or an empty
    // directory.
    std::optional<GeoNamesCity> nearest(Coordinate coordinate) const;

private:
    struct Place
    {
        double latitude;
        double longitude;
        int index;
    };

    static GeoNamesCity city(int index);
    const std::vector<Place> &places() const;

    // Every city's place, read on the first nearest(): scanning these is much cheaper than asking the
    // library for each city again.
    mutable std::vector<Place> m_places;
    mutable bool m_placesRead = false;
};

} // namespace platform
