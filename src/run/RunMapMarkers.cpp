/*
 * Keeps the run map's markers and lines in step with the model's state. It holds eight item
 * markers tagged 0 to 7, one treasure marker, the treasure line, the route lines and two route
 * flags. Each show method compares its input with what it last drew and returns early when nothing
 * changed; otherwise it adds, moves or removes annotations. One m_distanceLabel serves both the
 * treasure line and the route, so whichever draws last owns it. viewForAnnotation later tells the
 * map which picture each annotation gets, matching annotations by identity.
 */
#include "run/RunMapMarkers.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Theme.h"
#include "util/AwardItem.h"
#include "util/GameUtil.h"

#include <QPainter>
#include <algorithm>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::MapAnnotation;
using platform::MapAnnotationView;

namespace {

// Item markers exist only for indexes 0 to 7; an item with any other index is never drawn.
constexpr int itemsInSet = 8;
constexpr double distanceLabelZoom = 0.4;
constexpr int distancePadding = 3;
const QString treasureTitle = QStringLiteral("宝藏点");
const QString distanceTitle = QStringLiteral("距离");

// The title also serves as the reuse key in viewForAnnotation. Any type other than life or coin
// gets the score title.
QString itemTitle(int type)
{
    switch (type) {
    case AwardItem::life:
        return QStringLiteral("生命道具");
    case AwardItem::coin:
        return QStringLiteral("金币道具");
    default:
        return QStringLiteral("分数道具");
    }
}

QString itemImage(int type)
{
    switch (type) {
    case AwardItem::life:
        return QStringLiteral("life.png");
    case AwardItem::coin:
        return QStringLiteral("coin.png");
    default:
        return QStringLiteral("score.png");
    }
}

// The distance's digits on a dark pill: the light digits alone fade into the light map and its streets.
QPixmap distancePicture(int metres)
{
    // If the digits image is null, an empty pixmap is returned and no pill is drawn.
    const QImage digits = GameUtil::zoomImage(GameUtil::ConvertScoresToImage(metres), distanceLabelZoom);
    if (digits.isNull())
        return {};
    QImage picture(digits.size() + QSize(2 * distancePadding, 2 * distancePadding),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::Theme::colour(platform::Theme::Colour::MapFigureGround));
    // A radius of half the height gives fully round ends. Digits of 40×14 make a 46×20 pill with
    // radius 10.
    const double radius = picture.height() / 2.0;
    painter.drawRoundedRect(QRectF(picture.rect()), radius, radius);
    painter.drawImage(QPoint(distancePadding, distancePadding), digits);
    painter.end();
    return QPixmap::fromImage(picture);
}

} // namespace

// Gives each point's pictures in the order next, next text, after-next, after-next text. For count
// 3: index 0 is the start point with flag "1", index 1 is next_flag "1" with flag "2", and index 2
// is the end point twice. For count 1 the single entry is the start point, and a count of 0 or
// less gives an empty list.
QList<RunMapMarkers::PointImages> RunMapMarkers::pointImages(int count)
{
    QList<PointImages> images;
    images.reserve(std::max(count, 0));
    for (int index = 0; index < count; ++index) {
        if (index == count - 1 && count > 1)
            images.append({QStringLiteral("end_point.png"), {}, QStringLiteral("end_point.png"), {}});
        else if (index == 0)
            images.append(
                {QStringLiteral("start_point.png"), {}, QStringLiteral("flag.png"), QStringLiteral("1")});
        else
            images.append({QStringLiteral("next_flag.png"), QString::number(index),
                           QStringLiteral("flag.png"), QString::number(index + 1)});
    }
    return images;
}

// The item and treasure markers are made once and reused. Each item marker's tag is its slot
// index, which shownItems reports.
RunMapMarkers::RunMapMarkers(platform::MapView *map)
    : m_map(map), m_treasure(std::make_shared<MapAnnotation>())
{
    for (int index = 0; index < itemsInSet; ++index) {
        auto item = std::make_shared<MapAnnotation>();
        item->setTag(index);
        m_items.push_back(std::move(item));
    }
}

// A linear scan that compares pointers with the map's annotations.
bool RunMapMarkers::isShown(const MapAnnotation *annotation) const
{
    for (const auto &shown : m_map->annotations())
        if (shown.get() == annotation)
            return true;
    return false;
}

