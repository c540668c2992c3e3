/*
 * Backs the route editor for one game: it follows the player's position, loads the game's points
 * from the server on open, and in editing mode lets the player add, delete and drag the last
 * point. drawing() turns the route and mode into markers, a line and rings for the map. A save
 * uploads places one at a time through a chain of AddGamePoints calls, checks the server's route
 * when an answer is lost, and reads the route back at the end. m_request pairs each reply with the
 * call that started it, m_uploading blocks edits and saves while a chain runs, and requestEnded
 * clears both waits and reports any failure.
 */
#include "games/CreateRouteModel.h"

#include "model/RoutePoints.h"
#include "net/CallOutcome.h"
#include "net/HttpRequest.h"
#include "platform/http/HttpError.h"
#include "platform/location/LocationService.h"
#include "platform/map/OfflineMapService.h"

#include <cmath>
#include <utility>

using platform::Coordinate;
using platform::HttpError;

namespace {

const QString editingTitle = QStringLiteral("删除此点标");
constexpr double innerRingMetres = RouteModel::nearestMetres;
constexpr double outerRingMetres = RouteModel::farthestMetres;

// The server answered, but not with a reply that says the request was done (as against no answer at all).
bool isRefusal(const HttpError &error)
{
    // A status, content-type or JSON error means the server replied; only getPoints uses this, to
    // tell a refusal from having no answer at all.
    return error.code == HttpError::Code::HttpStatus || error.code == HttpError::Code::ContentType ||
           error.code == HttpError::Code::InvalidJson;
}

std::optional<Coordinate> centreOfCity(const platform::OfflineMapService *maps, const QString &city)
{
    // With no map service, or a city it does not know, the model has no city centre.
    if (!maps)
        return std::nullopt;
    const auto found = maps->cityNamed(city);
    return found ? std::optional(found->centre) : std::nullopt;
}

} // namespace

CreateRouteModel::CreateRouteModel(const RouteEditorSetup &setup, const HttpRequest &server,
                                   platform::LocationService &location,
                                   const platform::OfflineMapService *maps, QObject *parent)
    : ScreenModel(parent), m_server(server), m_location(location), m_maps(maps), m_gameId(setup.gameId),
      m_cityCentre(centreOfCity(maps, setup.city))
{}

const platform::CityMapLibrary *CreateRouteModel::cityMaps() const
{
    return m_maps ? &m_maps->library() : nullptr;
}

QString CreateRouteModel::uploadButtonImage() const
{
    // Editing shows the confirm picture and display shows the next-step picture.
    return m_mode == Mode::Editing ? QStringLiteral("sure_create.png") : QStringLiteral("next_step.png");
}

QString CreateRouteModel::lengthText() const
{
    // The length is rounded to whole metres, so 1234.6 shows as "1235m".
    return QStringLiteral("%1m").arg(std::llround(m_route.length()));
}

RouteDrawing CreateRouteModel::drawing() const
{
    RouteDrawing drawing;
    drawing.mode = m_mode;
    const QList<Coordinate> &places = m_route.places();
    const bool editing = m_mode == Mode::Editing;
    // While editing every marker carries the delete title and only the last one can be dragged; on
    // display they are numbered from 1, so index 0 is "第1个点".
    for (int index = 0; index < places.size(); ++index) {
        drawing.markers.append({.index = index,
                                .coordinate = places[index],
                                .title = editing ? editingTitle : QStringLiteral("第%1个点").arg(index + 1),
                                .draggable = editing && index == places.size() - 1});
    }
    // A line needs at least two places.
    if (places.size() >= 2)
        drawing.line = places;
    // Both rings are centred on the last place, one at each of RouteModel's distances.
    if (editing && !places.isEmpty())
        drawing.rings = {{places.last(), innerRingMetres}, {places.last(), outerRingMetres}};
    return drawing;
}

void CreateRouteModel::open()
{
    // Following starts before the read so that fixes already arrive while the points load.
    followPosition();
    getPoints();
}

void CreateRouteModel::followPosition()
{
    // Starting twice would connect locationUpdated twice, so a second call does nothing.
    if (m_listening)
        return;
    m_listening = true;
    connect(&m_location, &platform::LocationService::positionUpdated, this,
            &CreateRouteModel::locationUpdated);
    m_location.start();
    emit stateChanged();
}

