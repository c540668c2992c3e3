/*
 * Drives one run screen's logic around a run engine. Location fixes, headings, timer ticks, taps,
 * alert answers and server replies all go into the engine. Each engine call returns RunEvent
 * values, and apply() turns them into timers, requests, map state and signals for the screen, then
 * emits stateChanged once per batch. Each server request kind is tracked by a latest-request
 * context, so an answer to a superseded request is dropped. A reply that cannot be classified
 * leads to a wallet reread before the engine is told. Listening to location begins in
 * startLocation and stops on finish, on return to the menu, or on destruction.
 */
#include "run/ViewControllerModel.h"

#include "model/PhotoUploadReply.h"
#include "model/RaceProgressReply.h"
#include "model/RunStartReply.h"
#include "model/ServerTime.h"
#include "model/UserStatic.h"
#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "net/UrlValue.h"
#include "platform/app/LogText.h"
#include "platform/location/LocationService.h"
#include "platform/map/MapGeometry.h"
#include "platform/ui/Timers.h"
#include "services/SchoolRunValues.h"
#include "services/UploadImage.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "util/GameUtil.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cmath>

using platform::Coordinate;
using platform::HttpError;
using Type = RunEvent::Type;
using Timer = RunEvent::Timer;

namespace {

// Shown whenever the server answers but refuses a start, payment or race-progress call.
const QString requestFailed = QStringLiteral("请求失败，请重试...");
// Shown when a call could not be sent; revive payments skip it because their own alert asks again.
const QString networkFailed = QStringLiteral("网络连接出错或连接超时，请检查网络连接状态...");
// Shown when a start request's outcome stays unknown even after the wallet check.
const QString startUnconfirmed = QStringLiteral("网络不稳定，未能确认跑步已开始，请再次点击开始");
const QString startImage = QStringLiteral("play_begin.png");
const QString startImageNotReady = QStringLiteral("play_begin_can_no.png");
const QString weakestSignal = QStringLiteral("gps_signal1.png");
// The width in pixels that a picked photo is scaled to before upload; the height is passed as 0.
constexpr int photoWidth = 200;

// For example, id 3 gives "p3_d", while id 0 or 7 gives "p1_d".
QString runnerImageOf(qint64 id)
{
    // Only four characters have a marker; an unknown one runs as the first.
    return QStringLiteral("p%1_d").arg(id >= 1 && id <= 4 ? id : 1);
}

} // namespace

// The engine is built from the start data plus the school-run values, with the map's metre
// distance as its measure and the given random generator. The nickname, head image URL and runner
// marker are read from the session once, here. The signal image starts at the weakest until a fix
// arrives.
ViewControllerModel::ViewControllerModel(const RunStart &start, const HttpRequest &server,
                                         const TokenManage &session, const PlayerRefresh &refresh,
                                         PlayerState &player, const SchoolRun &schoolRun,
                                         platform::LocationService &location,
                                         const platform::UserDefaults &settings,
                                         const platform::CityMapLibrary *cityMaps, QObject *parent,
                                         QRandomGenerator *random)
    : ScreenModel(parent), m_engine(RunData::from(start, SchoolRunValues::from(schoolRun)),
                                    &platform::MapGeometry::metresBetweenCoordinates, random),
      m_server(server), m_session(session), m_refresh(refresh), m_player(player), m_location(&location),
      m_settings(settings), m_cityMaps(cityMaps), m_userName(ServerValue::toText(session.getUserNickName())),
      m_headUrl(ServerValue::toText(session.getHeaderImageUrl())),
      m_runnerImage(runnerImageOf(ServerValue::toInteger(session.getPersonId()))),
      m_signalImage(weakestSignal)
{}

// Reads the setting on every call, so a change made elsewhere shows at the next query.
bool ViewControllerModel::musicOn() const
{
    return GameUtil::getBackgroundMusic(m_settings);
}

