// Any file handed to the app as a GPX track to replay. A track is either invalid, with a reason and no
// points, or every point is a real position with a finite, non-negative accuracy and a valid time where it
// has them.
#include "FuzzSupport.h"
#include "platform/location/GpxTrack.h"

#include <cmath>

using platform::GpxTrack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const GpxTrack track = GpxTrack::fromFile(FuzzSupport::writeScratchFile("track.gpx", data, size));
    if (!track.isValid()) {
        FuzzSupport::require(!track.errorString().isEmpty(), "an invalid track says why");
        FuzzSupport::require(track.points().empty(), "an invalid track has no points");
        return 0;
    }
    FuzzSupport::require(!track.points().empty(), "a valid track has points");
    for (const GpxTrack::Point &point : track.points()) {
        FuzzSupport::require(point.coordinate.isValid(), "a point is a real position");
        FuzzSupport::require(!point.time || point.time->isValid(), "a point's time is valid");
        if (point.horizontalAccuracy)
            FuzzSupport::require(std::isfinite(*point.horizontalAccuracy) && *point.horizontalAccuracy >= 0,
                                 "an accuracy is finite and not negative");
    }
    return 0;
}
