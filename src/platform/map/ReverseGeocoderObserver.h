#pragma once

#include "platform/map/Coordinate.h"

#include <QString>

namespace platform {

class ReverseGeocoder;

// What a reverse geocoding found: the coordinate asked about and the name of the city there.
struct ReverseGeocodeResult
{
    enum Error
    {
        NoError = 0,
        NoCityNearby = 1, // no known city within reach; city is ""
        Unavailable = 2,  // the city directory is empty
    };

    Coordinate coordinate;
    QString city;
    int error = NoError;
};

// Hears the answers of a ReverseGeocoder, one per request, in the order asked.
class ReverseGeocoderObserver
{
public:
    virtual ~ReverseGeocoderObserver() = default;
    virtual void reverseGeocodeFinished(ReverseGeocoder *geocoder, const ReverseGeocodeResult &result) = 0;
};

} // namespace platform