// For each of the eight slots, an item with that index moves the slot's marker, and the marker is
// added only if it is not already on the map. A missing index removes the marker. The stored type
// is read back by viewForAnnotation to choose the picture.
void RunMapMarkers::showItems(const QList<ViewControllerModel::MapItem> &items)
{
    if (items == m_shownItems)
        return;
    m_shownItems = items;
    for (int index = 0; index < itemsInSet; ++index) {
        const std::shared_ptr<MapAnnotation> &marker = m_items[size_t(index)];
        const auto item = std::find_if(items.cbegin(), items.cend(),
                                       [index](const auto &each) { return each.index == index; });
        if (item == items.cend()) {
            m_map->removeAnnotation(marker.get());
            continue;
        }
        marker->setCoordinate(item->coordinate);
        marker->setTitle(itemTitle(item->type));
        marker->setUserData(item->type);
        if (!isShown(marker.get()))
            m_map->addAnnotation(marker);
    }
}

QList<int> RunMapMarkers::shownItems() const
{
    QList<int> shown;
    for (const auto &marker : m_items)
        if (isShown(marker.get()))
            shown.append(marker->tag());
    return shown;
}

// An empty value removes the marker. The title is set only when the marker is added.
void RunMapMarkers::showTreasure(const std::optional<Coordinate> &at)
{
    if (!at) {
        m_map->removeAnnotation(m_treasure.get());
        return;
    }
    if (m_treasure->coordinate() != *at)
        m_treasure->setCoordinate(*at);
    if (!isShown(m_treasure.get())) {
        m_treasure->setTitle(treasureTitle);
        m_map->addAnnotation(m_treasure);
    }
}

// Removes the distance label together with the line, since the label belongs to whatever line was
// drawn last.
void RunMapMarkers::removeLine()
{
    if (m_line)
        m_map->removeOverlay(m_line.get());
    m_line.reset();
    if (m_distanceLabel)
        m_map->removeAnnotation(m_distanceLabel.get());
    m_distanceLabel.reset();
}

// Unchanged input does nothing. Any change rebuilds the line and its label from scratch.
void RunMapMarkers::showTreasureLine(const std::optional<ViewControllerModel::TreasureLine> &line)
{
    if (line == m_shownLine)
        return;
    m_shownLine = line;
    removeLine();
    if (!line)
        return;
    m_line = std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{line->treasure, line->runner});
    m_map->addOverlay(m_line);
    showDistance(line->treasure, line->runner, line->metres);
}

void RunMapMarkers::showDistance(Coordinate from, Coordinate to, int metres)
{
    // The line moves with every step of the runner, the figure only with a whole metre.
    if (metres != m_distanceMetres) {
        // m_distanceLabel is a new annotation on every call, so callers remove the previous one
        // first.
        m_distanceImage = distancePicture(metres);
        m_distanceMetres = metres;
    }
    m_distanceLabel = std::make_shared<MapAnnotation>(GameUtil::CenterCoordinate(from, to), distanceTitle);
    m_map->addAnnotation(m_distanceLabel);
}

void RunMapMarkers::removeRouteLines()
{
    for (const auto &line : m_routeLines)
        m_map->removeOverlay(line.get());
    m_routeLines.clear();
}

// Resetting each RouteFlag also clears its number, so the next placeFlag builds a new marker.
void RunMapMarkers::removeFlags()
{
    for (RouteFlag *flag : {&m_nextPoint, &m_afterNextPoint}) {
        if (flag->marker)
            m_map->removeAnnotation(flag->marker.get());
        *flag = {};
    }
    if (m_distanceLabel)
        m_map->removeAnnotation(m_distanceLabel.get());
    m_distanceLabel.reset();
}

void RunMapMarkers::placeFlag(RouteFlag &flag, Coordinate at, int number, const QString &image,
                              const QString &text)
{
    // A flag still on the map for the same point moves; one that is gone, or stands for another point, is
    // made anew with its own picture.
    if (flag.marker && flag.number == number && isShown(flag.marker.get())) {
        flag.marker->setCoordinate(at);
        return;
    }
    if (flag.marker)
        m_map->removeAnnotation(flag.marker.get());
    const QImage picture = ImageLibrary::named(image).toImage();
    flag.marker = std::make_shared<MapAnnotation>(at, QStringLiteral("第%1个点").arg(number));
    flag.marker->setUserData(QPixmap::fromImage(text.isEmpty() ? picture : GameUtil::addText(picture, text)));
    flag.number = number;
    m_map->addAnnotation(flag.marker);
}

