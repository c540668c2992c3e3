#pragma once

#include "games/RouteDrawing.h"
#include "platform/map/MapAnnotationView.h"
#include "platform/map/MapOverlayStyle.h"

#include <QHash>
#include <QPixmap>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class MapAnnotation;
class MapCircle;
class MapOverlay;
class MapPolyline;
class MapView;
} // namespace platform

// How the route editor's map shows a RouteDrawing: a numbered flag per place ("next_flag.png" while editing,
// "flag.png" on display) whose annotation carries the place's index as its tag, the route's line in blue with
// arrows along it, and the rings as thin red circles. Each numbered flag is drawn once per number and mode
// and kept as long as this object, so a redraw only draws the numbers not seen before. The map's observer
// hands its view and style questions on to viewForAnnotation and styleForOverlay.
class RouteMapViews
{
public:
    static constexpr double lineWidth = 15;
    static constexpr double ringWidth = 1.5;

    explicit RouteMapViews(platform::MapView *map);
    ~RouteMapViews();

    // Takes everything off the map and puts the drawing on it.
    void show(const RouteDrawing &drawing);
    const RouteDrawing &shown() const { return m_drawing; }

    // The flag with `number` written on it, for that mode.
    QPixmap flag(int number, RouteDrawing::Mode mode);
    // The stroke texture of the line: "texture_arrow.png" turned round, so its arrows point along the route.
    const QPixmap &lineTexture() const { return m_lineTexture; }

    std::unique_ptr<platform::MapAnnotationView> viewForAnnotation(platform::MapAnnotation *annotation);
    std::optional<platform::MapOverlayStyle> styleForOverlay(const platform::MapOverlay &overlay) const;

private:
    platform::MapView *m_map;
    RouteDrawing m_drawing;
    std::shared_ptr<platform::MapPolyline> m_line;
    std::vector<std::shared_ptr<platform::MapCircle>> m_rings;
    QPixmap m_lineTexture;
    QHash<int, QPixmap> m_editingFlags;
    QHash<int, QPixmap> m_displayFlags;
};
