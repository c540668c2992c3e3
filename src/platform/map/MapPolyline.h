#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapOverlay.h"
#include "platform/map/MapPoint.h"

#include <QPixmap>
#include <QPolygonF>
#include <optional>
#include <vector>

namespace platform {

// A line through a list of coordinates. Its on-screen form is built once per camera and reused by every
// paint until the map moves, so a long track costs little while markers animate over it.
class MapPolyline : public MapOverlay
{
public:
    explicit MapPolyline(std::vector<Coordinate> coordinates);

    const std::vector<Coordinate> &coordinates() const { return m_coordinates; }
    const std::vector<MapPoint> &points() const { return m_points; }

    QRectF boundingMapRect() const override;
    void paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const override;

private:
    // The visible stretches of the line in view pixels, simplified to what shows at this scale. With
    // `cutAtEdge` a leg reaching out of the view ends at the view's edge widened by `margin`: stroking
    // thousands of pixels of line nobody sees costs more than the rest of a frame. A textured line keeps
    // its whole legs, so its tiles stay where they are along it.
    const std::vector<QPolygonF> &viewRuns(const MapCamera &camera, double margin, bool cutAtEdge) const;
    static void paintTexture(QPainter &painter, const std::vector<QPolygonF> &runs, const QPixmap &texture,
                             double lineWidth);

    std::vector<Coordinate> m_coordinates;
    std::vector<MapPoint> m_points;
    QRectF m_bounds;

    struct RunCache
    {
        MapCamera camera;
        double margin = 0;
        bool cutAtEdge = false;
        std::vector<QPolygonF> runs;
    };
    mutable std::optional<RunCache> m_runCache;
};

} // namespace platform
