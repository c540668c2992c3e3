#include "platform/map/CityMapPainter.h"

#include "platform/map/OutlinedText.h"
#include "platform/map/ViewRunBuilder.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {

namespace {

// Names of the major streets from this zoom, of every street from the next.
constexpr double kMajorLabelZoom = 17;
constexpr double kAllLabelZoom = 18;
constexpr StreetClass kMajorLabelClass = StreetClass::Tertiary;
// A name needs a straight leg this much longer than itself.
constexpr double kLabelLegSlack = 8;
// The same name is written again only this far from where it already stands.
constexpr double kSameNameSpacing = 200;
constexpr double kLabelHalo = 3;
constexpr double kLabelMargin = 3;

const CityMapStyle &styleFor(MapType type)
{
    static const CityMapStyle standard = CityMapStyle::standard();
    static const CityMapStyle satellite = CityMapStyle::satellite();
    return type == MapType::Satellite ? satellite : standard;
}

QFont labelFont(int pixelSize)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    return font;
}

int labelPixelSize(double zoomLevel)
{
    return zoomLevel >= kAllLabelZoom ? 12 : 11;
}

// The text's box turned about its centre, for telling overlapping labels apart.
QPolygonF labelOutline(QPointF centre, double angle, double width, double height)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(angle);
    return transform.map(QPolygonF(QRectF(-width / 2, -height / 2, width, height)));
}

// Unlike QRectF::intersects, true for a box of no width or height: a street running due north has one.
bool overlaps(const QRectF &box, const QRectF &other)
{
    return box.left() <= other.right() && other.left() <= box.right() && box.top() <= other.bottom() &&
           other.top() <= box.bottom();
}

// The part of a ring inside `clip` (Sutherland-Hodgman). Filling a large area's whole outline costs as
// much however little of it shows, which is most of a small tile's drawing when a park or the sea touches
// it; the part inside fills the same pixels. Where a concave ring leaves and re-enters, the pieces are
// joined along the clip's edges, which lie outside what is drawn.
QPolygonF clippedRing(const QPolygonF &ring, const QRectF &clip)
{
    if (clip.contains(ring.boundingRect()))
        return ring;
    QPolygonF result = ring;
    const auto cut = [&](auto inside, auto crossing) {
        if (result.isEmpty())
            return;
        const QPolygonF input = std::exchange(result, QPolygonF());
        QPointF previous = input.last();
        for (const QPointF &point : input) {
            if (inside(point) != inside(previous))
                result << crossing(previous, point);
            if (inside(point))
                result << point;
            previous = point;
        }
    };
    const auto atX = [](double x) {
        return [x](QPointF a, QPointF b) { return a + (b - a) * ((x - a.x()) / (b.x() - a.x())); };
    };
    const auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return a + (b - a) * ((y - a.y()) / (b.y() - a.y())); };
    };
    cut([&](QPointF p) { return p.x() >= clip.left(); }, atX(clip.left()));
    cut([&](QPointF p) { return p.x() <= clip.right(); }, atX(clip.right()));
    cut([&](QPointF p) { return p.y() >= clip.top(); }, atY(clip.top()));
    cut([&](QPointF p) { return p.y() <= clip.bottom(); }, atY(clip.bottom()));
    return result;
}

// Appends how far along `drawn` each of runs[firstRun...] starts; the runs are pieces of it, in its order.
void addRunStarts(std::vector<double> &starts, const QPolygonF &drawn, const std::vector<QPolygonF> &runs,
                  size_t firstRun)
{
    qsizetype leg = 0;
    double before = 0; // the length of the legs ahead of `leg`
    for (size_t r = firstRun; r < runs.size(); ++r) {
        const QPointF start = runs[r].first();
        // A run starts at a point of the line or where the clip cuts one of its legs.
        const auto onLeg = [&] {
            const QPointF along = drawn[leg + 1] - drawn[leg];
            const QPointF offset = start - drawn[leg];
            const double cross = along.x() * offset.y() - along.y() * offset.x();
            const double dot = along.x() * offset.x() + along.y() * offset.y();
            const double squared = along.x() * along.x() + along.y() * along.y();
            // A leg of no length holds only its own point.
            if (squared == 0)
                return offset.isNull();
            return std::abs(cross) <= 1e-6 * (squared + 1) && dot >= -1e-6 && dot <= squared + 1e-6;
        };
        while (leg + 2 < drawn.size() && !onLeg()) {
            before += QLineF(drawn[leg], drawn[leg + 1]).length();
            ++leg;
        }
        starts.push_back(before + QLineF(drawn[leg], start).length());
    }
}

} // namespace