// Connects only once while listening and never after the run has ended. m_listening is set before
// start() so that a fix delivered during start() is not dropped by locationUpdated's guard.
void ViewControllerModel::startLocation()
{
    if (m_listening || m_engine.hasEnded() || !m_location)
        return;
    connect(m_location, &platform::LocationService::positionUpdated, this,
            &ViewControllerModel::locationUpdated);
    connect(m_location, &platform::LocationService::headingUpdated, this,
            &ViewControllerModel::headingUpdated);
    connect(m_location, &platform::LocationService::failed, this, &ViewControllerModel::locationFailed);
    m_listening = true;
    m_location->start();
}

// Stops the location service if this model is still listening, so it stops sending fixes once the
// model is destroyed.
ViewControllerModel::~ViewControllerModel()
{
    stopLocation();
}

// Rounds to a tenth, then truncates toward zero. For example, 12.96 becomes 13.0 and then 13,
// while 12.94 becomes 12.9 and then 12.
int ViewControllerModel::distanceLabelMetres(double metres)
{
    return int(std::trunc(std::round(metres * 10) / 10));
}

// A missing, negative or NaN accuracy (NaN fails >= 0) gives the weakest image. For example, 7.5 m
// gives gps_signal4.png, 25 m gives gps_signal2.png and 31 m gives gps_signal1.png.
QString ViewControllerModel::signalImageFor(std::optional<double> accuracy)
{
    if (!accuracy || !(*accuracy >= 0))
        return weakestSignal;
    const double a = *accuracy;
    const int bars = a <= 5 ? 5 : a <= 10 ? 4 : a <= 20 ? 3 : a <= 30 ? 2 : 1;
    return QStringLiteral("gps_signal%1.png").arg(bars);
}

// Before any fix or location failure, the ready image shows. After one, the not-ready image shows
// until the engine reports GPS ready.
QString ViewControllerModel::startButtonImage() const
{
    return !m_hadFix || m_engine.gpsReady() ? startImage : startImageNotReady;
}

// A photo upload takes precedence with its own text. Otherwise loading is on while any request is
// pending, and it shows the checking text while any wallet check runs.
void ViewControllerModel::updateLoading()
{
    if (isUploadingPhoto())
        setLoading(true, QStringLiteral("正在上传照片..."));
    else
        setLoading(std::any_of(m_requests.cbegin(), m_requests.cend(),
                               [](const platform::LatestRequest &request) { return request.isPending(); }),
                   std::find(m_checking.cbegin(), m_checking.cend(), true) != m_checking.cend()
                       ? CallOutcome::checkingText
                       : defaultLoadingText());
}

// Kept here as well, because tick skips the treasure line and speed needle while the app is
// inactive.
void ViewControllerModel::setAppActive(bool active)
{
    m_appActive = active;
    m_engine.setAppActive(active);
}

void ViewControllerModel::setMapPresent(bool present)
{
    m_engine.setMapPresent(present);
}

// Invalid coordinates, and fixes arriving after stopLocation, are ignored. m_hadFix switches
// startButtonImage from its default to the engine's GPS state.
void ViewControllerModel::locationUpdated(const platform::LocationFix &fix)
{
    if (!fix.coordinate.isValid() || !m_listening)
        return;
    const Coordinate at = fix.coordinate;
    // An accuracy that is not a size cannot vouch for the fix.
    std::optional<double> accuracy = fix.horizontalAccuracy;
    if (accuracy && !(*accuracy >= 0))
        accuracy.reset();
    m_hadFix = true;
    m_signalImage = signalImageFor(accuracy);
    m_engine.locationUpdated(at, accuracy);
    // The map shows the runner at every fix; before the start it also follows every fix.
    emit userLocationChanged(at, accuracy.value_or(0));
    // Centres while the start button is visible, or before the start when there are items on the
    // map.
    if (m_startVisible || (!m_engine.gameStarted() && data().hasItems()))
        emit centreRequested(at);
    emit stateChanged();
}

