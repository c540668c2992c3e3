#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapAnnotationView.h"
#include "platform/map/MapOverlayStyle.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform {

class MapAnnotation;
class MapOverlay;
class MapView;
enum class MapTrackingMode;

// What the owner of a map hears from it. Every method has an empty default, so an owner overrides only
// what it needs. The map may be changed from inside any callback (annotations removed and added again,
// the camera moved); a view handed to a callback is valid only until the callback returns.
class MapViewObserver
{
public:
    virtual ~MapViewObserver() = default;

    // The view for an annotation, asked once when the annotation is first shown; null gives a red pin with
    // a callout. Reuse views through MapView::dequeueReusableAnnotationView.
    virtual std::unique_ptr<MapAnnotationView> viewForAnnotation(MapView *, MapAnnotation *)
    {
        return nullptr;
    }
    // The style of an overlay, asked once when it is first drawn; none gives the default style.
    virtual std::optional<MapOverlayStyle> styleForOverlay(MapView *, const MapOverlay &)
    {
        return std::nullopt;
    }

    virtual void didSelectAnnotationView(MapView *, MapAnnotationView *) {}
    virtual void didDeselectAnnotationView(MapView *, MapAnnotationView *) {}
    virtual void calloutTapped(MapView *, MapAnnotationView *) {}
    virtual void annotationDragStateChanged(MapView *, MapAnnotationView *, MapDragState /*newState*/,
                                            MapDragState /*oldState*/)
    {}

    // A tap on the map where there is no annotation, callout or labelled place.
    virtual void didTapEmptyPoint(MapView *, Coordinate) {}
    // A tap on a named place of the background (the plain background has none).
    virtual void didTapLabelledPlace(MapView *, const QString & /*name*/, Coordinate) {}

    // After the shown region changed: at once for direct changes, at the end of an animation or a gesture.
    virtual void regionDidChange(MapView *, bool /*animated*/) {}
    // The map left a tracking mode by itself (the user panned away).
    virtual void trackingModeChanged(MapView *, MapTrackingMode) {}
};

} // namespace platform