CityMapPainter::CityMapPainter(std::shared_ptr<const CityPackage> package) : m_package(std::move(package)) {}

void CityMapPainter::paint(QPainter &painter, const MapCamera &camera, MapType type) const
{
    if (paintFromTiles(painter, camera, type)) {
        // Below the zoom of the first names there is nothing left to place, so no street work either.
        if (camera.zoomLevel < kMajorLabelZoom)
            return;
        const Frame &current = frame(camera, type);
        if (current.labels.empty())
            return;
        painter.save();
        clipToBounds(painter, current);
        paintLabels(painter, current);
        painter.restore();
        return;
    }
    const Frame &current = frame(camera, type);
    painter.save();
    clipToBounds(painter, current);
    paintGround(painter, current);
    paintLabels(painter, current);
    painter.restore();
}

void CityMapPainter::releasePicture() const
{
    m_tiles.clear();
    m_gridKey.reset();
    m_lastKey.reset();
}

int CityMapPainter::tileDevicePixels() const
{
    return std::max(1, int(std::lround(kTileSize * m_gridKey->ratio)));
}

bool CityMapPainter::paintFromTiles(QPainter &painter, const MapCamera &camera, MapType type) const
{
    const PictureKey key{camera.zoomLevel, camera.rotation, camera.viewSize, type,
                         painter.device()->devicePixelRatioF()};
    const bool steady = m_lastKey == key;
    m_lastKey = key;
    // Under a transform of the caller's own the tiles' pixels would not meet the device's.
    if (!painter.transform().isIdentity())
        return false;
    if (m_gridKey != key) {
        // A zoom or turn in progress changes the tiles every paint: drawing straight is cheaper then.
        if (!steady)
            return false;
        m_tiles.clear();
        m_gridKey = key;
        m_gridCamera = camera;
    }

    // Where the grid's view lies in this one, on whole device pixels so the copies stay copies: with zoom
    // and heading unchanged, the map has only moved by this much since the grid was laid.
    const QPointF middle(camera.viewSize.width() / 2, camera.viewSize.height() / 2);
    const QPointF shift = (camera.toView(m_gridCamera.centre) - middle) * key.ratio;
    const QPoint offset(int(std::lround(shift.x())), int(std::lround(shift.y())));
    const int tile = tileDevicePixels();
    const QSize device(int(std::ceil(camera.viewSize.width() * key.ratio)),
                       int(std::ceil(camera.viewSize.height() * key.ratio)));
    const auto tileBelow = [&](int pixel) { return int(std::floor(double(pixel) / tile)); };
    const TileSpan wanted{tileBelow(-offset.x()), tileBelow(-offset.y()),
                          tileBelow(device.width() - 1 - offset.x()),
                          tileBelow(device.height() - 1 - offset.y())};
    for (const TileSpan &span : missingTiles(wanted))
        renderTiles(span, painter.renderHints());

    for (int row = wanted.top; row <= wanted.bottom; ++row) {
        for (int column = wanted.left; column <= wanted.right; ++column) {
            const QPoint at = offset + QPoint(column, row) * tile;
            painter.drawImage(QPointF(at) / key.ratio, m_tiles.at({column, row}));
        }
    }
    // Tiles more than a ring beyond the view go: panning back a little finds them, panning on never will.
    std::erase_if(m_tiles, [&](const auto &entry) {
        const auto [column, row] = entry.first;
        return column < wanted.left - 1 || column > wanted.right + 1 || row < wanted.top - 1 ||
               row > wanted.bottom + 1;
    });
    return true;
}

std::vector<CityMapPainter::TileSpan> CityMapPainter::missingTiles(const TileSpan &wanted) const
{
    std::vector<TileSpan> spans;
    for (int row = wanted.top; row <= wanted.bottom; ++row) {
        for (int column = wanted.left; column <= wanted.right; ++column) {
            if (m_tiles.contains({column, row}))
                continue;
            const int left = column;
            while (column + 1 <= wanted.right && !m_tiles.contains({column + 1, row}))
                ++column;
            const auto above = std::find_if(spans.begin(), spans.end(), [&](const TileSpan &span) {
                return span.left == left && span.right == column && span.bottom == row - 1;
            });
            if (above != spans.end())
                above->bottom = row;
            else
                spans.push_back({left, row, column, row});
        }
    }
    return spans;
}

