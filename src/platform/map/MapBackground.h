#pragma once

#include "platform/map/MapCamera.h"
#include "platform/map/MapType.h"

#include <QString>

class QPainter;

namespace platform {

// Paints what lies under everything else on the map. This one draws a plain land colour and a light grid
// fixed to the ground, so panning and zooming are visible; a tile-backed background replaces it by
// overriding paint().
class MapBackground
{
public:
    virtual ~MapBackground() = default;
    virtual void paint(QPainter &painter, const MapCamera &camera, MapType type) const;
    // The credit owed for what paint() draws under this camera, written over the map; empty for none.
    virtual QString attribution(const MapCamera &) const { return {}; }
};

} // namespace platform
