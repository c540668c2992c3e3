#pragma once

#include "platform/map/Coordinate.h"

#include <QList>
#include <functional>

// A treasure-hunt game's route as its editor lays it out: at most 200 places in order, each 100 to 300 m from
// the one before it, and what the server holds of them, so that an upload sends exactly the places that
// differ from what the server last confirmed. The server replaces a place by its number but has no call that
// deletes one, so a place it holds is never removed here: the route never becomes one the server cannot hold.
// Widget-free and without a clock or a network: the editor's screen model asks it and tells it what the
// server said.
//
// Distances are metres along the WGS84 geodesic, the same in every hemisphere.
class RouteModel
{
public:
    static constexpr double nearestMetres = 100;
    static constexpr double farthestMetres = 300;
    // A route is uploaded once it has this many places.
    static constexpr int fewestToUpload = 5;
    // The most places a route has.
    static constexpr int mostPlaces = 200;

    using Distance = std::function<double(platform::Coordinate, platform::Coordinate)>;
    // `distance` measures metres between two places; by default along the geodesic.
    explicit RouteModel(Distance distance = {});

    const QList<platform::Coordinate> &places() const { return m_places; }
    int count() const { return int(m_places.size()); }
    // The sum of the legs in metres; 0 for fewer than two places.
    double length() const;
    bool isFull() const { return count() >= mostPlaces; }
    // Whether `at` may follow the last place: the first place may be anywhere, none past the most.
    bool mayAdd(platform::Coordinate at) const;

    // Each edit returns whether it was made; a refused one changes nothing.
    // A new last place, `mayAdd` permitting.
    bool add(platform::Coordinate at);
    // Only the last place moves, and only to 100-300 m from the place before it (a lone place anywhere).
    bool moveLast(platform::Coordinate to);
    // Removes a place. A place the server holds stays (see serverHolds), and so does a middle place whose
    // neighbours would then be outside 100-300 m of each other.
    bool remove(int index);

    // The server holds these places now (a points reply): the route becomes them.
    void loadFromServer(const QList<platform::Coordinate> &places);
    // The server holds these places now, read while an upload runs: the route stays as laid out, and what
    // the server holds of it decides the next upload.
    void takeServerPlaces(const QList<platform::Coordinate> &places) { m_server = places; }
    const QList<platform::Coordinate> &serverPlaces() const { return m_server; }

    // The next place to upload: the first that the server lacks or holds elsewhere; count() when the server
    // holds the whole route. The server holds a place to the six decimals it is sent with.
    int nextUpload() const;
    // The server confirmed place `index` as it is in the route now: it replaced its place there, or appended
    // it at its end. An index outside the route, or past the server's end (which the server refuses), changes
    // nothing.
    void confirmUploaded(int index);
    // Whether the server holds a place at `index`: it can move it there but never delete it.
    bool serverHolds(int index) const { return index >= 0 && index < m_server.size(); }
    // Whether the server holds places beyond the route's end, which it has no call to delete: its route then
    // differs from this one however much is uploaded.
    bool serverHoldsMore() const { return m_server.size() > m_places.size(); }

private:
    double metres(platform::Coordinate from, platform::Coordinate to) const;
    static bool isSamePlaceAsSent(platform::Coordinate held, platform::Coordinate place);
    bool isLegAllowed(platform::Coordinate from, platform::Coordinate to) const;

    Distance m_distance;
    QList<platform::Coordinate> m_places;
    QList<platform::Coordinate> m_server;
};
