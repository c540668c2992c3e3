#include "platform/map/MapPolyline.h"

#include "platform/map/MapGeometry.h"
#include "platform/map/ViewRunBuilder.h"

#include <QLineF>
#include <QPainter>
#include <cmath>

namespace platform {

namespace {

constexpr qsizetype kStrokeChunk = 8;
// Up to this width a square end is the round one within a few tenths of a pixel, and the painter strokes a
// straight leg with square ends several times faster than with round ones.
constexpr double kSquareEndWidth = 3;

} // namespace

MapPolyline::MapPolyline(std::vector<Coordinate> coordinates) : m_coordinates(std::move(coordinates))
{
    m_points.reserve(m_coordinates.size());
    QPolygonF outline;
    outline.reserve(m_coordinates.size());
    for (const Coordinate &coordinate : m_coordinates) {
        m_points.push_back(MapGeometry::mapPointForCoordinate(coordinate));
        outline << m_points.back().toPointF();
    }
    m_bounds = outline.boundingRect();
}

QRectF MapPolyline::boundingMapRect() const
{
    return m_bounds;
}

const std::vector<QPolygonF> &MapPolyline::viewRuns(const MapCamera &camera, double margin,
                                                    bool cutAtEdge) const
{
    if (m_runCache && m_runCache->camera == camera && m_runCache->margin == margin &&
        m_runCache->cutAtEdge == cutAtEdge)
        return m_runCache->runs;

    const QTransform transform = camera.mapToView();
    const QRectF clip = QRectF(QPointF(0, 0), camera.viewSize).adjusted(-margin, -margin, margin, margin);
    ViewRunBuilder builder(clip, cutAtEdge);
    for (const MapPoint &point : m_points)
        builder.addPoint(transform.map(point.toPointF()));
    m_runCache = RunCache{camera, margin, cutAtEdge, builder.takeRuns()};
    return m_runCache->runs;
}

void MapPolyline::paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const
{
    if (m_points.size() < 2)
        return;
    const bool textured = !style.strokeTexture.isNull() && style.lineWidth > 0;
    const std::vector<QPolygonF> &runs = viewRuns(camera, style.lineWidth + 2, !textured);
    // The plain stroke also fills the corners between the textured legs.
    if (style.lineWidth > 0 && style.strokeColor.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        // A thin opaque line goes leg by leg with square ends, which overlap where legs meet and fill the
        // corner as a round join would; a see-through one would show the overlaps darker.
        if (style.lineWidth <= kSquareEndWidth && style.strokeColor.alpha() == 255) {
            painter.setPen(QPen(style.strokeColor, style.lineWidth, Qt::SolidLine, Qt::SquareCap));
            std::vector<QLineF> legs;
            for (const QPolygonF &run : runs) {
                legs.clear();
                for (qsizetype i = 1; i < run.size(); ++i)
                    legs.emplace_back(run[i - 1], run[i]);
                painter.drawLines(legs.data(), int(legs.size()));
            }
        } else {
            painter.setPen(
                QPen(style.strokeColor, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // In short chunks: one stroke of a lapping track is a single polygon with thousands of crossing
            // edges, which the rasteriser handles far more slowly than many small ones.
            for (const QPolygonF &run : runs) {
                for (qsizetype start = 0; start + 1 < run.size(); start += kStrokeChunk - 1)
                    painter.drawPolyline(run.constData() + start, std::min(kStrokeChunk, run.size() - start));
            }
        }
    }
    if (textured)
        paintTexture(painter, runs, style.strokeTexture, style.lineWidth);
}

void MapPolyline::paintTexture(QPainter &painter, const std::vector<QPolygonF> &runs, const QPixmap &texture,
                               double lineWidth)
{
    // One tile is as tall as the line is wide; the tiles carry on from leg to leg along the whole line.
    const QSizeF textureSize = texture.deviceIndependentSize();
    const double tileLength = textureSize.width() * lineWidth / textureSize.height();
    const double ratio = painter.device()->devicePixelRatioF();
    QPixmap tile = texture.scaled(QSize(qRound(tileLength * ratio), qRound(lineWidth * ratio)),
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    tile.setDevicePixelRatio(ratio);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform base = painter.transform();
    for (const QPolygonF &run : runs) {
        double along = 0;
        for (qsizetype i = 1; i < run.size(); ++i) {
            const QLineF leg(run[i - 1], run[i]);
            QTransform legTransform = base;
            legTransform.translate(leg.p1().x(), leg.p1().y());
            legTransform.rotate(-leg.angle());
            painter.setTransform(legTransform);
            painter.drawTiledPixmap(QRectF(0, -lineWidth / 2, leg.length(), lineWidth), tile,
                                    QPointF(std::fmod(along, tileLength), 0));
            along += leg.length();
        }
    }
    painter.restore();
}

} // namespace platform
