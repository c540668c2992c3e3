#include "platform/map/GeoNamesDirectory.h"

#include "platform/geodesy/SphericalGeodesy.h"
#include "platform/map/MapGeometry.h"

#include <cmath>

namespace platform {

std::vector<GeoNamesCity> GeoNamesDirectory::query(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return {};
    GeoNamesBackend *backend = GeoNamesBackend::instance();
    return backend ? backend->query(name) : std::vector<GeoNamesCity>{};
}

std::optional<GeoNamesCity> GeoNamesDirectory::nearest(Coordinate coordinate) const
{
    if (!coordinate.isValid())
        return std::nullopt;
    const std::vector<GeoNamesBackend::Place> &all = places();
    if (all.empty())
        return std::nullopt;
    // The sphere is close enough to rank cities, and far cheaper than the geodesic.
    double closest = INFINITY;
    for (const GeoNamesBackend::Place &place : all)
        closest = std::min(closest, SphericalGeodesy::metres(coordinate, {place.latitude, place.longitude}));
    // The sphere is off the ellipsoid by well under 1 %: every city within 1 % of the closest is measured
    // again along the geodesic, the app's one distance.
    const GeoNamesBackend::Place *best = nullptr;
    double bestMetres = INFINITY;
    for (const GeoNamesBackend::Place &place : all) {
        if (SphericalGeodesy::metres(coordinate, {place.latitude, place.longitude}) > closest * 1.01 + 1)
            continue;
        const double metres =
            MapGeometry::metresBetweenCoordinates(coordinate, {place.latitude, place.longitude});
        if (metres < bestMetres) {
            bestMetres = metres;
            best = &place;
        }
    }
    // Places are read only from a loaded module.
    return best ? std::optional(GeoNamesBackend::instance()->city(best->index)) : std::nullopt;
}

const std::vector<GeoNamesBackend::Place> &GeoNamesDirectory::places() const
{
    if (!m_placesRead) {
        m_placesRead = true;
        if (GeoNamesBackend *backend = GeoNamesBackend::instance())
            m_places = backend->places();
    }
    return m_places;
}

} // namespace platform
