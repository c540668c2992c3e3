/*
 * Keeps the map in step with a RouteDrawing and answers the map's questions about it. show
 * replaces everything on the map and remembers the drawing along with its line and ring overlays.
 * viewForAnnotation finds a marker by the annotation's tag, and styleForOverlay recognises the
 * line and the rings by identity. Flags are drawn only when first asked for and are then cached
 * per mode and number.
 */
#include "games/RouteMapViews.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapCircle.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Theme.h"
#include "util/GameUtil.h"

#include <algorithm>

using platform::ImageLibrary;
using platform::Theme;

namespace {

const QString flagReuseIdentifier = QStringLiteral("下个跑点");
// Where the foot of the flag's pole lies in the flag pictures, as a share of their size: the place is there,
// not under the picture's middle.
constexpr double poleFootX = 15.5 / 72;
// Example with a 72×88 picture: the foot of the pole lies 15.5 across and 83 down.
constexpr double poleFootY = 83.0 / 88;

} // namespace

// The arrow texture is turned half round once here and is then reused for every line style.
RouteMapViews::RouteMapViews(platform::MapView *map)
    : m_map(map), m_lineTexture(QPixmap::fromImage(
                      GameUtil::rotate180Image(ImageLibrary::named("texture_arrow.png").toImage())))
{}

RouteMapViews::~RouteMapViews() = default;

void RouteMapViews::show(const RouteDrawing &drawing)
{
    // The drawing and the overlay pointers are set before each item is added, so a view or style
    // request for a new item already finds it.
    m_drawing = drawing;
    m_map->removeAllOverlays();
    m_map->removeAllAnnotations();
    // Dropping the old pointers stops styleForOverlay from matching overlays that were removed.
    m_line.reset();
    m_rings.clear();
    if (!drawing.line.isEmpty()) {
        m_line = std::make_shared<platform::MapPolyline>(
            std::vector<platform::Coordinate>(drawing.line.cbegin(), drawing.line.cend()));
        m_map->addOverlay(m_line);
    }
    for (const RouteDrawing::Marker &marker : drawing.markers) {
        auto annotation = std::make_shared<platform::MapAnnotation>(marker.coordinate, marker.title);
        // viewForAnnotation uses this tag to index the markers, so a marker's index must equal its
        // position in the list.
        annotation->setTag(marker.index);
        m_map->addAnnotation(annotation);
    }
    for (const RouteDrawing::Ring &ring : drawing.rings) {
        m_rings.push_back(std::make_shared<platform::MapCircle>(ring.centre, ring.radiusMetres));
        m_map->addOverlay(m_rings.back());
    }
}

QPixmap RouteMapViews::flag(int number, RouteDrawing::Mode mode)
{
    const bool editing = mode == RouteDrawing::Mode::Editing;
    QHash<int, QPixmap> &cache = editing ? m_editingFlags : m_displayFlags;
    const auto cached = cache.constFind(number);
    if (cached != cache.cend())
        return *cached;
    const QImage base = ImageLibrary::named(editing ? "next_flag.png" : "flag.png").toImage();
    const QPixmap drawn = QPixmap::fromImage(GameUtil::addText(base, QString::number(number)));
    // Kept for this object's lifetime: the flag for number 3 while editing is drawn once and comes
    // from the cache afterwards.
    cache.insert(number, drawn);
    return drawn;
}

std::unique_ptr<platform::MapAnnotationView>
RouteMapViews::viewForAnnotation(platform::MapAnnotation *annotation)
{
    const int index = annotation->tag();
    // A tag outside the current markers gets no view.
    if (index < 0 || index >= m_drawing.markers.size())
        return nullptr;
    const RouteDrawing::Marker &marker = m_drawing.markers[index];
    const bool editing = m_drawing.mode == RouteDrawing::Mode::Editing;
    auto view = std::make_unique<platform::MapAnnotationView>(flagReuseIdentifier);
    view->setImage(flag(index + 1, m_drawing.mode));
    const QSizeF size = view->image().deviceIndependentSize();
    // Moves the picture so that its pole foot, not its middle, sits on the place; for a 72×88
    // picture the offset is (20.5, -39).
    view->setCenterOffset(QPointF(size.width() * (0.5 - poleFootX), size.height() * (0.5 - poleFootY)));
    view->setDraggable(marker.draggable);
    // The callout's title is the delete control; on display there is nothing to delete.
    view->setCanShowCallout(editing);
    return view;
}

std::optional<platform::MapOverlayStyle>
RouteMapViews::styleForOverlay(const platform::MapOverlay &overlay) const
{
    platform::MapOverlayStyle style;
    // Overlays are matched by address, so only the exact objects created in show get these styles.
    if (&overlay == m_line.get()) {
        style.strokeColor = Theme::colour(Theme::Colour::RouteLine);
        style.lineWidth = lineWidth;
        style.strokeTexture = m_lineTexture;
        return style;
    }
    if (std::any_of(m_rings.cbegin(), m_rings.cend(),
                    [&](const auto &ring) { return ring.get() == &overlay; })) {
        style.strokeColor = Theme::colour(Theme::Colour::RouteRing);
        style.lineWidth = ringWidth;
        return style;
    }
    return std::nullopt;
}
