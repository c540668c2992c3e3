#pragma once

#include "model/RunResult.h"
#include "model/RunStartReply.h"
#include "platform/map/Coordinate.h"
#include "run/RunData.h"
#include "run/RunEvent.h"
#include "run/RunRules.h"
#include "run/RunSnapshot.h"
#include "util/AwardItem.h"
#include "util/TreasureOffset.h"

#include <QList>
#include <functional>
#include <optional>

class QRandomGenerator;

// The rules of one run, apart from the screen: start, countdown, the one-second game tick, items, treasures,
// pick-ups and their prizes, a school run's or race's route points with the photo after a school run's last
// point, revives, skipped treasures, restart and the end with its result.
//
// The engine keeps no clock. Its owner runs a one-second repeating timer for each StartTimer event until the
// matching StopTimer, calling countdownStep(), tick() or reviveStep(); a call for a timer that is not running
// does nothing. Fixes, taps, alert answers and server replies come in through the other calls. Every call
// returns what the screen must do, in order; snapshot() gives what it shows.
//
// A run ends once: after the end every call returns nothing, late replies and prizes included.
//
// Defined by its rule groups: RunEngine.cpp (start, ticks, options, end), RunEngineRevives.cpp,
// RunEngineItems.cpp, RunEngineRoute.cpp and RunEnginePhotos.cpp.
class RunEngine
{
public:
    // Metres between two coordinates; the same measure for every distance of the run.
    using Distance = std::function<double(platform::Coordinate, platform::Coordinate)>;

    // `random` draws treasure places and diamonds; the global generator when none is given.
    RunEngine(const RunData &data, Distance distance, QRandomGenerator *random = nullptr);

    // Whether the app is in the foreground and the map is on screen. Otherwise a tick counts the run but
    // places nothing and picks nothing up.
    void setAppActive(bool active) { m_appActive = active; }
    void setMapPresent(bool present) { m_mapPresent = present; }

    // A position fix, with its horizontal accuracy in metres when the source gave one. A fix of 30 m or
    // better makes the start possible and is what the next tick counts; every fix is a new sample.
    void locationUpdated(platform::Coordinate coordinate, std::optional<double> accuracy);
    // The position source has failed: no start until a fix of 30 m or better comes again. The fix the
    // next tick counts, if one came since the last tick, stays.
    void locationFailed() { m_gpsReady = false; }

    // The start button. `loggedIn`: a session token is at hand.
    QList<RunEvent> startTapped(bool loggedIn);
    // The reply to SendStartRequest: whether "Success" was 1, and what its "Data" gave.
    QList<RunEvent> startReplied(bool success, const RunStartReply &reply);

    QList<RunEvent> countdownStep();
    QList<RunEvent> tick();
    QList<RunEvent> reviveStep();

    // An alert of ShowAlert was answered with the button at `index`.
    QList<RunEvent> alertAnswered(int tag, int index);
    // The reply to SendPayment: whether "Success" was 1. A failed request counts as not done.
    QList<RunEvent> paymentReplied(RunEvent::Payment payment, bool success);
    // A SendPayment whose answer was lost: nothing confirms it, so it counts as not done, and the player is
    // told it is unconfirmed, with the diamonds the server holds when they could be read. A revive asks
    // again.
    QList<RunEvent> paymentUnconfirmed(RunEvent::Payment payment, std::optional<qint64> diamonds);

    // The option panel's commands: skip the treasure, restart, finish early.
    QList<RunEvent> nextPointTapped();
    QList<RunEvent> restartTapped();
    QList<RunEvent> finishTapped();

    // The pick-up animation of `ticket` has ended: its prize is added, unless its run has ended or restarted.
    QList<RunEvent> applyPrize(quint64 ticket);