void CityMapPainter::renderTiles(const TileSpan &span, QPainter::RenderHints hints) const
{
    const PictureKey &key = *m_gridKey;
    const int tile = tileDevicePixels();
    const QSize size((span.right - span.left + 1) * tile, (span.bottom - span.top + 1) * tile);
    // The span as a view of its own: the grid's view moved to the span's top left and sized to it.
    const QPointF topLeft = QPointF(span.left * tile, span.top * tile) / key.ratio;
    MapCamera spanCamera = m_gridCamera;
    spanCamera.viewSize = QSizeF(size) / key.ratio;
    spanCamera.centre = m_gridCamera.toMap(
        topLeft + QPointF(spanCamera.viewSize.width() / 2, spanCamera.viewSize.height() / 2));
    const Frame ground = buildFrame(spanCamera, key.type, false);
    // With land under all of it a tile is opaque, and an opaque tile is copied without blending.
    const bool opaque = m_package->mapRect().contains(spanCamera.visibleMapRect());
    QImage image(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(hints);
    clipToBounds(painter, ground);
    paintGround(painter, ground);
    painter.end();
    for (int row = span.top; row <= span.bottom; ++row) {
        for (int column = span.left; column <= span.right; ++column) {
            QImage piece = image.copy((column - span.left) * tile, (row - span.top) * tile, tile, tile);
            piece.setDevicePixelRatio(key.ratio);
            m_tiles[{column, row}] = std::move(piece);
        }
    }
}

void CityMapPainter::clipToBounds(QPainter &painter, const Frame &frame) const
{
    if (frame.camera.rotation == 0) {
        painter.setClipRect(frame.bounds.boundingRect());
        return;
    }
    QPainterPath outline;
    outline.addPolygon(frame.bounds);
    painter.setClipPath(outline);
}

void CityMapPainter::paintGround(QPainter &painter, const Frame &frame) const
{
    const CityMapStyle &style = styleFor(frame.type);
    const double scale = CityMapStyle::widthScale(frame.camera.zoomLevel);
    painter.fillRect(frame.bounds.boundingRect(), style.land);

    painter.setPen(Qt::NoPen);
    painter.setBrush(style.green);
    for (const QPainterPath &area : frame.green)
        painter.drawPath(area);
    painter.setBrush(style.water);
    for (const QPainterPath &area : frame.water)
        painter.drawPath(area);

    // Every casing before any fill, so streets of one class join where they cross, and a major street
    // runs through the minor ones that meet it.
    painter.setBrush(Qt::NoBrush);
    for (int streetClass = 0; streetClass < kStreetClassCount; ++streetClass) {
        const CityMapStyle::Street &street = style.streets[streetClass];
        if (!street.casing.isValid() || frame.streets[streetClass].empty())
            continue;
        painter.setPen(QPen(street.casing, (street.width + CityMapStyle::kCasingExtra) * scale, Qt::SolidLine,
                            Qt::SquareCap, Qt::BevelJoin));
        for (const QPolygonF &run : frame.streets[streetClass])
            painter.drawPolyline(run);
    }
    for (int streetClass = 0; streetClass < kStreetClassCount; ++streetClass) {
        const CityMapStyle::Street &street = style.streets[streetClass];
        if (frame.streets[streetClass].empty())
            continue;
        QPen pen(street.fill, street.width * scale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        if (!street.dashed) {
            painter.setPen(pen);
            for (const QPolygonF &run : frame.streets[streetClass])
                painter.drawPolyline(run);
            continue;
        }
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({3, 2});
        const std::vector<QPolygonF> &runs = frame.streets[streetClass];
        for (size_t r = 0; r < runs.size(); ++r) {
            // The offset is in pen widths, as the pattern is.
            pen.setDashOffset(frame.runStarts[streetClass][r] / pen.widthF());
            painter.setPen(pen);
            painter.drawPolyline(runs[r]);
        }
    }
}

void CityMapPainter::paintLabels(QPainter &painter, const Frame &frame) const
{
    if (frame.labels.empty())
        return;
    const int pixelSize = labelPixelSize(frame.camera.zoomLevel);
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform base = painter.transform();
    for (const Label &label : frame.labels) {
        const QImage &image = labelImage(label.name, pixelSize, ratio);
        const QSizeF size = image.deviceIndependentSize();
        QTransform placed = base;
        placed.translate(label.centre.x(), label.centre.y());
        placed.rotate(label.angle);
        painter.setTransform(placed);
        painter.drawImage(QPointF(-size.width() / 2, -size.height() / 2), image);
    }
    painter.setTransform(base);
}

std::vector<QString> CityMapPainter::placedLabels(const MapCamera &camera) const
{
    const Frame &current = frame(camera, m_frame ? m_frame->type : MapType::Standard);
    std::vector<QString> names;
    names.reserve(current.labels.size());
    for (const Label &label : current.labels)
        names.push_back(m_package->string(label.name));
    return names;
}

const CityMapPainter::Frame &CityMapPainter::frame(const MapCamera &camera, MapType type) const
{
    if (m_frame && m_frame->camera == camera && m_frame->type == type)
        return *m_frame;
    m_frame.reset();
    return m_frame.emplace(buildFrame(camera, type, true));
}

CityMapPainter::Frame CityMapPainter::buildFrame(const MapCamera &camera, MapType type, bool labelled) const
{
    Frame built;
    built.camera = camera;
    built.type = type;
    built.bounds = camera.mapToView().map(QPolygonF(m_package->mapRect()));
    const std::vector<NamedRuns> named = buildStreets(built, styleFor(type));
    buildAreas(built);
    if (labelled)
        placeLabels(built, named);
    return built;
}

std::vector<CityMapPainter::NamedRuns> CityMapPainter::buildStreets(Frame &frame,
                                                                    const CityMapStyle &style) const
{
    const MapCamera &camera = frame.camera;
    // Wide enough that no street's round end shows at the view's edge.
    const double margin = 8 * CityMapStyle::widthScale(camera.zoomLevel) + 2;
    const QRectF clip = QRectF(QPointF(0, 0), camera.viewSize).adjusted(-margin, -margin, margin, margin);
    const QRectF visible =
        camera.visibleMapRect().adjusted(-margin, -margin, margin, margin).intersected(m_package->mapRect());
    const QTransform transform = camera.mapToView();
    const bool namesShown = camera.zoomLevel >= kMajorLabelZoom;
    const int firstNamedClass = camera.zoomLevel >= kAllLabelZoom ? 0 : static_cast<int>(kMajorLabelClass);

    std::vector<NamedRuns> named;
    if (visible.isEmpty())
        return named;
    std::array<std::optional<ViewRunBuilder>, kStreetClassCount> builders;
    QPolygonF line;
    for (const CityPackage::Way &way : m_package->ways()) {
        const int streetClass = static_cast<int>(way.streetClass);
        if (camera.zoomLevel < style.streets[streetClass].minZoom || !overlaps(way.mapBounds, visible))
            continue;
        std::optional<ViewRunBuilder> &builder = builders[streetClass];
        if (!builder)
            builder.emplace(clip, true, false);
        const size_t firstRun = builder->runs().size();
        // Simplified whole, before the view cuts it: a way then follows the same drawn line in every view
        // and every tile, whatever part of it each shows.
        line.clear();
        for (quint32 i = 0; i < way.vertexCount; ++i)
            line << transform.map(m_package->vertex(way.firstVertex + i).toPointF());
        const QPolygonF drawn = ViewRunBuilder::simplified(line);
        for (const QPointF &point : drawn)
            builder->addPoint(point);
        builder->endLine();
        if (style.streets[streetClass].dashed)
            addRunStarts(frame.runStarts[streetClass], drawn, builder->runs(), firstRun);
        if (namesShown && way.name != 0 && streetClass >= firstNamedClass &&
            builder->runs().size() > firstRun)
            named.push_back({way.name, streetClass, firstRun, builder->runs().size()});
    }
    for (int streetClass = 0; streetClass < kStreetClassCount; ++streetClass) {
        if (builders[streetClass])
            frame.streets[streetClass] = builders[streetClass]->takeRuns();
    }
    return named;
}

void CityMapPainter::buildAreas(Frame &frame) const
{
    const QRectF visible = frame.camera.visibleMapRect().intersected(m_package->mapRect());
    if (visible.isEmpty())
        return;
    const QTransform transform = frame.camera.mapToView();
    // A pixel beyond the view, so the cut edges stay out of sight.
    const QRectF clip = QRectF(QPointF(0, 0), frame.camera.viewSize).adjusted(-2, -2, 2, 2);
    const std::span<const CityPackage::Ring> rings = m_package->rings();
    for (const CityPackage::Area &area : m_package->areas()) {
        if (!overlaps(area.mapBounds, visible))
            continue;
        // Rings of one area are filled together, odd-even, so inner rings are holes.
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (quint32 r = 0; r < area.ringCount; ++r) {
            const CityPackage::Ring &ring = rings[area.firstRing + r];
            QPolygonF outline;
            outline.reserve(ring.vertexCount);
            for (quint32 i = 0; i < ring.vertexCount; ++i)
                outline << transform.map(m_package->vertex(ring.firstVertex + i).toPointF());
            const QPolygonF shown = clippedRing(outline, clip);
            if (shown.size() >= 3)
                path.addPolygon(shown);
        }
        (area.kind == AreaKind::Water ? frame.water : frame.green).push_back(std::move(path));
    }
}

void CityMapPainter::placeLabels(Frame &frame, const std::vector<NamedRuns> &named) const
{
    if (named.empty())
        return;
    const QRectF view(QPointF(0, 0), frame.camera.viewSize);
    const int pixelSize = labelPixelSize(frame.camera.zoomLevel);
    std::vector<QPolygonF> taken;
    // Major streets first: ways come minor to major.
    for (auto candidate = named.rbegin(); candidate != named.rend(); ++candidate) {
        const LabelText &text = labelText(candidate->name, pixelSize);
        std::optional<QLineF> longest;
        const std::vector<QPolygonF> &runs = frame.streets[candidate->streetClass];
        for (size_t r = candidate->firstRun; r < candidate->endRun; ++r) {
            for (qsizetype i = 1; i < runs[r].size(); ++i) {
                const std::optional<QLineF> leg =
                    ViewRunBuilder::clippedLeg(runs[r][i - 1], runs[r][i], view);
                if (leg && (!longest || leg->length() > longest->length()))
                    longest = leg;
            }
        }
        if (!longest || longest->length() < text.width + kLabelLegSlack)
            continue;
        const QPointF centre = longest->center();
        const bool sameNameNear =
            std::any_of(frame.labels.begin(), frame.labels.end(), [&](const Label &placed) {
                const QPointF apart = placed.centre - centre;
                return placed.name == candidate->name && std::hypot(apart.x(), apart.y()) < kSameNameSpacing;
            });
        if (sameNameNear)
            continue;
        // Turned so that the text never reads upside down.
        double angle = std::atan2(longest->dy(), longest->dx()) * 180 / std::numbers::pi;
        if (angle > 90)
            angle -= 180;
        else if (angle <= -90)
            angle += 180;
        // A name cut by the view's edge reads worse than none; it shows whole once the map moves.
        const QPolygonF outline = labelOutline(centre, angle, text.width, text.height);
        if (!view.contains(outline.boundingRect()))
            continue;
        const bool overlaps = std::any_of(taken.begin(), taken.end(),
                                          [&](const QPolygonF &other) { return other.intersects(outline); });
        if (overlaps)
            continue;
        taken.push_back(outline);
        frame.labels.push_back({candidate->name, centre, angle});
    }
}

CityMapPainter::LabelText &CityMapPainter::labelText(quint32 name, int pixelSize) const
{
    const auto key = std::make_pair(name, pixelSize);
    auto found = m_labelTexts.find(key);
    if (found != m_labelTexts.end())
        return found->second;
    const QFontMetricsF metrics(labelFont(pixelSize));
    LabelText text;
    text.width = metrics.horizontalAdvance(m_package->string(name));
    text.height = metrics.height();
    return m_labelTexts.emplace(key, std::move(text)).first->second;
}

const QImage &CityMapPainter::labelImage(quint32 name, int pixelSize, qreal ratio) const
{
    LabelText &text = labelText(name, pixelSize);
    if (!text.image.isNull() && text.image.devicePixelRatio() == ratio)
        return text.image;
    const CityMapStyle &style = styleFor(MapType::Standard);
    text.image = OutlinedText::render(m_package->string(name), labelFont(pixelSize),
                                      {style.labelText, style.labelHalo, kLabelHalo, kLabelMargin}, ratio);
    return text.image;
}

} // namespace platform
