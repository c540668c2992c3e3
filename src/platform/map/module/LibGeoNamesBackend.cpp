/*
 * Reads cities from the libgeonames database: a search by name, one city by index, and every
 * city's position with its index, which city() can later turn into a full record. The calls that
 * return names first set gettext to prefer Chinese, once per process.
 */
#include "platform/map/module/LibGeoNamesBackend.h"

#include <QByteArray>
#include <algorithm>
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
    // A function-local static set by a lambda, so the environment and locale are changed once, on
    // the first call from query() or city().
    static const bool asked = [] {
        ::setenv("LANGUAGE", "zh_CN:zh", 1);
        const char *current = ::setlocale(LC_MESSAGES, nullptr);
        // gettext ignores LANGUAGE under the C or POSIX locale, so those are replaced by C.UTF-8;
        // any other locale is set again as it was.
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

} // namespace

std::vector<GeoNamesCity> LibGeoNamesBackend::query(const QString &name)
{
    askForChineseNames();
    guint length = 0;
    GError *error = nullptr;
    const QByteArray utf8 = name.toUtf8();
    gint *indexes =
        geonames_query_cities_sync(utf8.constData(), GEONAMES_QUERY_DEFAULT, &length, nullptr, &error);
    // An error is freed and otherwise ignored; a null indexes array gives an empty result, and
    // g_free accepts null.
    if (error)
        g_error_free(error);
    std::vector<GeoNamesCity> cities;
    cities.reserve(length);
    for (guint i = 0; indexes && i < length; ++i)
        cities.push_back(city(indexes[i]));
    g_free(indexes);
    return cities;
}

GeoNamesCity LibGeoNamesBackend::city(int index)
{
    askForChineseNames();
    GeonamesCity *found = geonames_get_city(index);
    // An index with no city gives a default GeoNamesCity rather than failing.
    if (!found)
        return {};
    GeoNamesCity city{text(geonames_city_get_name(found)),
                      text(geonames_city_get_state(found)),
                      text(geonames_city_get_country_code(found)),
                      {geonames_city_get_latitude(found), geonames_city_get_longitude(found)},
                      geonames_city_get_population(found)};
    // text() has already copied each string into a QString, so freeing the record here leaves the
    // result intact.
    geonames_city_free(found);
    return city;
}

std::vector<GeoNamesBackend::Place> LibGeoNamesBackend::places()
{
    const int count = geonames_get_n_cities();
    std::vector<Place> all;
    // A negative count reserves nothing, and the loop then does not run.
    all.reserve(std::max(0, count));
    for (int index = 0; index < count; ++index) {
        GeonamesCity *found = geonames_get_city(index);
        if (!found)
            continue;
        // Only the position and index are kept; the full record stays with the library, and
        // city(index) fetches it.
        all.push_back({geonames_city_get_latitude(found), geonames_city_get_longitude(found), index});
        geonames_city_free(found);
    }
    return all;
}

} // namespace platform