    // The photo step of a school run's last point: a photo was taken and is at hand for SendPhotoUpload, the
    // picker was left without one, and the upload's answer (accepted: "Success" 1 and "Data" "上传成功").
    QList<RunEvent> photoTaken();
    QList<RunEvent> photoCancelled();
    // `confirmed` false: no answer came although the photo may have arrived; the player is told so and may
    // send it again, a second copy of the proof doing no harm.
    QList<RunEvent> photoUploadReplied(bool accepted, bool confirmed = true);
    // The reply to the SendRaceProgress of `ticket`: whether "Success" was 1, and the rank its "Data" gave.
    // Only the newest request of the run counts; one of a run that restarted or ended is dropped.
    QList<RunEvent> raceProgressReplied(quint64 ticket, bool success, qint64 rank);

    // Everything the screen shows, its texts made anew: once per redraw. The accessors below read single
    // facts without making them.
    RunSnapshot snapshot() const;
    bool gpsReady() const { return m_gpsReady; }
    bool gameStarted() const { return m_run.gameStart; }
    bool hasEnded() const { return m_ended; }
    bool waitsForPhoto() const { return m_run.photoWait; }
    bool treasurePresent() const { return m_run.treasurePresent; }
    platform::Coordinate myLocation() const { return m_myLocation; }
    double needleSpeed() const { return m_run.needleSpeed; }
    const QList<AwardItem> &items() const { return m_run.items; }
    const RunData &data() const { return m_data; }
    // The ten points around the first fix, A1 to A10 in order: a together run's treasure places.
    const QList<platform::Coordinate> &ringPoints() const { return m_ringPoints; }
    // Treasure places or route points still to come, the next one first.
    const QList<platform::Coordinate> &routes() const { return m_run.routes; }

private:
    // The values more than one rule group uses.
    static constexpr int alertSound = 1007;
    static constexpr int vibration = 4095;
    static constexpr int uploadFailedTag = 1;
    static constexpr int uploadedTag = 3;
    static constexpr int reviveTag = 4;
    static constexpr int skipTag = 5;
    static constexpr int restartTag = 6;
    static constexpr int finishTag = 7;
    static constexpr int mostRevives = 3;
    static constexpr int schoolLength = 2000;
    static inline const QString runOnText =
        QStringLiteral("您未跑满2000米哦，请随便跑到2000路程即可结束跑步!");

    struct Fix
    {
        platform::Coordinate coordinate;
        double accuracy = 0;
    };
    struct PendingPrize
    {
        quint64 ticket = 0;
        RunRules::Kind kind = RunRules::Kind::Life;
    };

    // Everything a start sets and a restart clears, at its set-up value.
    struct Run
    {
        bool startPending = false; // a start request is under way
        bool armed = false;        // a start reply was taken; the start button is gone
        bool gameStart = false;    // counting, from "Go!"
        bool ending = false;       // the tick that decided the end finishes its counting first
        bool winGame = false;
        bool routeStarted = false;     // the first route point was reached
        bool schoolPointsDone = false; // every point of a school run was passed
        bool photoWait = false;        // the school run waits for its photo
        bool photoUploadPending = false;
        bool photoUploaded = false;
        bool endAtGo = false; // a race's only point was reached before its countdown's "Go!"
        bool isPayRevive = false;
        bool revivePaymentSent = false;
        bool skipPaymentSent = false;
        bool endAward = true;
        bool endTreasure = true;
        bool treasurePresent = false;
        int readyTime = 4;
        int reviveTimes = 0;
        int reviveDiamonds = 25;
        int diamondsNeed = 5;
        int awardTimes = 120;
        int treasureTimes = 120;
        int speedRatio = 1;
        double gameRadius = 20;
        int times = 0;
        int timesGap = 0;
        int timesLocate = 0;
        int lastLocateTime = 0;
        std::optional<platform::Coordinate> lastSample;
        double distances = 0;
        double currentSpeed = 0;
        int lifes = 0;
        int awardScores = 0;
        int totalScores = 0;
        int awardGolds = 0;
        int golds = 0;
        int diamonds = 0;
        int diamondTreasures = 0;
        int nextPointNumber = 0;
        int awardAppearTimes = 0;
        int ateAwardAmount = 0;
        QList<AwardItem> items;
        platform::Coordinate treasureLocation;
        QList<platform::Coordinate> routes;
        QList<PendingPrize> pendingPrizes;
        int routePointCount = 0;
        QString leftPointsText;
        quint64 raceProgressTicket = 0; // the newest progress request; 0 for none