void ViewControllerModel::headingUpdated(const platform::LocationHeading &heading)
{
    if (m_listening)
        emit headingChanged(heading.degrees);
}

// A failure counts as having had a fix, so the start button can show the not-ready image, and the
// signal drops to the weakest.
void ViewControllerModel::locationFailed(const QString &error)
{
    qInfo().noquote() << QStringLiteral("定位出错error:%1").arg(error);
    m_signalImage = weakestSignal;
    m_hadFix = true;
    m_engine.locationFailed();
    emit stateChanged();
}

// The engine decides what a start tap does; it is told only whether the session holds a non-empty
// token.
void ViewControllerModel::playBegin()
{
    apply(m_engine.startTapped(!ServerValue::toText(m_session.getToken()).isEmpty()));
}

// Toggles; the same tap opens a closed panel and closes an open one.
void ViewControllerModel::gameOption()
{
    m_optionPanelShown = !m_optionPanelShown;
    emit stateChanged();
}

void ViewControllerModel::GameNextPoint()
{
    // The skip button sits on the option panel, which a tap on it opens or closes like the option button.
    gameOption();
    apply(m_engine.nextPointTapped());
}

void ViewControllerModel::GameRestart()
{
    apply(m_engine.restartTapped());
}

// Only closes the option panel; leaving the run comes from engine events.
void ViewControllerModel::GameReturn()
{
    m_optionPanelShown = false;
    emit stateChanged();
}

void ViewControllerModel::GameFinish()
{
    apply(m_engine.finishTapped());
}

// The ticket emitted with pickUpStarted ties this end of the animation to its pick-up in the
// engine.
void ViewControllerModel::prizeAnimationEnded(quint64 ticket)
{
    apply(m_engine.applyPrize(ticket));
}

// Ignored unless the photo button is shown, the engine waits for a photo and no upload is running.
void ViewControllerModel::TakePhoto()
{
    if (m_photoButtonVisible && m_engine.waitsForPhoto() && !isUploadingPhoto())
        emit photoPickerRequested();
}

// A photo that is too large only shows a message; the engine is not told, so it still waits for a
// photo.
void ViewControllerModel::photoPicked(const platform::PickedPhoto &picked)
{
    if (picked.tooLarge) {
        emit info(platform::PickedPhoto::tooLargeText());
        return;
    }
    const std::optional<QImage> &photo = picked.photo;
    const QImage scaled = photo ? UploadImage::imageWithImageSimple(*photo, QSize(photoWidth, 0)) : QImage();
    // No photo, or a failed scale, is reported to the engine as a cancelled photo.
    if (scaled.isNull()) {
        apply(m_engine.photoCancelled());
        return;
    }
    m_photo = scaled;
    apply(m_engine.photoTaken());
}

// The upload's context makes the loading text show the photo message until the callback finishes
// it. The engine gets success only when a reply came and it was accepted, and it gets confirmation
// as the inverse of the unconfirmed flag.
void ViewControllerModel::uploadPhoto(const QString &runId)
{
    QObject *context = m_photoUpload.start();
    updateLoading();
    UploadImage::PostImageRequest(
        context, m_server.runs(), runId, m_photo,
        {{QStringLiteral("title"), QStringLiteral("IOS上传照片")},
         {QStringLiteral("content"), QStringLiteral("IOS校园长跑上传照片...")}},
        [this, context](std::optional<PhotoUploadReply> reply, bool unconfirmed) {
            m_photoUpload.finish(context);
            updateLoading();
            apply(m_engine.photoUploadReplied(reply && reply->accepted(), !unconfirmed));
        });
}

// Returns a reference to the member pointer so that start and stop can replace or clear it in
// place. Revive falls through to m_reviveTimer.
QTimer *&ViewControllerModel::timerFor(Timer timer)
{
    switch (timer) {
    case Timer::Countdown:
        return m_countdownTimer;
    case Timer::Tick:
        return m_tickTimer;
    case Timer::Revive:
        break;
    }
    return m_reviveTimer;
}