void CreateRouteModel::locationUpdated(const platform::LocationFix &fix)
{
    // Invalid fixes are dropped without replacing the last good one.
    if (!fix.coordinate.isValid())
        return;
    const Coordinate at = fix.coordinate;
    m_lastFix = at;
    // A missing or negative accuracy is reported as 0.
    const double accuracy = fix.horizontalAccuracy.value_or(0);
    emit userLocationChanged(at, accuracy >= 0 ? accuracy : 0);
    // std::exchange reads and clears the flag, so only the first fix after the request centres the
    // map.
    if (std::exchange(m_centreOnNextFix, false))
        emit centreRequested(at);
}

void CreateRouteModel::myLocation()
{
    if (!m_listening) {
        // The latest fix is as old as the stop: the next one is where the player is.
        m_centreOnNextFix = true;
        followPosition();
        return;
    }
    // While listening but before any fix, this does nothing.
    if (m_lastFix)
        emit centreRequested(*m_lastFix);
}

void CreateRouteModel::stopLocate()
{
    if (!m_listening)
        return;
    m_listening = false;
    // The disconnect undoes followPosition's connect, so a later start connects once again.
    disconnect(&m_location, &platform::LocationService::positionUpdated, this,
               &CreateRouteModel::locationUpdated);
    m_location.stop();
    emit stateChanged();
}

void CreateRouteModel::back()
{
    emit goBack();
}

void CreateRouteModel::showRoute(Mode mode)
{
    m_mode = mode;
    emit stateChanged();
    emit drawingChanged();
}

void CreateRouteModel::routeChanged()
{
    emit stateChanged();
    emit drawingChanged();
}

void CreateRouteModel::EditRoute()
{
    if (m_uploading)
        return;
    showRoute(Mode::Editing);
}

void CreateRouteModel::myMapClick(Coordinate at)
{
    if (!mayEdit())
        return;
    // A full route gets its own message before add's rules are applied.
    if (m_route.isFull()) {
        emit info(fullText());
        return;
    }
    if (!m_route.add(at)) {
        emit info(ruleText());
        return;
    }
    routeChanged();
}

