// A start reply body taken by the run engine in every kind of run, as the run screen hands it on ("Success"
// and what its "Data" gives, read by RunStartReply), and the first seconds of the run that follows it, the
// runner standing at its first point and measuring as the app does. The engine keeps its pick-up radius
// within 20 to 120 m and starts with life; a free or together run keeps every point as a treasure place, a
// school run's or race's route is all its points or none, and the next point is always whole metres away.
#include "FuzzSupport.h"
#include "model/RunStartReply.h"
#include "net/ServerReply.h"
#include "platform/map/MapGeometry.h"
#include "run/RunEngine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <limits>

using platform::Coordinate;

namespace {

// The start of the lap the local server's school runs and races use.
constexpr Coordinate lapStart{22.5416671, 113.9436130};
constexpr int seconds = 8;

// Metres as the app's geodesy module measures them: not a number for a place off the globe.
double measured(Coordinate from, Coordinate to)
{
    return from.isValid() && to.isValid() ? platform::MapGeometry::metresBetweenCoordinates(from, to)
                                          : std::numeric_limits<double>::quiet_NaN();
}

// The first point of the reply where it is a place on the globe, else the lap's start.
Coordinate standingPlace(const QList<Coordinate> &points)
{
    return !points.isEmpty() && points.first().isValid() ? points.first() : lapStart;
}

bool has(const QList<RunEvent> &events, RunEvent::Type type)
{
    return std::any_of(events.cbegin(), events.cend(),
                       [type](const RunEvent &event) { return event.type == type; });
}

void requireRouteInWholeMetres(const QList<RunEvent> &events)
{
    for (const RunEvent &event : events)
        FuzzSupport::require(event.type != RunEvent::Type::DrawRoute || event.value >= 0,
                             "the next point is whole metres away");
}

void run(const RunStart &start, const ServerReply &reply)
{
    static const SchoolRunValues schoolRules{
        .minSpeed = 2, .maxSpeed = 8, .lengths = 3000, .isNeedPhoto = true};
    QRandomGenerator random(20240518);
    RunEngine engine(RunData::from(start, schoolRules), measured, &random);
    engine.setAppActive(true);
    engine.setMapPresent(true);
    const RunStartReply data = RunStartReply::fromData(reply.data());
    const QList<Coordinate> &points = data.points;
    const Coordinate at = standingPlace(points);
    engine.locationUpdated(at, 5);
    FuzzSupport::require(has(engine.startTapped(true), RunEvent::Type::SendStartRequest), "a start is sent");

    const QList<RunEvent> started = engine.startReplied(reply.succeeded(), data);
    requireRouteInWholeMetres(started);
    const RunSnapshot shown = engine.snapshot();
    FuzzSupport::require(shown.gameRadius >= 20 && shown.gameRadius <= 120,
                         "a pick-up radius of 20 to 120 m");
    FuzzSupport::require(shown.totalLifes >= 1 && shown.lifes == shown.totalLifes,
                         "a run starts with its life");
    if (!reply.succeeded()) {
        FuzzSupport::require(started.isEmpty(), "a refused start does nothing");
        return;
    }
    if (engine.data().hasItems())
        FuzzSupport::require(engine.routes().size() == points.size(), "every point is a treasure place");
    else
        FuzzSupport::require(shown.routePointCount == 0 || shown.routePointCount == points.size(),
                             "a route is all its points or none");

    for (int second = 0; second < seconds; ++second) {
        engine.locationUpdated({at.latitude + second * 0.00003, at.longitude}, 5);
        requireRouteInWholeMetres(engine.tick() + engine.countdownStep());
        engine.snapshot();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const std::optional<ServerReply> reply = ServerReply::fromBody(document.object());
    const RunStart starts[] = {
        {},
        {.mode = GameMode::Free, .levelLength = 3000, .friendId = 10002, .addedLife = 14},
        RunStart::togetherRun(QStringLiteral("5001"), {}),
        RunStart::schoolRun(),
        RunStart::gameRace(3001),
    };
    for (const RunStart &start : starts)
        run(start, *reply);
    return 0;
}