// A non-null pointer means running, because stopTimer always clears the pointer.
bool ViewControllerModel::isTimerRunning(Timer timer) const
{
    const QTimer *running = timer == Timer::Countdown ? m_countdownTimer
                            : timer == Timer::Tick    ? m_tickTimer
                                                      : m_reviveTimer;
    return running != nullptr;
}

// Starting a timer that already runs replaces it with a fresh one-second timer wired to that
// timer's handler.
void ViewControllerModel::startTimer(Timer timer)
{
    QTimer *&slot = timerFor(timer);
    delete slot;
    slot = new QTimer(this);
    slot->setInterval(1000);
    switch (timer) {
    case Timer::Countdown:
        connect(slot, &QTimer::timeout, this, &ViewControllerModel::countdownStep);
        break;
    case Timer::Tick:
        connect(slot, &QTimer::timeout, this, &ViewControllerModel::tick);
        break;
    case Timer::Revive:
        connect(slot, &QTimer::timeout, this, &ViewControllerModel::reviveStep);
        break;
    }
    slot->start();
}

void ViewControllerModel::stopTimer(Timer timer)
{
    QTimer *&slot = timerFor(timer);
    // A timer may stop itself from its own timeout.
    if (slot)
        slot->deleteLater();
    // Clearing the slot makes any timeout already queued from this timer return early in its
    // handler.
    slot = nullptr;
}

// Drops a timeout that arrives after the countdown was stopped.
void ViewControllerModel::countdownStep()
{
    if (!m_countdownTimer)
        return;
    apply(m_engine.countdownStep());
    emit countdownStepped();
}

// Each tick's events are applied one by one, and a single stateChanged follows.
void ViewControllerModel::tick()
{
    if (!m_tickTimer)
        return;
    const QList<RunEvent> events = m_engine.tick();
    for (const RunEvent &event : events)
        apply(event);
    // The treasure line and speed needle are refreshed only while the run goes on and the app is
    // active.
    if (!m_engine.hasEnded() && m_appActive) {
        updateTreasureLine();
        if (m_engine.gameStarted())
            emit speedShown(m_engine.needleSpeed());
    }
    emit stateChanged();
}

void ViewControllerModel::reviveStep()
{
    if (m_reviveTimer)
        apply(m_engine.reviveStep());
}

// A line is drawn only when the engine has a treasure, a marker was placed and the line was not
// cleared. Its label uses the same metre rounding as the distance label.
void ViewControllerModel::updateTreasureLine()
{
    if (!m_engine.treasurePresent() || m_treasureLineCleared || !m_treasureMarker) {
        m_treasureLine.reset();
        return;
    }
    const platform::Coordinate runner = m_engine.myLocation();
    m_treasureLine = TreasureLine{
        *m_treasureMarker, runner,
        distanceLabelMetres(platform::MapGeometry::metresBetweenCoordinates(runner, *m_treasureMarker))};
}

// The route keeps the total set by the last BeginRoute event, along with the event's points,
// coordinate and value.
void ViewControllerModel::drawRoute(const RunEvent &event)
{
    // Every line goes; with no point left nothing is drawn again.
    if (event.points.isEmpty()) {
        clearOverlays();
        return;
    }
    m_route = Route{event.points, m_routeTotal, event.coordinate, event.value};
}

// The route has flags (annotations) and lines (overlays). Each clear hides only its own part, and
// the route is dropped once both are hidden.
void ViewControllerModel::clearAnnotations()
{
    m_mapItems.clear();
    m_treasureMarker.reset();
    m_treasureLine.reset();
    if (m_route)
        m_route->flagsShown = false;
    if (m_route && !m_route->linesShown)
        m_route.reset();
}

