#pragma once

#include "platform/map/Coordinate.h"

#include <QList>
#include <QString>

// What the route editor's map shows, as its model describes it: a marker per place of the route, carrying
// the place's index, the line through the places, and while the route is edited the rings round its last
// place between which the next place must lie.
struct RouteDrawing
{
    enum class Mode
    {
        // Places are added, moved and deleted; flags "next_flag.png", a callout to delete each.
        Editing,
        // The route as the server holds it; flags "flag.png", nothing to tap.
        Display,
    };
    struct Marker
    {
        int index = 0;
        platform::Coordinate coordinate;
        // The callout's title: the delete control while editing, the place's number on display.
        QString title;
        // Only the last place moves, and only while editing.
        bool draggable = false;

        friend bool operator==(const Marker &, const Marker &) = default;
    };
    struct Ring
    {
        platform::Coordinate centre;
        double radiusMetres = 0;

        friend bool operator==(const Ring &, const Ring &) = default;
    };

    Mode mode = Mode::Editing;
    QList<Marker> markers;
    // Empty for fewer than two places.
    QList<platform::Coordinate> line;
    QList<Ring> rings;

    friend bool operator==(const RouteDrawing &, const RouteDrawing &) = default;
};
