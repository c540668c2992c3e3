#pragma once

#include "model/RunResult.h"
#include "model/RunStart.h"
#include "model/RunStartReply.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/location/LocationFix.h"
#include "platform/map/Coordinate.h"
#include "platform/media/PickedPhoto.h"
#include "platform/ui/ScreenModel.h"
#include "run/RunEngine.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class QRandomGenerator;
class QTimer;
class ServerReply;
class SchoolRun;
class TokenManage;

namespace platform {
class CityMapLibrary;
class LocationService;
class UserDefaults;
struct HttpError;
struct LocationHeading;
} // namespace platform

// The run screen apart from its widgets: the run engine of one run, the one-second timers that drive it,
// the location fixes that feed it, and the server requests it asks for (the start, the diamond payments, a
// race's progress).
// It keeps what the screen shows as typed state, announces each change with stateChanged(), and says through
// its other signals what the player must hear or be told and where the app goes next.
//
// The location service runs from startLocation() until the run ends or the model goes, whichever comes first.
// The latest request of each kind wins: its reply reaches the engine as the reply of that request only, a
// newer request of the same kind drops the older one's reply, and nothing arrives once the model is gone.
// The model waits (loading, "Loading...") while a start or a payment is under way, and ("正在上传照片...")
// while the photo goes up. A race's progress shows no overlay and its reply counts only for the run that
// sent it: a restart or the end drops it. The engine's alerts become prompts whose buttons answer it.
//
// A refused start or payment says "请求失败，请重试..."; one that could not be sent, the network failure. A
// payment accepted spent diamonds the reply does not count: the PlayerState's wallet is marked outdated.
// When the answer to a start or a payment is lost after the request may have arrived, nothing is granted on
// it: the model waits, saying it is checking, while it reads the wallet again (so the stamina and diamonds
// the app shows are the server's), then tells the player the start is not confirmed and may be tapped again,
// or that the payment is not confirmed, with the diamonds the server holds. A race's progress whose answer is
// lost goes unsaid: the next point's progress carries the whole race so far.
class ViewControllerModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum class Request
    {
        Start,
        RevivePayment,
        SkipPayment,
    };

    // The line from the treasure to the runner and the distance written at its middle.
    struct TreasureLine
    {
        platform::Coordinate treasure;
        platform::Coordinate runner;
        int metres = 0;

        friend bool operator==(const TreasureLine &, const TreasureLine &) = default;
    };

    // The markers of an item set still on the map.
    struct MapItem
    {
        int index = 0;
        int type = 0; // RunRules::Kind of the prize
        platform::Coordinate coordinate;

        friend bool operator==(const MapItem &, const MapItem &) = default;
    };

    // A school run's or race's way on as last drawn: the points still to reach, the next first, out of how
    // many the route had, where the runner is and the metres to the next point. The lines go when every
    // line leaves the map, the flags and the distance when every marker does; both come back at the next
    // drawing.
    struct Route
    {
        QList<platform::Coordinate> points;
        int total = 0;
        platform::Coordinate runner;
        int metres = 0;
        bool linesShown = true;
        bool flagsShown = true;

        friend bool operator==(const Route &, const Route &) = default;
    };

    // The settings say whether the music plays; the city maps, when given, are drawn under the run (both
    // outlive the model). `random` draws treasure places and diamonds; the global generator when none is
    // given.
    ViewControllerModel(const RunStart &start, const HttpRequest &server, const TokenManage &session,
                        const PlayerRefresh &refresh, PlayerState &player, const SchoolRun &schoolRun,
                        platform::LocationService &location, const platform::UserDefaults &settings,
                        const platform::CityMapLibrary *cityMaps = nullptr, QObject *parent = nullptr,
                        QRandomGenerator *random = nullptr);
    ~ViewControllerModel() override;

    // The metres written beside the line to the treasure: to a tenth, then whole metres, fraction dropped.
    static int distanceLabelMetres(double metres);
    // The signal icon of a fix's accuracy in metres; none (unknown, negative, not a number) is the weakest.
    static QString signalImageFor(std::optional<double> accuracy);

    const RunData &data() const { return m_engine.data(); }
    RunSnapshot snapshot() const { return m_engine.snapshot(); }

    // The background music plays during the run: the player's setting, read when asked.
    bool musicOn() const;
    // The offline city maps under the run; none without.
    const platform::CityMapLibrary *cityMaps() const { return m_cityMaps; }

    QString userName() const { return m_userName; }
    QString headUrl() const { return m_headUrl; }
    // The runner's marker: "p1_d" to "p4_d" by the character.
    QString runnerImage() const { return m_runnerImage; }
    QString signalImage() const { return m_signalImage; }
    bool startButtonVisible() const { return m_startVisible; }
    QString startButtonImage() const;
    // The start button pulses while a start is possible.
    bool startButtonPulsing() const { return m_startVisible && m_engine.gpsReady(); }
    bool optionSpinning() const { return m_optionSpinning; }
    bool optionPanelShown() const { return m_optionPanelShown; }
    bool awardPanelShown() const { return m_awardPanelShown; }
    // The photo button and its label, pulsing while shown.
    bool photoButtonVisible() const { return m_photoButtonVisible; }
    // The "Loading..." overlay is up while a request other than a race's progress is under way.
    bool isRequestPending(Request request) const { return m_requests[index(request)].isPending(); }

    QList<MapItem> mapItems() const { return m_mapItems; }
    std::optional<platform::Coordinate> treasureMarker() const { return m_treasureMarker; }
    std::optional<TreasureLine> treasureLine() const { return m_treasureLine; }
    std::optional<Route> route() const { return m_route; }

    // Listens to the location service and starts it; the screen calls it once its views are up.
    void startLocation();

    // The app comes to the foreground or leaves it; the map comes on screen or leaves it.
    void setAppActive(bool active);
    void setMapPresent(bool present);

    // What the position source says; connected to the location service, public for tests.
    void locationUpdated(const platform::LocationFix &fix);
    void headingUpdated(const platform::LocationHeading &heading);
    void locationFailed(const QString &error);

    // The player's taps.
    void playBegin();
    void gameOption();
    void GameNextPoint();
    void GameRestart();
    void GameReturn();
    void GameFinish();
    // The pick-up animation of `ticket` has ended.
    void prizeAnimationEnded(quint64 ticket);
    // The photo button: the picker is asked for while the run waits for its photo.
    void TakePhoto();
    // What the picker gave: the photo, or none when the player left it. The photo goes up scaled to 200
    // pixels wide; one with no width or height to scale counts as none. A picture too large to read is told
    // ("图片过大，无法读取"), and the run waits for another.
    void photoPicked(const platform::PickedPhoto &picked);
    // The photo that goes up, as scaled; null before one was picked.
    QImage photo() const { return m_photo; }
    bool isUploadingPhoto() const { return m_photoUpload.isPending(); }

    // The steps of the one-second timers, public so tests drive them without waiting.
    bool isTimerRunning(RunEvent::Timer timer) const;
    void countdownStep();
    void tick();
    void reviveStep();