void ViewControllerModel::clearOverlays()
{
    m_treasureLine.reset();
    if (m_route)
        m_route->linesShown = false;
    if (m_route && !m_route->flagsShown)
        m_route.reset();
}

// One stateChanged follows the whole batch, so the screen redraws once per engine call.
void ViewControllerModel::apply(const QList<RunEvent> &events)
{
    for (const RunEvent &event : events)
        apply(event);
    emit stateChanged();
}

void ViewControllerModel::apply(const RunEvent &event)
{
    switch (event.type) {
    case Type::PlaySound:
        emit soundRequested(event.value);
        break;
    case Type::StartTimer:
        startTimer(event.timer);
        break;
    case Type::StopTimer:
        stopTimer(event.timer);
        break;
    case Type::ShowAlert:
        ask(event);
        break;
    case Type::CloseAlert:
        emit promptWithdrawn(event.value);
        break;
    case Type::ShowInfo:
        emit info(event.text);
        break;
    case Type::SendStartRequest:
        sendStart(event);
        break;
    case Type::SendPayment:
        sendPayment(event);
        break;
    case Type::ShowStartButton:
        m_startVisible = event.value != 0;
        break;
    case Type::SpinOptionButton:
        m_optionSpinning = event.value != 0;
        break;
    case Type::HideOptionPanel:
        m_optionPanelShown = false;
        break;
    case Type::ShowAwardPanel:
        m_awardPanelShown = true;
        break;
    case Type::ClearAnnotations:
        clearAnnotations();
        break;
    case Type::ClearAnnotationsLater:
        // The event's value is in milliseconds and is given to the platform delay in seconds.
        platform::after(this, event.value / 1000.0, [this] {
            clearAnnotations();
            emit stateChanged();
        });
        break;
    case Type::ClearOverlays:
        clearOverlays();
        break;
    case Type::BeginRoute:
        m_routeTotal = event.value;
        break;
    case Type::DrawRoute:
        drawRoute(event);
        break;
    case Type::ResetMapRotation:
        emit mapRotationResetRequested();
        break;
    case Type::ShowPhotoButton:
        m_photoButtonVisible = event.value != 0;
        break;
    case Type::SendRaceProgress:
        sendRaceProgress(event);
        break;
    case Type::SendPhotoUpload:
        uploadPhoto(event.runId);
        break;
    // Rebuilds the map items from the engine's current list, skipping those already eaten.
    case Type::PlaceItems:
        m_mapItems.clear();
        for (const AwardItem &item : m_engine.items())
            if (!item.isAte)
                m_mapItems.append({item.index, item.type, {item.lat, item.lon}});
        break;
    case Type::HideItem:
        // Removes every map item whose index equals the event's value.
        m_mapItems.removeIf([&event](const MapItem &item) { return item.index == event.value; });
        break;
    case Type::ClearItems:
        m_mapItems.clear();
        break;
    // A newly placed treasure shows its line again, even after an earlier ClearTreasureLine.
    case Type::PlaceTreasure:
        m_treasureMarker = event.coordinate;
        m_treasureLineCleared = false;
        break;
    case Type::ClearTreasureLine:
        m_treasureLineCleared = true;
        m_treasureLine.reset();
        break;
    case Type::HideTreasure:
        m_treasureMarker.reset();
        break;
    case Type::CentreMap:
        emit centreRequested(event.coordinate);
        break;
    case Type::PickUp:
        emit pickUpStarted(event.value, event.ticket);
        break;
    case Type::ShowAmount:
        emit amountShown(event.value);
        break;
    // Stops listening and cancels any race-progress request, so a late answer does not reach the
    // ended engine.
    case Type::Finished: {
        stopLocation();
        m_raceProgress.cancel();
        // The engine keeps no clock: the run ends now, told in the form of its start.
        RunResult result = event.result;
        result.endTime = ServerTime::like(result.startTime.value_or(QString()), QDateTime::currentDateTime());
        emit finished(result);
        break;
    }
    case Type::ReturnToMenu:
        stopLocation();
        emit returnToMenu();
        break;
    }
}

