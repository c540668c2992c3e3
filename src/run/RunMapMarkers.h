#pragma once

#include "platform/map/MapViewObserver.h"
#include "run/ViewControllerModel.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class MapAnnotation;
class MapPolyline;
class MapView;
} // namespace platform

// The run's markers on the map and how they look: the eight items of a set, the treasure, the line from the
// treasure to the runner with the distance written on a dark pill at its middle, a route's next two flags
// with their lines. It is the map's observer while the run screen is shown and brings the map in line with
// what the run screen's model says lies where; a marker is known by its object, never by its title.
class RunMapMarkers : public platform::MapViewObserver
{
public:
    // The flag of a route point as the next one and as the one after it: image name and the number written
    // on it (empty: none).
    struct PointImages
    {
        QString next;
        QString nextText;
        QString afterNext;
        QString afterNextText;

        friend bool operator==(const PointImages &, const PointImages &) = default;
    };
    // The flags of every point of a route of `count` points: the start, numbered flags, the end.
    static QList<PointImages> pointImages(int count);

    explicit RunMapMarkers(platform::MapView *map);

    void showItems(const QList<ViewControllerModel::MapItem> &items);
    void showTreasure(const std::optional<platform::Coordinate> &at);
    void showTreasureLine(const std::optional<ViewControllerModel::TreasureLine> &line);
    // The next point and the one after it with their flags, the lines runner → next → after-next, and the
    // distance to the next point. A flag is made anew when it is not on the map (every marker may have been
    // taken off) or stands for another point than before; otherwise it moves.
    void showRoute(const std::optional<ViewControllerModel::Route> &route);

    // The markers on the map now, for tests: items by index, the treasure, the distance label.
    QList<int> shownItems() const;
    const platform::MapAnnotation *treasure() const { return m_treasure.get(); }
    const platform::MapAnnotation *distanceLabel() const { return m_distanceLabel.get(); }
    const platform::MapPolyline *treasureLine() const { return m_line.get(); }
    const platform::MapAnnotation *nextPoint() const { return m_nextPoint.marker.get(); }
    const platform::MapAnnotation *afterNextPoint() const { return m_afterNextPoint.marker.get(); }

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *map, platform::MapAnnotation *annotation) override;
    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *map,
                                                             const platform::MapOverlay &overlay) override;

private:
    // A route point's flag and the number of the point it was made for.
    struct RouteFlag
    {
        std::shared_ptr<platform::MapAnnotation> marker;
        int number = 0;
    };

    bool isShown(const platform::MapAnnotation *annotation) const;
    void removeLine();
    void removeRouteLines();
    void removeFlags();
    bool flagsShown(const ViewControllerModel::Route &route) const;
    void showDistance(platform::Coordinate from, platform::Coordinate to, int metres);
    void placeFlag(RouteFlag &flag, platform::Coordinate at, int number, const QString &image,
                   const QString &text);

    platform::MapView *m_map;
    std::vector<std::shared_ptr<platform::MapAnnotation>> m_items;
    std::shared_ptr<platform::MapAnnotation> m_treasure;
    std::shared_ptr<platform::MapAnnotation> m_distanceLabel;
    QPixmap m_distanceImage;
    std::optional<int> m_distanceMetres; // what m_distanceImage shows
    std::shared_ptr<platform::MapPolyline> m_line;
    QList<ViewControllerModel::MapItem> m_shownItems;
    std::optional<ViewControllerModel::TreasureLine> m_shownLine;
    std::optional<ViewControllerModel::Route> m_shownRoute;
    QList<PointImages> m_pointImages;
    RouteFlag m_nextPoint;
    RouteFlag m_afterNextPoint;
    std::vector<std::shared_ptr<platform::MapPolyline>> m_routeLines;
};
