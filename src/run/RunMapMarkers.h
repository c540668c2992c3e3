#pragma once

#include "platform/map/MapViewObserver.h"
#include "run/RunScreenModel.h"

#include <QList>
#include <QPixmap>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class MapAnnotation;
class MapPolyline;
class MapView;
} // namespace platform

// The run's markers on the map and how they look: the eight items of a set, the treasure, the line from the
// treasure to the runner with the distance written at its middle. It is the map's observer while the run
// screen is shown and brings the map in line with what the run screen's model says lies where; a marker is
// known by its object, never by its title.
class RunMapMarkers : public platform::MapViewObserver
{
public:
    explicit RunMapMarkers(platform::MapView *map);

    void showItems(const QList<RunScreenModel::MapItem> &items);
    void showTreasure(const std::optional<platform::Coordinate> &at);
    void showTreasureLine(const std::optional<RunScreenModel::TreasureLine> &line);

    // The markers on the map now, for tests: items by index, the treasure, the distance label.
    QList<int> shownItems() const;
    const platform::MapAnnotation *treasure() const { return m_treasure.get(); }
    const platform::MapAnnotation *distanceLabel() const { return m_distanceLabel.get(); }
    const platform::MapPolyline *treasureLine() const { return m_line.get(); }

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *map, platform::MapAnnotation *annotation) override;
    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *map,
                                                             const platform::MapOverlay &overlay) override;

private:
    bool isShown(const platform::MapAnnotation *annotation) const;
    void removeLine();

    platform::MapView *m_map;
    std::vector<std::shared_ptr<platform::MapAnnotation>> m_items;
    std::shared_ptr<platform::MapAnnotation> m_treasure;
    std::shared_ptr<platform::MapAnnotation> m_distanceLabel;
    QPixmap m_distanceImage;
    std::shared_ptr<platform::MapPolyline> m_line;
    QList<RunScreenModel::MapItem> m_shownItems;
    std::optional<RunScreenModel::TreasureLine> m_shownLine;
};
