/*
 * Keeps an annotation's coordinate, its projected map point and callout texts; each setter stores
 * a new value and emits changed() only when it differs, so setting the same value again causes no
 * redraw.
 */
#include "platform/map/MapAnnotation.h"

#include "platform/map/MapGeometry.h"

namespace platform {

MapAnnotation::MapAnnotation(Coordinate coordinate, const QString &title, const QString &subtitle)
    : m_coordinate(coordinate), m_mapPoint(MapGeometry::mapPointForCoordinate(coordinate)), m_title(title),
      m_subtitle(subtitle)
{}

void MapAnnotation::setCoordinate(Coordinate coordinate)
{
    if (coordinate == m_coordinate)
        return;
    m_coordinate = coordinate;
    // Projected here so that mapPoint() never lags behind the coordinate.
    m_mapPoint = MapGeometry::mapPointForCoordinate(coordinate);
    emit changed();
}

void MapAnnotation::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void MapAnnotation::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    emit changed();
}

} // namespace platform
