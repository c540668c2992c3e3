#include "platform/map/GeoNamesDirectory.h"

#include "platform/map/MapGeometry.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

// GLib's headers name struct fields "signals", which Qt's keyword macro would rewrite.
#undef signals
#include <geonames.h>

namespace platform {

namespace {

void askForChineseNames()
{
    static const bool asked = [] {
        ::setenv("LANGUAGE", "zh_CN:zh", 1);
        const char *current = ::setlocale(LC_MESSAGES, nullptr);
        const bool plain = !current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0;
        // Setting the messages locale again, even to what it was, makes gettext drop the translations it
        // looked up under the old LANGUAGE.
        const std::string messages = plain ? std::string("C.UTF-8") : std::string(current);
        ::setlocale(LC_MESSAGES, messages.c_str());
        return true;
    }();
    Q_UNUSED(asked)
}

QString text(const gchar *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Metres along a great circle on a sphere: close enough to rank cities, and far cheaper than the geodesic.
double sphericalMetres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double radius = 6371008.8;
    constexpr double toRadians = M_PI / 180;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLon = (lon2 - lon1) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1 * toRadians) *
                                                                   std::cos(lat2 * toRadians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace

std::vector<GeoNamesCity> GeoNamesDirectory::query(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return {};
    askForChineseNames();
    guint length = 0;
    GError *error = nullptr;
    const QByteArray utf8 = name.toUtf8();
    gint *indexes =
        geonames_query_cities_sync(utf8.constData(), GEONAMES_QUERY_DEFAULT, &length, nullptr, &error);
    if (error)
        g_error_free(error);
    std::vector<GeoNamesCity> cities;
    cities.reserve(length);
    for (guint i = 0; indexes && i < length; ++i)
        cities.push_back(city(indexes[i]));
    g_free(indexes);
    return cities;
}

std::optional<GeoNamesCity> GeoNamesDirectory::nearest(Coordinate coordinate) const
{
    if (!coordinate.isValid())
        return std::nullopt;
    const std::vector<Place> &all = places();
    if (all.empty())
        return std::nullopt;
    double closest = INFINITY;
    for (const Place &place : all)
        closest = std::min(closest, sphericalMetres(coordinate.latitude, coordinate.longitude, place.latitude,
                                                    place.longitude));
    // The sphere is off the ellipsoid by well under 1 %: every city within 1 % of the closest is measured
    // again along the geodesic, the app's one distance.
    const Place *best = nullptr;
    double bestMetres = INFINITY;
    for (const Place &place : all) {
        if (sphericalMetres(coordinate.latitude, coordinate.longitude, place.latitude, place.longitude) >
            closest * 1.01 + 1)
            continue;
        const double metres =
            MapGeometry::metresBetweenCoordinates(coordinate, {place.latitude, place.longitude});
        if (metres < bestMetres) {
            bestMetres = metres;
            best = &place;
        }
    }
    return best ? std::optional(city(best->index)) : std::nullopt;
}

GeoNamesCity GeoNamesDirectory::city(int index)
{
    askForChineseNames();
    GeonamesCity *found = geonames_get_city(index);
    if (!found)
        return {};
    GeoNamesCity city{text(geonames_city_get_name(found)),
                      text(geonames_city_get_state(found)),
                      text(geonames_city_get_country_code(found)),
                      {geonames_city_get_latitude(found), geonames_city_get_longitude(found)},
                      geonames_city_get_population(found)};
    geonames_city_free(found);
    return city;
}

const std::vector<GeoNamesDirectory::Place> &GeoNamesDirectory::places() const
{
    if (!m_placesRead) {
        m_placesRead = true;
        const int count = geonames_get_n_cities();
        m_places.reserve(std::max(0, count));
        for (int index = 0; index < count; ++index) {
            GeonamesCity *found = geonames_get_city(index);
            if (!found)
                continue;
            m_places.push_back(
                {geonames_city_get_latitude(found), geonames_city_get_longitude(found), index});
            geonames_city_free(found);
        }
    }
    return m_places;
}

} // namespace platform
