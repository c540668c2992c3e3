/*
 * Answers which city a coordinate lies in. A city whose bounds the offline maps know comes first;
 * otherwise it is the directory's nearest city, if that lies within kMaxCityMetres. Each answer is
 * posted to the observer from the event loop.
 */
#include "platform/map/ReverseGeocoder.h"

#include "platform/map/GeoNamesDirectory.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/OfflineMapService.h"

#include <QTimer>

namespace platform {

ReverseGeocoder::ReverseGeocoder(GeoNamesDirectory &directory, const OfflineMapService *maps, QObject *parent)
    : QObject(parent), m_directory(directory), m_maps(maps)
{}

bool ReverseGeocoder::reverseGeocode(Coordinate coordinate)
{
    if (!coordinate.isValid())
        return false;
    // A zero-delay timer with this as context: the answer runs on a later pass of the event loop
    // and is dropped if the geocoder is destroyed first; m_observer is read then, not when asked.
    QTimer::singleShot(0, this, [this, coordinate] {
        const ReverseGeocodeResult result = resolve(coordinate);
        if (m_observer)
            m_observer->reverseGeocodeFinished(this, result);
    });
    return true;
}

ReverseGeocodeResult ReverseGeocoder::resolve(Coordinate coordinate) const
{
    if (m_maps) {
        if (const auto city = m_maps->cityAt(coordinate))
            return {coordinate, city->cityName, ReverseGeocodeResult::NoError};
    }
    const std::optional<GeoNamesCity> nearest = m_directory.nearest(coordinate);
    if (!nearest)
        return {coordinate, {}, ReverseGeocodeResult::Unavailable};
    // For example, a nearest city 120 km away gives NoCityNearby with an empty name.
    if (MapGeometry::metresBetweenCoordinates(coordinate, nearest->coordinate) > kMaxCityMetres)
        return {coordinate, {}, ReverseGeocodeResult::NoCityNearby};
    return {coordinate, nearest->name, ReverseGeocodeResult::NoError};
}

} // namespace platform
