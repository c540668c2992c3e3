#include "run/RunMapMarkers.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/ui/ImageLibrary.h"
#include "util/AwardItem.h"
#include "util/GameUtil.h"

using platform::Coordinate;
using platform::ImageLibrary;
using platform::MapAnnotation;
using platform::MapAnnotationView;

namespace {

constexpr int itemsInSet = 8;
constexpr double distanceLabelZoom = 0.4;
const QString treasureTitle = QStringLiteral("宝藏点");
const QString distanceTitle = QStringLiteral("距离");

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

} // namespace

RunMapMarkers::RunMapMarkers(platform::MapView *map)
    : m_map(map), m_treasure(std::make_shared<MapAnnotation>())
{
    for (int index = 0; index < itemsInSet; ++index) {
        auto item = std::make_shared<MapAnnotation>();
        item->setTag(index);
        m_items.push_back(std::move(item));
    }
}

bool RunMapMarkers::isShown(const MapAnnotation *annotation) const
{
    for (const auto &shown : m_map->annotations())
        if (shown.get() == annotation)
            return true;
    return false;
}

void RunMapMarkers::showItems(const QList<RunScreenModel::MapItem> &items)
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

void RunMapMarkers::removeLine()
{
    if (m_line)
        m_map->removeOverlay(m_line.get());
    m_line.reset();
    if (m_distanceLabel)
        m_map->removeAnnotation(m_distanceLabel.get());
    m_distanceLabel.reset();
}

void RunMapMarkers::showTreasureLine(const std::optional<RunScreenModel::TreasureLine> &line)
{
    if (line == m_shownLine)
        return;
    m_shownLine = line;
    removeLine();
    if (!line)
        return;
    m_line = std::make_shared<platform::MapPolyline>(std::vector<Coordinate>{line->treasure, line->runner});
    m_map->addOverlay(m_line);
    m_distanceImage = QPixmap::fromImage(
        GameUtil::zoomImage(GameUtil::ConvertScoresToImage(line->metres), distanceLabelZoom));
    m_distanceLabel = std::make_shared<MapAnnotation>(
        GameUtil::CenterCoordinate(line->treasure, line->runner), distanceTitle);
    m_map->addAnnotation(m_distanceLabel);
}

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

std::optional<platform::MapOverlayStyle> RunMapMarkers::styleForOverlay(platform::MapView *,
                                                                        const platform::MapOverlay &)
{
    platform::MapOverlayStyle style;
    style.strokeColor = Qt::red;
    style.lineWidth = 3.0;
    return style;
}
