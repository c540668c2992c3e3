/*
 * Keeps the route as laid out next to the server's copy of it and makes every upload decision by
 * comparing the two. Edits check the 100-300 m leg rule against the neighbouring places and are
 * either made whole or refused. Only loadFromServer sets both lists; the other server calls change
 * only the copy.
 */
#include "games/RouteModel.h"

#include "net/UrlValue.h"
#include "platform/map/MapGeometry.h"

#include <utility>

using platform::Coordinate;

// An empty distance function falls back to the geodesic measure.
RouteModel::RouteModel(Distance distance)
    : m_distance(distance ? std::move(distance) : Distance(&platform::MapGeometry::metresBetweenCoordinates))
{}

double RouteModel::metres(Coordinate from, Coordinate to) const
{
    return m_distance(from, to);
}

bool RouteModel::isLegAllowed(Coordinate from, Coordinate to) const
{
    // Written so that a distance that is not a number (a place off the globe) breaks the rule.
    const double leg = metres(from, to);
    return leg >= nearestMetres && leg <= farthestMetres;
}

double RouteModel::length() const
{
    double sum = 0;
    // Example: legs of 150 and 200 m give 350; a single place gives 0.
    for (int i = 1; i < count(); ++i)
        sum += metres(m_places[i - 1], m_places[i]);
    return sum;
}

bool RouteModel::mayAdd(Coordinate at) const
{
    return !isFull() && (m_places.isEmpty() || isLegAllowed(m_places.last(), at));
}

bool RouteModel::add(Coordinate at)
{
    if (!mayAdd(at))
        return false;
    m_places.append(at);
    return true;
}

bool RouteModel::moveLast(Coordinate to)
{
    if (m_places.isEmpty())
        return false;
    // A lone place has no leg to keep and may go anywhere; otherwise the leg from the place before
    // it is checked.
    if (count() >= 2 && !isLegAllowed(m_places[count() - 2], to))
        return false;
    m_places.last() = to;
    return true;
}

bool RouteModel::remove(int index)
{
    if (index < 0 || index >= count() || serverHolds(index))
        return false;
    const bool isMiddle = index > 0 && index < count() - 1;
    // Only removing a middle place joins two places into a new leg: with A, B, C where A to C is
    // 350 m, B stays.
    if (isMiddle && !isLegAllowed(m_places[index - 1], m_places[index + 1]))
        return false;
    m_places.removeAt(index);
    return true;
}

void RouteModel::loadFromServer(const QList<Coordinate> &places)
{
    m_places = places;
    m_server = places;
}

bool RouteModel::isSamePlaceAsSent(Coordinate held, Coordinate place)
{
    // Places compare as the text they would be sent as, so differences finer than that text never
    // cause an upload.
    const auto sent = [](double degrees) { return UrlValue::degrees(degrees).encoded(); };
    return sent(held.latitude) == sent(place.latitude) && sent(held.longitude) == sent(place.longitude);
}

int RouteModel::nextUpload() const
{
    for (int i = 0; i < count(); ++i) {
        // Example: if the server holds 3 matching places and the route has 5, place 3 is next.
        if (i >= m_server.size() || !isSamePlaceAsSent(m_server[i], m_places[i]))
            return i;
    }
    return count();
}

void RouteModel::confirmUploaded(int index)
{
    if (index < 0 || index >= count())
        return;
    if (index < m_server.size())
        m_server[index] = m_places[index];
    else if (index == m_server.size())
        m_server.append(m_places[index]);
    // Beyond the server's end the server refuses a point, so such a confirmation cannot have come from it.
}
