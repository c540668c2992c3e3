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
// for two paints in a row, the land, areas and streets are drawn into square tiles of kTileSize px on a grid
// fixed to the view of that paint, and paints that only pan the map copy from the tiles, drawing only those
// the view newly reaches (one row or column of them every kTileSize px of panning) instead of the whole
// picture again. A tile is drawn from the same streets as the whole view would be, with their casings and
// ends reaching past its edges, so tiles meet without seams; names are placed and drawn over them every
// paint, as without tiles, and are never cut at a tile's edge. The tiles are placed on whole device pixels
// (at most half a pixel from where the streets would be stroked). Memory: the tiles over the view and one
// ring more around it, at the device's pixel ratio, 4 bytes a pixel: 3.5 MB at most for a 375 × 667 view
// at ratio 1, 32 MB at ratio 3; releasePicture() frees them.
class CityMapPainter
{
public:
    static constexpr int kTileSize = 128;

    explicit CityMapPainter(std::shared_ptr<const CityPackage> package);

    const std::shared_ptr<const CityPackage> &package() const { return m_package; }

    // Paints within the package's bounds only; the rest of the view is left as it was.
    void paint(QPainter &painter, const MapCamera &camera, MapType type) const;
    // Drops the cached tiles, e.g. while the package is out of view.
    void releasePicture() const;
    bool holdsPicture() const { return !m_tiles.empty(); }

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
        // Of dashed classes only: how far along its way each of streets[class] starts, in view pixels, so
        // the dashes keep their places on the ground wherever the view cuts a way.
        std::array<std::vector<double>, kStreetClassCount> runStarts;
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
    // A tile's place on the grid: columns and rows of the grid's view, (0, 0) at its top left.
    using TileIndex = std::pair<int, int>;
    // Tiles in the columns [left, right] and rows [top, bottom] of the grid.
    struct TileSpan
    {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
    };

    const Frame &frame(const MapCamera &camera, MapType type) const;
    Frame buildFrame(const MapCamera &camera, MapType type, bool labelled) const;
    // Draws the land, areas and streets from the tiles, drawing those missing first when the camera has held
    // still but for its centre; false when the tiles cannot serve this paint.
    bool paintFromTiles(QPainter &painter, const MapCamera &camera, MapType type) const;
    // Draws the tiles of `span` in one go: the streets are gathered once for all of them.
    void renderTiles(const TileSpan &span, QPainter::RenderHints hints) const;
    // The spans of tiles missing from `wanted`: runs along each row, runs of one width in successive rows
    // merged, so a row or a column panned into view is one span.
    std::vector<TileSpan> missingTiles(const TileSpan &wanted) const;
    int tileDevicePixels() const;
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
    // The grid's key and view (its camera when the tiles were started), and its tiles.
    mutable std::optional<PictureKey> m_gridKey;
    mutable MapCamera m_gridCamera;
    mutable std::map<TileIndex, QImage> m_tiles;
    mutable std::optional<PictureKey> m_lastKey; // of the last paint
    mutable std::map<std::pair<quint32, int>, LabelText> m_labelTexts;
};

} // namespace platform
