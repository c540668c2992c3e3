#pragma once

#include "platform/map/ReverseGeocoderObserver.h"

#include <QObject>

namespace platform {

class GeoNamesDirectory;
class OfflineMapService;

// Names the city at a coordinate, for a screen. Inside the bounds of a city the offline maps know, that
// city's name: the directory's nearest city can lie across a border (in western Nanshan it is a town in Hong
// Kong). Elsewhere the directory's nearest city by its Chinese name, when it is within 100 km. Answers come
// from the event loop, never inside the call that asks, and only while the geocoder lives.
class ReverseGeocoder : public QObject
{
    Q_OBJECT

public:
    // Farther than this from every city, a place is in no city.
    static constexpr double kMaxCityMetres = 100000;

    explicit ReverseGeocoder(GeoNamesDirectory &directory, const OfflineMapService *maps = nullptr,
                             QObject *parent = nullptr);

    // Not owned; nullptr clears it.
    void setObserver(ReverseGeocoderObserver *observer) { m_observer = observer; }
    // False, and nothing is sent, for an invalid coordinate.
    bool reverseGeocode(Coordinate coordinate);

private:
    ReverseGeocodeResult resolve(Coordinate coordinate) const;

    GeoNamesDirectory &m_directory;
    const OfflineMapService *m_maps;
    ReverseGeocoderObserver *m_observer = nullptr;
};

} // namespace platform