signals:
    void stateChanged();
    void soundRequested(int soundId);
    // The countdown label shows its next word.
    void countdownStepped();
    // The speedometer needle goes to this speed, metres per second.
    void speedShown(double speed);
    void pickUpStarted(int kind, quint64 ticket);
    void amountShown(int amount);
    void centreRequested(platform::Coordinate coordinate);
    // The map turns back to north up.
    void mapRotationResetRequested();
    // The run waits for its photo and the player asked for one.
    void photoPickerRequested();
    // A fix for the map's position layer (accuracy 0 when unknown), and the heading of the runner.
    void userLocationChanged(platform::Coordinate coordinate, double accuracy);
    void headingChanged(double degrees);
    void finished(const RunResult &result);
    void returnToMenu();

private:
    static constexpr qsizetype requestKinds = 3;
    static qsizetype index(Request request) { return qsizetype(request); }

    void apply(const QList<RunEvent> &events);
    void apply(const RunEvent &event);
    void ask(const RunEvent &event);
    void updateLoading();
    void startTimer(RunEvent::Timer timer);
    void stopTimer(RunEvent::Timer timer);
    QTimer *&timerFor(RunEvent::Timer timer);

    void sendStart(const RunEvent &event);
    void sendPayment(const RunEvent &event);
    void sendRaceProgress(const RunEvent &event);
    void uploadPhoto(const QString &runId);
    void raceProgressAnswered(const QObject *context, quint64 ticket, bool success, qint64 rank);
    // A new request of this kind: its context, which drops any older one of the kind.
    QObject *beginRequest(Request request);
    // The reply of the request sent with `context` has come: false when that request is no longer the one
    // outstanding of its kind.
    bool endRequest(Request request, const QObject *context);
    void replied(Request request, QObject *context, const ServerReply &reply);
    void failed(Request request, QObject *context, const platform::HttpError &error);
    // The request of `context` ended with `outcome`; `start`, what a start reply's "Data" gave when one came.
    void settle(Request request, QObject *context, CallOutcome::Kind outcome, const RunStartReply &start);
    void answer(Request request, bool success, const RunStartReply &start);
    // After a lost answer, with the request kept under way until the wallet has been read again.
    void checkWallet(Request request, QObject *context);

    void updateTreasureLine();
    void drawRoute(const RunEvent &event);
    void clearAnnotations();
    void clearOverlays();
    void stopLocation();

    RunEngine m_engine;
    const HttpRequest &m_server;
    const TokenManage &m_session;
    const PlayerRefresh &m_refresh;
    PlayerState &m_player;
    QPointer<platform::LocationService> m_location;
    const platform::UserDefaults &m_settings;
    const platform::CityMapLibrary *m_cityMaps;
    bool m_listening = false;
    bool m_appActive = true;

    QString m_userName;
    QString m_headUrl;
    QString m_runnerImage;
    QString m_signalImage;
    bool m_startVisible = true;
    bool m_hadFix = false;
    bool m_optionSpinning = false;
    bool m_optionPanelShown = false;
    bool m_awardPanelShown = false;
    bool m_treasureLineCleared = true;
    bool m_photoButtonVisible = false;

    QList<MapItem> m_mapItems;
    std::optional<platform::Coordinate> m_treasureMarker;
    std::optional<TreasureLine> m_treasureLine;
    int m_routeTotal = 0; // points of the route begun; none before
    std::optional<Route> m_route;

    QTimer *m_countdownTimer = nullptr;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_reviveTimer = nullptr;

    std::array<platform::LatestRequest, requestKinds> m_requests;
    // The requests whose lost answer is being checked.
    std::array<bool, requestKinds> m_checking = {};
    platform::LatestRequest m_raceProgress;
    QImage m_photo;
    platform::LatestRequest m_photoUpload;
};