// Reports whether the next flag, and the after-next flag when two or more points remain, are still
// on the map. This lets an unchanged route be redrawn if the map has lost its flags.
bool RunMapMarkers::flagsShown(const ViewControllerModel::Route &route) const
{
    return isShown(m_nextPoint.marker.get()) &&
           (route.points.size() < 2 || isShown(m_afterNextPoint.marker.get()));
}

void RunMapMarkers::showRoute(const std::optional<ViewControllerModel::Route> &route)
{
    const bool drawn = route && !route->points.isEmpty() && route->total >= 1;
    // An unchanged route returns early only if nothing is drawn, flags are off, or its flags are
    // still shown.
    if (route == m_shownRoute && (!drawn || !route->flagsShown || flagsShown(*route)))
        return;
    m_shownRoute = route;
    removeRouteLines();
    if (!drawn) {
        removeFlags();
        return;
    }
    if (m_pointImages.size() != route->total)
        m_pointImages = pointImages(route->total);
    // The points passed so far: the number of the next point, and its row of flags.
    const int index = std::clamp(route->total - int(route->points.size()), 0, route->total - 1);
    const PointImages &images = m_pointImages[index];
    const Coordinate next = route->points.first();
    const bool hasAfterNext = route->points.size() >= 2;
    // Two segments are drawn: runner to next point, and next point to the one after it.
    if (route->linesShown) {
        m_routeLines.push_back(
            std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{next, route->runner}));
        if (hasAfterNext)
            m_routeLines.push_back(
                std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{route->points[1], next}));
        for (const auto &line : m_routeLines)
            m_map->addOverlay(line);
    }
    if (!route->flagsShown) {
        removeFlags();
        return;
    }
    placeFlag(m_nextPoint, next, index, images.next, images.nextText);
    if (hasAfterNext) {
        placeFlag(m_afterNextPoint, route->points[1], index + 1, images.afterNext, images.afterNextText);
    } else if (m_afterNextPoint.marker) {
        m_map->removeAnnotation(m_afterNextPoint.marker.get());
        m_afterNextPoint = {};
    }
    // The old label is removed before a new one is placed between the next point and the runner.
    if (m_distanceLabel)
        m_map->removeAnnotation(m_distanceLabel.get());
    showDistance(next, route->runner, route->metres);
}

// Flag views are built new each time from the pixmap stored on the marker. Distance, treasure and
// item views are reused by title. A reused treasure view keeps the image it was first given. Any
// annotation not matched above is taken to be an item.
std::unique_ptr<MapAnnotationView> RunMapMarkers::viewForAnnotation(platform::MapView *map,
                                                                    MapAnnotation *annotation)
{
    if (annotation == m_distanceLabel.get()) {
        auto view = map->dequeueReusableAnnotationView(distanceTitle);
        if (!view)
            view = std::make_unique<MapAnnotationView>(distanceTitle);
        view->setImage(m_distanceImage);
        return view;
    }
    if (annotation == m_nextPoint.marker.get() || annotation == m_afterNextPoint.marker.get()) {
        auto view = std::make_unique<MapAnnotationView>(annotation == m_nextPoint.marker.get()
                                                            ? QStringLiteral("下个跑点")
                                                            : QStringLiteral("下下个跑点"));
        view->setImage(annotation->userData().value<QPixmap>());
        return view;
    }
    if (annotation == m_treasure.get()) {
        auto view = map->dequeueReusableAnnotationView(treasureTitle);
        if (!view) {
            view = std::make_unique<MapAnnotationView>(treasureTitle);
            view->setPinColor(platform::MapPinColor::Red);
            view->setAnimatesDrop(false);
            view->setDraggable(false);
            view->setImage(ImageLibrary::named(QStringLiteral("treasure.png")));
        }
        return view;
    }
    // An item, known by its type.
    const int type = annotation->userData().toInt();
    auto view = map->dequeueReusableAnnotationView(itemTitle(type));
    if (!view) {
        view = std::make_unique<MapAnnotationView>(itemTitle(type));
        view->setImage(ImageLibrary::named(itemImage(type)));
    }
    return view;
}

// Every overlay, whether a treasure line or a route line, gets the same red 3-point stroke.
std::optional<platform::MapOverlayStyle> RunMapMarkers::styleForOverlay(platform::MapView *,
                                                                        const platform::MapOverlay &)
{
    platform::MapOverlayStyle style;
    style.strokeColor = Qt::red;
    style.lineWidth = 3.0;
    return style;
}
