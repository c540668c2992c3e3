/*
 * Implements platform::MapViewObserver for tests. Each notification appends an Event tagged by
 * Kind to events. View requests go through makeView and are also logged in viewRequests, while
 * style requests go only through makeStyle. Afterwards a test reads the log directly, or filters
 * it with eventsOf and dragStates.
 */
#pragma once
// A map observer for tests: records every callback in order, and makes annotation views and overlay styles
// through functions a test sets (none set: the map's defaults).

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewObserver.h"

#include <functional>
#include <utility>
#include <vector>

class MapObserverRecorder : public platform::MapViewObserver
{
public:
    enum class Kind
    {
        Select,
        Deselect,
        CalloutTap,
        DragState,
        TapEmpty,
        TapLabelledPlace,
        RegionChange,
        TrackingMode
    };

    // A single log entry. Fields that do not apply to its Kind keep their defaults: null
    // annotation, zero coordinate, None states, false, None mode.
    struct Event
    {
        Kind kind;
        // The recorder does not own this; tests compare it with their own shared_ptr's get()
        // rather than dereference it.
        platform::MapAnnotation *annotation = nullptr;
        platform::Coordinate coordinate = {};
        // newState and oldState are filled only for DragState events.
        platform::MapDragState newState = platform::MapDragState::None;
        platform::MapDragState oldState = platform::MapDragState::None;
        // animated is filled only for RegionChange events.
        bool animated = false;
        // trackingMode is filled only for TrackingMode events.
        platform::MapTrackingMode trackingMode = platform::MapTrackingMode::None;
    };

    // Returning nullptr from it has the same effect as leaving it unset; the screenshot test uses
    // this for its default pin.
    std::function<std::unique_ptr<platform::MapAnnotationView>(platform::MapView *,
                                                               platform::MapAnnotation *)>
        makeView;
    std::function<std::optional<platform::MapOverlayStyle>(const platform::MapOverlay &)> makeStyle;
    // Runs after a drag state was recorded, e.g. to redraw the map the way a screen does.
    std::function<void(platform::MapView *, platform::MapDragState)> onDragState;

    // The log is append-only and never cleared, so counts cover everything since the recorder was
    // made.
    std::vector<Event> events;
    // One entry per call, so a test can prove the map asked for a view only once however many
    // frames it painted.
    std::vector<platform::MapAnnotation *> viewRequests;

    // Returns copies of the matching events in their original order.
    std::vector<Event> eventsOf(Kind kind) const
    {
        std::vector<Event> found;
        for (const Event &event : events)
            if (event.kind == kind)
                found.push_back(event);
        return found;
    }

    // Pairs are (new, old), matching the order of the callback's arguments.
    std::vector<std::pair<platform::MapDragState, platform::MapDragState>> dragStates() const
    {
        std::vector<std::pair<platform::MapDragState, platform::MapDragState>> states;
        for (const Event &event : eventsOf(Kind::DragState))
            states.emplace_back(event.newState, event.oldState);
        return states;
    }

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *map, platform::MapAnnotation *annotation) override
    {
        viewRequests.push_back(annotation);
        // The map argument is passed through so makeView can call dequeueReusableAnnotationView on
        // it.
        return makeView ? makeView(map, annotation) : nullptr;
    }

    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *,
                                                             const platform::MapOverlay &overlay) override
    {
        // The overlay is passed on, so makeStyle can pick a style by the overlay's identity.
        return makeStyle ? makeStyle(overlay) : std::nullopt;
    }

    void didSelectAnnotationView(platform::MapView *, platform::MapAnnotationView *view) override
    {
        // The annotation is read from the view at the moment of the call.
        events.push_back({Kind::Select, view->annotation()});
    }

    void didDeselectAnnotationView(platform::MapView *, platform::MapAnnotationView *view) override
    {
        events.push_back({Kind::Deselect, view->annotation()});
    }

    void calloutTapped(platform::MapView *, platform::MapAnnotationView *view) override
    {
        events.push_back({Kind::CalloutTap, view->annotation()});
    }

    void annotationDragStateChanged(platform::MapView *map, platform::MapAnnotationView *view,
                                    platform::MapDragState newState, platform::MapDragState oldState) override
    {
        // The annotation's coordinate is taken at the moment of the call. A test can therefore
        // check where the annotation stood at each state, for example already moved at Ending.
        events.push_back(
            {Kind::DragState, view->annotation(), view->annotation()->coordinate(), newState, oldState});
        // The hook runs after the event is logged, so an observer that removes every annotation
        // still leaves this state in the log.
        if (onDragState)
            onDragState(map, newState);
    }

    void didTapEmptyPoint(platform::MapView *, platform::Coordinate coordinate) override
    {
        // Tap events carry no annotation, only the ground coordinate under the tap.
        events.push_back({Kind::TapEmpty, nullptr, coordinate});
    }

    // The place's label text is dropped; only the coordinate is kept.
    void didTapLabelledPlace(platform::MapView *, const QString &, platform::Coordinate coordinate) override
    {
        events.push_back({Kind::TapLabelledPlace, nullptr, coordinate});
    }

    void regionDidChange(platform::MapView *, bool animated) override
    {
        // Only kind is given; the remaining fields keep their defaults until set below.
        Event event{Kind::RegionChange};
        event.animated = animated;
        events.push_back(event);
    }

    void trackingModeChanged(platform::MapView *, platform::MapTrackingMode mode) override
    {
        Event event{Kind::TrackingMode};
        event.trackingMode = mode;
        events.push_back(event);
    }
};
