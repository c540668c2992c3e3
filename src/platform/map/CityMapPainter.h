#pragma once

#include "platform/map/CityMapStyle.h"
#include "platform/map/CityPackage.h"
#include "platform/map/MapCamera.h"
#include "platform/map/MapType.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Draws one city package under a camera: the land within the package's bounds, its water and green areas,
// the streets (all casings first, then the fills, minor classes under major ones) and the street names
// that fit along them. What a camera shows is worked out once and reused by every paint until the map
// moves, like a polyline's path, so markers animating over a still map cost no street work.
//
// Stroking the streets is most of a frame's cost, so once the zoom, heading, look and view size have held
// for two paints in a row, the land, areas and streets are drawn once into a picture reaching kPictureMargin
// px beyond each edge of the view, and paints that only pan the map copy from it until the view leaves it.
// The picture is placed on whole device pixels (at most half a pixel from where the streets would be
// stroked); names are placed and drawn every paint, as without it. Memory: one picture per painter, (view +
// 2 · kPictureMargin)² at the device's pixel ratio, 4 bytes a pixel: 2.3 MB for a 375 × 667 view at ratio 1,
// 21 MB at ratio 3; releasePicture() frees it.
class CityMapPainter
{
public:
    static constexpr int kPictureMargin = 128;

    explicit CityMapPainter(std::shared_ptr<const CityPackage> package);

    const std::shared_ptr<const CityPackage> &package() const { return m_package; }

    // Paints within the package's bounds only; the rest of the view is left as it was.
    void paint(QPainter &painter, const MapCamera &camera, MapType type) const;
    // Drops the cached picture, e.g. while the package is out of view.
    void releasePicture() const;
    bool holdsPicture() const { return m_picture.has_value(); }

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

    // What must stay the same between two paints for one picture to serve both.
    struct PictureKey
    {
        double zoomLevel = 0;
        double rotation = 0;
        QSizeF viewSize;
        MapType type = MapType::Standard;
        qreal ratio = 1;
        friend bool operator==(const PictureKey &, const PictureKey &) = default;
    };
    // The land, areas and streets of a view grown by the margin on every side, around `centre`.
    struct Picture
    {
        PictureKey key;
        MapPoint centre;
        QImage image;
    };

    const Frame &frame(const MapCamera &camera, MapType type) const;
    Frame buildFrame(const MapCamera &camera, MapType type, bool labelled) const;
    // Draws the land, areas and streets from the picture, drawing it first when the camera has held still
    // but for its centre; false when the picture cannot serve this paint.
    bool paintFromPicture(QPainter &painter, const MapCamera &camera, MapType type) const;
    void renderPicture(const PictureKey &key, const MapCamera &camera, QPainter::RenderHints hints) const;
    void clipToBounds(QPainter &painter, const Frame &frame) const;
    void paintGround(QPainter &painter, const Frame &frame) const;
    void paintLabels(QPainter &painter, const Frame &frame) const;
    std::vector<NamedRuns> buildStreets(Frame &frame, const CityMapStyle &style) const;
    void buildAreas(Frame &frame) const;
    void placeLabels(Frame &frame, const std::vector<NamedRuns> &named) const;
    LabelText &labelText(quint32 name, int pixelSize) const;
    const QImage &labelImage(quint32 name, int pixelSize, qreal ratio) const;

    std::shared_ptr<const CityPackage> m_package;
    mutable std::optional<Frame> m_frame;
    mutable std::optional<Picture> m_picture;
    mutable std::optional<PictureKey> m_lastKey; // of the last paint
    mutable std::map<std::pair<quint32, int>, LabelText> m_labelTexts;
};

} // namespace platform