void CreateRouteModel::deletePlace(int index)
{
    if (!mayEdit())
        return;
    if (m_route.serverHolds(index)) {
        emit prompt({.title = QStringLiteral("提示"),
                     .message = heldText(),
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
        return;
    }
    if (!m_route.remove(index)) {
        emit info(ruleText());
        return;
    }
    routeChanged();
}

void CreateRouteModel::dragEnded(int index, Coordinate to)
{
    // Only the last place can move, but the drawing is rebuilt either way so a refused drag shows
    // the marker back where the route keeps it.
    if (mayEdit() && index == m_route.count() - 1)
        m_route.moveLast(to);
    routeChanged();
}

void CreateRouteModel::sureCreate()
{
    // A save is ignored while a chain runs or any read, such as the opening one, is pending.
    if (m_uploading || m_request.isPending())
        return;
    // On display the route is as the server holds it: the button finishes the route.
    if (m_mode == Mode::Display) {
        emit goBack();
        return;
    }
    if (m_route.count() < RouteModel::fewestToUpload) {
        emit info(tooFewText());
        return;
    }
    // m_uploading stays set until requestEnded, across every link of the chain and any check.
    m_uploading = true;
    uploadNext();
}

void CreateRouteModel::uploadNext()
{
    // nextUpload is the first place not yet confirmed; once it passes the end, everything has been
    // sent and the route is read back.
    const int index = m_route.nextUpload();
    if (index >= m_route.count()) {
        readBack();
        return;
    }
    setLoading(true);
    // A later start supersedes this context, and finish returns false for its reply, which is then
    // dropped.
    QObject *context = m_request.start();
    const Coordinate place = m_route.places().at(index);
    m_server.games().AddGamePoints(
        context, m_gameId, index, place.latitude, place.longitude,
        [this, context, index](const ServerReply &reply) {
            if (!m_request.finish(context))
                return;
            switch (CallOutcome::of(reply, "AddGamePoints")) {
            case CallOutcome::Kind::Done:
                // Nothing edits the route while the chain runs, so the place confirmed is the one sent.
                m_route.confirmUploaded(index);
                showProgress();
                uploadNext();
                return;
            case CallOutcome::Kind::Unknown:
                checkUpload();
                return;
            case CallOutcome::Kind::Refused:
            // Places already confirmed are kept, so the next press resumes from nextUpload.
            case CallOutcome::Kind::NotSent:
                requestEnded(retryText());
                return;
            }
        },
        [this, context](const HttpError &error) {
            if (!m_request.finish(context))
                return;
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown)
                checkUpload();
            else
                requestEnded(retryText());
        });
}

void CreateRouteModel::showProgress()
{
    // With three places confirmed the progress reads "已上传:3".
    m_progressText = QStringLiteral("已上传:%1").arg(m_route.nextUpload());
    emit stateChanged();
}

// Every read of the server's route shares this path: an error, a failed reply or rows that cannot
// be read end with the unchecked message, and take runs only on good rows.
void CreateRouteModel::readServerRoute(const QString &loadingText,
                                       std::function<void(const QList<Coordinate> &held)> take)
{
    setLoading(true, loadingText);
    QObject *context = m_request.start();
    m_server.games().GetGamePointsByGameId(
        context, m_gameId,
        [this, context, take = std::move(take)](const ServerReply &reply) {
            if (!m_request.finish(context))
                return;
            const std::optional<QList<Coordinate>> held = RoutePoints::fromRows(reply.data());
            if (!reply.succeeded() || !held)
                requestEnded(CallOutcome::uncheckedText);
            else
                take(*held);
        },
        [this, context](const HttpError &) {
            if (m_request.finish(context))
                requestEnded(CallOutcome::uncheckedText);
        });
}

void CreateRouteModel::checkUpload()
{
    readServerRoute(CallOutcome::checkingText, [this](const QList<Coordinate> &held) {
        // For example, if the server's places move nextUpload from 2 to 3, the lost answer was
        // taken and place 3 is sent next.
        const int before = m_route.nextUpload();
        m_route.takeServerPlaces(held);
        showProgress();
        // The place whose answer was lost is held: the chain goes on. Otherwise it stops where the server's
        // route ends, and the next press sends from there.
        if (m_route.nextUpload() > before)
            uploadNext();
        else
            requestEnded(retryText());
    });
}

void CreateRouteModel::readBack()
{
    readServerRoute(defaultLoadingText(), [this](const QList<Coordinate> &held) { routeReadBack(held); });
}

void CreateRouteModel::routeReadBack(const QList<Coordinate> &held)
{
    m_route.takeServerPlaces(held);
    if (m_route.serverHoldsMore()) {
        // Places the server has no call to delete: what it holds is shown, and said.
        const int extra = int(held.size()) - m_route.count();
        m_route.loadFromServer(held);
        showRoute(Mode::Display);
        requestEnded(serverHoldsMoreText(extra));
        return;
    }
    if (m_route.nextUpload() < m_route.count()) {
        // The server lacks a place it confirmed: the next press sends from there.
        showProgress();
        requestEnded(retryText());
        return;
    }
    // On success the route becomes exactly what the server holds, shown in display mode, with no
    // error.
    m_progressText = uploadedText();
    m_route.loadFromServer(held);
    showRoute(Mode::Display);
    requestEnded({});
}

void CreateRouteModel::requestEnded(const QString &failure)
{
    // An empty failure ends the wait without telling the player anything.
    m_uploading = false;
    setLoading(false);
    emit stateChanged();
    if (!failure.isEmpty())
        emit error(failure);
}

void CreateRouteModel::getPoints()
{
    setLoading(true);
    QObject *context = m_request.start();
    m_server.games().GetGamePointsByGameId(
        context, m_gameId,
        [this, context](const ServerReply &reply) {
            if (m_request.finish(context))
                pointsReceived(reply);
        },
        [this, context](const HttpError &error) {
            if (m_request.finish(context))
                requestEnded(isRefusal(error) ? retryText() : QString());
        });
}

void CreateRouteModel::pointsReceived(const ServerReply &reply)
{
    if (!reply.succeeded()) {
        requestEnded(retryText());
        return;
    }
    // The wait ends before the rows are looked at, so each outcome below leaves the screen usable.
    requestEnded({});
    const std::optional<QList<Coordinate>> places = RoutePoints::fromRows(reply.data());
    // Unreadable rows leave the current layout in place and only inform the player.
    if (!places) {
        emit info(noPointsText());
        return;
    }
    // Without points on the server, whatever is laid out here stays, to be edited.
    if (places->isEmpty())
        return;
    m_route.loadFromServer(*places);
    showRoute(Mode::Display);
    // The route is what the player came to see: a fix after it does not take the map away from it.
    m_centreOnNextFix = false;
    emit placesInViewRequested(*places);
}