// Each button's callback reports the alert's tag and the button's index to the engine, and applies
// what it returns.
void ViewControllerModel::ask(const RunEvent &event)
{
    QList<platform::Prompt::Button> buttons;
    for (int index = 0; index < event.buttons.size(); ++index)
        buttons.append({event.buttons.at(index),
                        [this, tag = event.value, index] { apply(m_engine.alertAnswered(tag, index)); }});
    emit prompt({.title = event.title, .message = event.text, .buttons = buttons, .tag = event.value});
}

// Starting a request of a kind supersedes any earlier one of that kind, so its reply will fail
// endRequest.
QObject *ViewControllerModel::beginRequest(Request request)
{
    QObject *context = m_requests[index(request)].start();
    // The check of an older request of the kind, if one ran, is dropped with it.
    m_checking[index(request)] = false;
    updateLoading();
    return context;
}

// Returns false for a context that is no longer the latest of its kind; callers then drop the
// reply.
bool ViewControllerModel::endRequest(Request request, const QObject *context)
{
    if (!m_requests[index(request)].finish(context))
        return false;
    updateLoading();
    return true;
}

// The member-function pointer picks the school or normal start call. The school flag is also sent
// as 1 or 0.
void ViewControllerModel::sendStart(const RunEvent &event)
{
    QObject *context = beginRequest(Request::Start);
    const auto completed = [this, context](const ServerReply &reply) {
        replied(Request::Start, context, reply);
    };
    const auto fail = [this, context](const HttpError &error) { failed(Request::Start, context, error); };
    const RunEvent::StartRequest &request = event.start;
    const auto start = request.forSchool ? &RunsApi::startRunForSchool : &RunsApi::StartRun;
    // Every run this app starts is of the server's first run type.
    (m_server.runs().*start)(context, request.at.latitude, request.at.longitude, 1, request.friendId,
                             request.levelLength, request.forSchool ? 1 : 0, completed, fail);
}

// The event's value is the number of diamonds to deduct. Revive and skip payments are tracked as
// separate request kinds.
void ViewControllerModel::sendPayment(const RunEvent &event)
{
    const Request request =
        event.payment == RunEvent::Payment::Revive ? Request::RevivePayment : Request::SkipPayment;
    QObject *context = beginRequest(request);
    m_server.userStatic().ReduceDiamonds(
        context, event.value,
        [this, request, context](const ServerReply &reply) { replied(request, context, reply); },
        [this, request, context](const HttpError &error) { failed(request, context, error); });
}

// The engine gets back the ticket of the point it asked about, so it can match the answer.
void ViewControllerModel::sendRaceProgress(const RunEvent &event)
{
    // A newer point's progress makes an older answer stale.
    QObject *context = m_raceProgress.start();
    const quint64 ticket = event.ticket;
    const RunEvent::RaceProgress &progress = event.progress;
    m_server.runs().UpdateLastPoint(
        context, UrlValue::id(progress.gameId), progress.metres, progress.seconds, progress.nextPoint,
        [this, context, ticket](const ServerReply &reply) {
            // A refusal shows a message; the rank is read from the reply's data whatever the
            // outcome, and success means Done only.
            const CallOutcome::Kind outcome = CallOutcome::of(reply, "UpdateLastPoint");
            if (outcome == CallOutcome::Kind::Refused)
                emit info(requestFailed);
            raceProgressAnswered(context, ticket, outcome == CallOutcome::Kind::Done,
                                 RaceProgressReply::fromData(reply.data()).rank);
        },
        [this, context, ticket](const HttpError &error) {
            // Any HTTP error counts as failure with rank 0; a message is shown only when the call
            // was not sent.
            if (CallOutcome::of(error) == CallOutcome::Kind::NotSent)
                emit info(networkFailed);
            raceProgressAnswered(context, ticket, false, 0);
        });
}

