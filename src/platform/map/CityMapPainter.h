#pragma once

#include "platform/map/CityMapStyle.h"
#include "platform/map/CityPackage.h"
#include "platform/map/MapCamera.h"
#include "platform/map/MapType.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform {

// Draws one city package under a camera: the land within the package's bounds, its water and green areas,
// the streets (all casings first, then the fills, minor classes under major ones) and the street names
// that fit along them. What a camera shows is worked out once and reused by every paint until the map
// moves, like a polyline's path, so markers animating over a still map cost no street work.
class CityMapPainter
{
public:
    explicit CityMapPainter(std::shared_ptr<const CityPackage> package);

    const std::shared_ptr<const CityPackage> &package() const { return m_package; }

    // Paints within the package's bounds only; the rest of the view is left as it was.
    void paint(QPainter &painter, const MapCamera &camera, MapType type) const;

    // The names paint() writes under this camera, in the order they are placed (major streets first).
    std::vector<QString> placedLabels(const MapCamera &camera) const;

private:
    struct Label
    {
        quint32 name = 0;
        QPointF centre;
        double angle = 0; // degrees clockwise, in (-90, 90]
    };
    struct Frame
    {
        MapCamera camera;
        MapType type = MapType::Standard;
        QPolygonF bounds; // the package's bounds in view pixels
        std::array<std::vector<QPolygonF>, kStreetClassCount> streets;
        std::vector<QPainterPath> water;
        std::vector<QPainterPath> green;
        std::vector<Label> labels;
    };
    // A name set once per text size: its width for the layout, and its picture with the halo.
    struct LabelText
    {
        double width = 0;
        double height = 0;
        QImage image;
    };

    // A named street's stretches in the frame: streets[class][firstRun, endRun).
    struct NamedRuns
    {
        quint32 name = 0;
        int streetClass = 0;
        size_t firstRun = 0;
        size_t endRun = 0;
    };

    const Frame &frame(const MapCamera &camera, MapType type) const;
    std::vector<NamedRuns> buildStreets(Frame &frame, const CityMapStyle &style) const;
    void buildAreas(Frame &frame) const;
    void placeLabels(Frame &frame, const std::vector<NamedRuns> &named) const;
    LabelText &labelText(quint32 name, int pixelSize) const;
    const QImage &labelImage(quint32 name, int pixelSize, qreal ratio) const;

    std::shared_ptr<const CityPackage> m_package;
    mutable std::optional<Frame> m_frame;
    mutable std::map<std::pair<quint32, int>, LabelText> m_labelTexts;
};

} // namespace platform
