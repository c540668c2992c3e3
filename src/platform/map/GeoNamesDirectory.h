#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/GeoNamesBackend.h"
#include "platform/map/GeoNamesCity.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// The world's larger cities (about 24,000), looked up by name or by place. The directory's data lives in
// libgeonames, reached through the geonames module (GeoNamesBackend); neither is loaded until the first
// look-up, so holding one costs nothing at launch. Where the module cannot be loaded, no city is found.
// Names come in Chinese (see GeoNamesBackend). Main thread only.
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
    const std::vector<GeoNamesBackend::Place> &places() const;

    // Every city's place, read on the first nearest(): scanning these is much cheaper than asking the
    // library for each city again.
    mutable std::vector<GeoNamesBackend::Place> m_places;
    mutable bool m_placesRead = false;
};

} // namespace platform