void ViewControllerModel::raceProgressAnswered(const QObject *context, quint64 ticket, bool success,
                                               qint64 rank)
{
    m_raceProgress.finish(context);
    apply(m_engine.raceProgressReplied(ticket, success, rank));
}

// Only start replies are parsed as RunStartReply; payment replies pass an empty one.
void ViewControllerModel::replied(Request request, QObject *context, const ServerReply &reply)
{
    qDebug().noquote() << "run request reply:" << platform::escapedJsonForLog(reply.body());
    const bool start = request == Request::Start;
    settle(request, context, CallOutcome::of(reply, start ? "StartRun" : "ReduceDiamonds"),
           start ? RunStartReply::fromData(reply.data()) : RunStartReply{});
}

void ViewControllerModel::failed(Request request, QObject *context, const HttpError &error)
{
    qInfo().noquote() << QStringLiteral("网络连接出错:%1").arg(error.message);
    settle(request, context, CallOutcome::of(error), {});
}

// An unknown outcome leaves the request open during the wallet check, so loading stays on. Other
// outcomes settle it only if it is still the latest of its kind.
void ViewControllerModel::settle(Request request, QObject *context, CallOutcome::Kind outcome,
                                 const RunStartReply &start)
{
    if (outcome == CallOutcome::Kind::Unknown) {
        checkWallet(request, context);
        return;
    }
    if (!endRequest(request, context))
        return;
    if (outcome == CallOutcome::Kind::Refused)
        emit info(requestFailed);
    // A revive under way asks again through its own alert instead.
    else if (outcome == CallOutcome::Kind::NotSent && request != Request::RevivePayment)
        emit info(networkFailed);
    answer(request, outcome == CallOutcome::Kind::Done, start);
}

// The check is marked before rereading, so updateLoading shows the checking text. The flag is
// cleared before endRequest, so a superseded check leaves no stale mark.
void ViewControllerModel::checkWallet(Request request, QObject *context)
{
    m_checking[index(request)] = true;
    updateLoading();
    m_refresh.readWallet(context, [this, request, context](PlayerRefresh::Outcome read) {
        m_checking[index(request)] = false;
        if (!endRequest(request, context))
            return;
        // Diamonds are passed only when the wallet was read; otherwise the engine gets an empty
        // value.
        std::optional<qint64> diamonds;
        if (read == PlayerRefresh::Outcome::Read)
            diamonds = m_player.wallet()->Diamonds();
        switch (request) {
        case Request::Start:
            // No wallet tells whether the server began a run; this screen has not.
            emit info(startUnconfirmed);
            apply(m_engine.startReplied(false, {}));
            break;
        case Request::RevivePayment:
            apply(m_engine.paymentUnconfirmed(RunEvent::Payment::Revive, diamonds));
            break;
        case Request::SkipPayment:
            apply(m_engine.paymentUnconfirmed(RunEvent::Payment::Skip, diamonds));
            break;
        }
    });
}

// A successful payment marks the player's wallet outdated, then the engine learns which payment
// succeeded or failed.
void ViewControllerModel::answer(Request request, bool success, const RunStartReply &start)
{
    switch (request) {
    case Request::Start:
        apply(m_engine.startReplied(success, start));
        break;
    case Request::RevivePayment:
    case Request::SkipPayment:
        if (success)
            m_player.walletOutdated();
        apply(m_engine.paymentReplied(request == Request::RevivePayment ? RunEvent::Payment::Revive
                                                                        : RunEvent::Payment::Skip,
                                      success));
        break;
    }
}

// Safe to call repeatedly; only the first call after startLocation disconnects the service and
// stops it.
void ViewControllerModel::stopLocation()
{
    if (!m_listening)
        return;
    m_listening = false;
    if (m_location) {
        disconnect(m_location, nullptr, this, nullptr);
        m_location->stop();
    }
}
