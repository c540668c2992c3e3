#include "platform/map/MapPolyline.h"

#include "platform/map/MapGeometry.h"

#include <QLineF>
#include <QPainter>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// How far, in view pixels, the drawn line may stray from the true one: below what a reader can see.
constexpr double kSimplifyTolerance = 0.5;
constexpr qsizetype kStrokeChunk = 8;

double distanceToChord(QPointF point, QPointF from, QPointF to)
{
    const QPointF chord = to - from;
    const double length = std::hypot(chord.x(), chord.y());
    if (length == 0)
        return std::hypot(point.x() - from.x(), point.y() - from.y());
    return std::abs(chord.x() * (from.y() - point.y()) - chord.y() * (from.x() - point.x())) / length;
}

// The part of the segment from `from` to `to` inside `clip` (Liang-Barsky), or nothing.
std::optional<QLineF> clippedLeg(QPointF from, QPointF to, const QRectF &clip)
{
    const QPointF delta = to - from;
    double enter = 0;
    double leave = 1;
    const auto within = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double ratio = room / towards;
        if (towards < 0)
            enter = std::max(enter, ratio);
        else
            leave = std::min(leave, ratio);
        return enter <= leave;
    };
    if (!within(-delta.x(), from.x() - clip.left()) || !within(delta.x(), clip.right() - from.x()) ||
        !within(-delta.y(), from.y() - clip.top()) || !within(delta.y(), clip.bottom() - from.y()))
        return std::nullopt;
    return QLineF(from + delta * enter, from + delta * leave);
}

// Douglas-Peucker: keeps the points the shape needs at this scale. A long track laps over itself in a few
// hundred pixels; stroking every fix would cost far more than the screen can show.
QPolygonF simplified(const QPolygonF &run)
{
    if (run.size() < 3)
        return run;
    std::vector<char> keep(run.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, run.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0;
        qsizetype index = 0;
        for (qsizetype i = first + 1; i < last; ++i) {
            const double distance = distanceToChord(run[i], run[first], run[last]);
            if (distance > farthest) {
                farthest = distance;
                index = i;
            }
        }
        if (farthest > kSimplifyTolerance) {
            keep[index] = 1;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }
    QPolygonF result;
    for (qsizetype i = 0; i < run.size(); ++i)
        if (keep[i])
            result << run[i];
    return result;
}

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

    m_runCache = RunCache{camera, margin, cutAtEdge, {}};
    std::vector<QPolygonF> &runs = m_runCache->runs;
    const QTransform transform = camera.mapToView();
    const QRectF clip = QRectF(QPointF(0, 0), camera.viewSize).adjusted(-margin, -margin, margin, margin);

    QPolygonF run;
    QPointF previous;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const QPointF point = transform.map(m_points[i].toPointF());
        // Widened so that a level or upright leg still has an area to test.
        const bool nearView =
            i > 0 && QRectF(previous, point).normalized().adjusted(-1, -1, 1, 1).intersects(clip);
        const std::optional<QLineF> leg = !nearView   ? std::nullopt
                                          : cutAtEdge ? clippedLeg(previous, point, clip)
                                                      : std::optional<QLineF>(QLineF(previous, point));
        if (leg) {
            // A leg that comes back into the view after leaving it starts a stretch of its own.
            if (!run.isEmpty() && run.last() != leg->p1()) {
                runs.push_back(simplified(run));
                run = QPolygonF();
            }
            if (run.isEmpty())
                run << leg->p1();
            run << leg->p2();
        } else if (!run.isEmpty()) {
            runs.push_back(simplified(run));
            run = QPolygonF();
        }
        previous = point;
    }
    if (!run.isEmpty())
        runs.push_back(simplified(run));
    return runs;
}

void MapPolyline::paint(QPainter &painter, const MapCamera &camera, const MapOverlayStyle &style) const
{
    if (m_points.size() < 2)
        return;
    const bool textured = !style.strokeTexture.isNull() && style.lineWidth > 0;
    const std::vector<QPolygonF> &runs = viewRuns(camera, style.lineWidth + 2, !textured);
    // The plain stroke also fills the corners between the textured legs.
    if (style.lineWidth > 0 && style.strokeColor.alpha() > 0) {
        painter.setPen(QPen(style.strokeColor, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // In short chunks: one stroke of a lapping track is a single polygon with thousands of crossing
        // edges, which the rasteriser handles far more slowly than many small ones.
        for (const QPolygonF &run : runs) {
            for (qsizetype start = 0; start + 1 < run.size(); start += kStrokeChunk - 1)
                painter.drawPolyline(run.constData() + start, std::min(kStrokeChunk, run.size() - start));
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