        // What the labels show; they lag the counters by the part of the tick after them.
        int shownTimes = 0;
        double shownDistance = 0;
        double shownAverageSpeed = 0;
        double shownSpeed = 0;
        double needleSpeed = 0;
        int shownLife = 0;
        bool lifeStarted = false; // the life bar shows numbers instead of its title
        bool lifeGreen = true;
        QString awardText = QStringLiteral("道具时间:0s");
        QString treasureText = QStringLiteral("宝藏时间:0s");
        bool readyVisible = false;
        QString readyText;
        RunSnapshot::Tint readyColor = RunSnapshot::Tint::Unchanged;
        bool reviveVisible = false;
        QString reviveText;
        RunSnapshot::Tint reviveColor = RunSnapshot::Tint::Unchanged;
    };

    QList<RunEvent> takeEvents();
    void emitEvent(RunEvent event) { m_events.append(std::move(event)); }
    void emitEvent(RunEvent::Type type, int value = 0);
    // Asks the screen to charge `diamonds` for the payment.
    void sendPayment(RunEvent::Payment payment, int diamonds);
    // Whether a payment of that kind was awaiting its answer; it no longer is.
    bool paymentAnswered(RunEvent::Payment payment);
    // The revive alert again, after a payment not done: "结束" or "重试".
    void askReviveAgain(const QString &text);
    void startTimer(RunEvent::Timer timer);
    void stopTimer(RunEvent::Timer timer);
    void stopAllTimers();
    void showAlert(int tag, const QString &text, const QStringList &buttons,
                   const QString &title = QStringLiteral("提示"));
    void showInfo(const QString &text);
    void centreMap(platform::Coordinate at);

    void resetRun();
    void readyGame();
    // Starts the tick unless it runs; `times` goes on from where it is.
    void resumeTick();
    bool beginRoute(const std::optional<QList<platform::Coordinate>> &route);
    void count(bool freshFix);
    void sample(platform::Coordinate coordinate, double &step);
    void beginRevive();
    void revived();
    void itemStep(platform::Coordinate at);
    void treasureStep(platform::Coordinate at);
    void placeTreasure(platform::Coordinate at);
    void positionStep();
    void pickUpTest(platform::Coordinate at);
    void routePointTest(platform::Coordinate at);
    void drawRoute(platform::Coordinate at);
    void lastPointReached(platform::Coordinate at);
    void uploadPhoto();
    void continueAfterPhoto();
    QString metresLeftText() const;
    void clearItems();
    void pickUp(RunRules::Kind kind);
    void skipPaid();
    void restart();
    void finish();
    RunResult result();
    bool isMode(GameMode mode) const { return m_data.mode == mode; }

    RunData m_data;
    Distance m_distance;
    QRandomGenerator *m_random;
    QList<TreasureOffset> m_treasureOffsets;

    bool m_appActive = true;
    bool m_mapPresent = true;
    bool m_ended = false;
    bool m_countdownRunning = false;
    bool m_tickRunning = false;
    bool m_reviveRunning = false;

    bool m_gpsReady = false;
    std::optional<Fix> m_tempLocation;
    bool m_fixIsNew = false;
    platform::Coordinate m_myLocation;
    QList<platform::Coordinate> m_ringPoints;

    // Set by the start and kept by a restart, which the next start sets again.
    int m_levelLength = 0;
    qint64 m_fUserId = 0;
    int m_totalLifes = 0;
    QString m_runId;
    QString m_startTime;
    QList<platform::Coordinate> m_startPoints;

    Run m_run;
    quint64 m_lastTicket = 0;
    QList<RunEvent> m_events;
};
