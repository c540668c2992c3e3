#pragma once

#include "platform/map/MapCamera.h"
#include "platform/map/MapOverlayStyle.h"

#include <QRectF>

class QPainter;

namespace platform {

// A shape laid on the ground under the annotations. Overlays are immutable: to change one, remove it and
// add a new one. Held by std::shared_ptr, like annotations.
class MapOverlay
{
public:
    virtual ~MapOverlay() = default;

    // The map points the shape covers, for skipping shapes that are out of view.
    virtual QRectF boundingMapRect() const = 0;
    virtual void paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const = 0;
};

} // namespace platform
