/*
 * Holds the core rule group of RunEngine: the start, its countdown, the one-second tick that
 * counts distance, time, score, gold and life, the option panel's commands, restart and the end
 * with its result. Each call that changes the run first checks m_ended, then changes m_run or the
 * start-set members, queues RunEvents through emitEvent and returns them together through
 * takeEvents. Timers are only flags here: startTimer and stopTimer record which of the countdown,
 * tick and revive timers run and emit the matching event for the owner. A start goes startTapped,
 * startReplied, then readyGame or beginRoute, then countdownStep until "Go!", after which tick
 * calls count and sample.
 */
#include "run/RunEngine.h"

#include "platform/ui/Prompt.h"
#include "run/RunTexts.h"
#include "util/GameUtil.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using platform::Coordinate;
using Type = RunEvent::Type;
using Timer = RunEvent::Timer;
using Tint = RunSnapshot::Tint;

namespace {

// A fix must be 30 m or better for the start to be offered; baseRadius is the pick-up radius
// before the start reply's reach, which may add at most largestExtraRadius metres.
constexpr double startAccuracy = 30;
constexpr double baseRadius = 20;
constexpr double largestExtraRadius = 100;
constexpr int schoolScoreCap = 5000;
constexpr int schoolGoldCap = 2000;

// Latitude and longitude differences added to the first fix to make the ten ring points.
struct RingOffset
{
    double lat;
    double lng;
};
// A1 to A10.
constexpr RingOffset ringOffsets[] = {
    {+0.00088, 0},        {+0.00066, +0.00011}, {+0.00045, +0.00099}, {-0.00033, -0.00041},
    {-0.00066, -0.00066}, {+0.00098, -0.00066}, {-0.00033, +0.00033}, {+0.00063, +0.00063},
    {-0.00033, -0.0006},  {-0.00088, +0.0003},
};

} // namespace

RunEngine::RunEngine(const RunData &data, Distance distance, QRandomGenerator *random)
    : m_data(data), m_distance(std::move(distance)), m_random(random ? random : QRandomGenerator::global()),
      m_treasureOffsets(GameUtil::RandomTreasure()), m_levelLength(data.Level_Length),
      m_fUserId(data.fUserId), m_totalLifes(data.startingLife)
{
    resetRun();
    // Item modes show 1 as their next point number; route modes keep 0, which beginRoute sets
    // again.
    m_run.nextPointNumber = m_data.hasItems() ? 1 : 0;
}

void RunEngine::resetRun()
{
    // Clears every Run field to its set-up value, then refills life from m_totalLifes, which a
    // start reply may have raised; school and route modes get a placeholder in the points label.
    m_run = Run{};
    m_run.lifes = m_totalLifes;
    m_run.shownLife = m_totalLifes;
    if (isMode(GameMode::School))
        m_run.leftPointsText = QStringLiteral("剩?个点");
    else if (!m_data.hasItems())
        m_run.leftPointsText = QStringLiteral("第?名");
}

QList<RunEvent> RunEngine::takeEvents()
{
    // Hands over the queued events in order and leaves the queue empty, so each call returns only
    // what it caused.
    return std::exchange(m_events, {});
}

void RunEngine::emitEvent(RunEvent::Type type, int value)
{
    emitEvent(RunEvent(type, value));
}

void RunEngine::startTimer(Timer timer)
{
    // startTimer always emits, while stopTimer emits only for a running timer, so the owner never
    // gets a stop for an idle timer.
    bool &running = timer == Timer::Countdown ? m_countdownRunning
                    : timer == Timer::Tick    ? m_tickRunning
                                              : m_reviveRunning;
    running = true;
    RunEvent event{Type::StartTimer};
    event.timer = timer;
    emitEvent(std::move(event));
}

void RunEngine::stopTimer(Timer timer)
{
    bool &running = timer == Timer::Countdown ? m_countdownRunning
                    : timer == Timer::Tick    ? m_tickRunning
                                              : m_reviveRunning;
    if (!running)
        return;
    running = false;
    RunEvent event{Type::StopTimer};
    event.timer = timer;
    emitEvent(std::move(event));
}

void RunEngine::stopAllTimers()
{
    stopTimer(Timer::Countdown);
    stopTimer(Timer::Tick);
    stopTimer(Timer::Revive);
}

void RunEngine::showAlert(int tag, const QString &text, const QStringList &buttons, const QString &title)
{
    RunEvent event{Type::ShowAlert};
    event.value = tag;
    event.title = title;
    event.text = text;
    event.buttons = buttons;
    emitEvent(std::move(event));
}

void RunEngine::showInfo(const QString &text)
{
    RunEvent event{Type::ShowInfo};
    event.text = text;
    emitEvent(std::move(event));
}

void RunEngine::centreMap(Coordinate at)
{
    RunEvent centre{Type::CentreMap};
    centre.coordinate = at;
    emitEvent(std::move(centre));
}

void RunEngine::locationUpdated(Coordinate coordinate, std::optional<double> accuracy)
{
    if (m_ended)
        return;
    // The ring is made once, from the first fix whatever its accuracy, and stays through restarts.
    if (m_ringPoints.isEmpty()) {
        for (const RingOffset &offset : ringOffsets)
            m_ringPoints.append({coordinate.latitude + offset.lat, coordinate.longitude + offset.lng});
    }
    // A source that does not say how good its fix is cannot vouch for it.
    m_gpsReady = accuracy && *accuracy <= startAccuracy;
    // Only a good fix becomes the counted sample and, once the run is armed, the only thing that
    // moves m_myLocation; before arming every fix moves it.
    if (m_gpsReady) {
        m_tempLocation = Fix{coordinate, *accuracy};
        m_fixIsNew = true;
        m_myLocation = coordinate;
    }
    if (!m_run.armed)
        m_myLocation = coordinate;
}

QList<RunEvent> RunEngine::startTapped(bool loggedIn)
{
    // One start at a time: a second tap while the first is under way, or after it took, does nothing.
    if (m_ended || m_run.startPending || m_run.armed)
        return {};
    // m_gpsReady is only true once m_tempLocation is set, so the request below can read its
    // coordinate.
    if (!m_gpsReady) {
        showInfo(QStringLiteral("GPS信号较弱，请先确保GPS信号正常才可以开始!"));
        return takeEvents();
    }
    if (!loggedIn) {
        showInfo(QStringLiteral("您未登陆成功哦..."));
        return takeEvents();
    }
    bool forSchool = false;
    // Only a free run keeps the friend from the start data; together, school and race runs send
    // friend 0.
    if (isMode(GameMode::Together)) {
        m_fUserId = 0;
        if (!m_data.fieldPoints.isEmpty()) {
            // A together run on a field needs no server run: its ring is its route.
            m_run.routes = m_ringPoints;
            m_run.armed = true;
            emitEvent(Type::ShowStartButton, 0);
            readyGame();
            return takeEvents();
        }
    } else if (isMode(GameMode::School)) {
        m_fUserId = 0;
        // A school run always asks for schoolLength metres, whatever the start gave.
        m_levelLength = schoolLength;
        forSchool = true;
    } else if (isMode(GameMode::Race)) {
        m_fUserId = 0;
    }
    m_run.startPending = true;
    RunEvent event{Type::SendStartRequest};
    event.start = {.forSchool = forSchool,
                   .at = m_tempLocation->coordinate,
                   .friendId = m_fUserId,
                   .levelLength = m_levelLength};
    emitEvent(std::move(event));
    return takeEvents();
}

QList<RunEvent> RunEngine::startReplied(bool success, const RunStartReply &reply)
{
    if (m_ended || !m_run.startPending)
        return {};
    // The pending flag is cleared even on failure, so the player can tap start again; a reply with
    // no start pending is ignored.
    m_run.startPending = false;
    if (!success)
        return {};
    m_runId = reply.runId;
    m_startTime = reply.startTime;
    m_startPoints = reply.points;
    if (reply.life) {
        // The reply's life replaces the total only when it plus the added life is at least 1: life
        // 2000 with addLife 300 sets total, current and shown life to 2300.
        const int total = RunData::lifeTotal(*reply.life, m_data.addLife);
        if (total >= 1)
            m_totalLifes = m_run.lifes = m_run.shownLife = total;
    }
    // The character's reach widens the pick-up radius. It is set from the base rather than added, since a
    // restart sends a new start whose reply carries it again; and a value outside 0-100 m is refused, since a
    // negative one would make pick-ups and arrivals impossible and a huge one would collect everything
    // without running.
    if (reply.reach && *reply.reach >= 0 && *reply.reach <= largestExtraRadius)
        m_run.gameRadius = baseRadius + *reply.reach;
    if (isMode(GameMode::Free)) {
        m_run.routes = m_startPoints;
        m_run.armed = true;
        emitEvent(Type::ShowStartButton, 0);
        readyGame();
    } else if (isMode(GameMode::School) || isMode(GameMode::Race)) {
        if (!beginRoute(reply.route()))
            showAlert(0,
                      isMode(GameMode::School) ? QStringLiteral("附近无检测到场地，无法进行校园长跑哦!")
                                               : QStringLiteral("获取比赛点标失败，请退出重试..."),
                      {platform::Prompt::okTitle()});
    } else {
        // A together run without a field only stores its points here; it is not armed.
        m_run.routes = m_startPoints;
    }
    return takeEvents();
}

bool RunEngine::beginRoute(const std::optional<QList<Coordinate>> &route)
{
    // A point the run's measure finds no distance to, one off the globe, is never reached either: the route
    // is refused as one whose point lacks its place, rather than led with a distance made of nothing.
    const auto measurable = [this](Coordinate point) {
        return std::isfinite(m_distance(m_myLocation, point));
    };
    // An absent or empty route also fails, and startReplied then shows the mode's alert.
    if (!route || route->isEmpty() || !std::all_of(route->cbegin(), route->cend(), measurable))
        return false;
    m_run.routes = *route;
    m_run.routePointCount = int(route->size());
    m_run.nextPointNumber = 0;
    m_run.armed = true;
    emitEvent(Type::ShowStartButton, 0);
    emitEvent(Type::BeginRoute, m_run.routePointCount);
    drawRoute(m_myLocation);
    // The tick runs at once but counts nothing before the countdown at the first point: it leads the
    // runner there.
    startTimer(Timer::Tick);
    return true;
}

void RunEngine::readyGame()
{
    // One countdown at a time, and none once counting has begun.
    if (m_countdownRunning || m_run.gameStart)
        return;
    m_run.readyTime = 4;
    emitEvent(Type::PlaySound, alertSound);
    startTimer(Timer::Countdown);
}

QList<RunEvent> RunEngine::countdownStep()
{
    if (m_ended || !m_countdownRunning)
        return {};
    m_run.readyVisible = true;
    // Six steps run: readyTime 4 shows Ready, 3 to 1 the numbers, 0 Go!, and the step at -1 hides
    // the label, stops the timer and leaves readyTime at 4 again.
    switch (m_run.readyTime) {
    case 4:
        m_run.readyText = QStringLiteral("Ready");
        break;
    case 3:
    case 2:
    case 1:
        m_run.readyText = QString::number(m_run.readyTime);
        m_run.readyColor = Tint::Orange;
        break;
    case 0:
        m_run.readyText = QStringLiteral("Go!");
        m_run.readyColor = Tint::Green;
        if (m_data.hasItems())
            emitEvent(Type::ShowAwardPanel);
        // The run's seconds count from here, and only from here.
        m_run.times = 0;
        m_run.gameStart = true;
        // gameStart is already true here, so finish reports a result instead of returning to the
        // menu.
        if (m_run.endAtGo) {
            finish();
            return takeEvents();
        }
        // A school run waiting for its photo counts on only once the photo is up.
        if (!m_run.photoWait)
            resumeTick();
        break;
    default:
        // Set to 5 so the decrement below leaves 4, ready for the next countdown.
        m_run.readyTime = 5;
        m_run.readyVisible = false;
        stopTimer(Timer::Countdown);
        emitEvent(Type::SpinOptionButton, 1);
        if (!m_data.hasItems())
            emitEvent(Type::ClearAnnotations);
        break;
    }
    m_run.readyTime -= 1;
    return takeEvents();
}

void RunEngine::resumeTick()
{
    if (!m_tickRunning)
        startTimer(Timer::Tick);
}

QList<RunEvent> RunEngine::tick()
{
    if (m_ended || !m_tickRunning)
        return {};
    // Only a fix that arrived since the last tick is a sample; a fix kept through a GPS outage is not.
    const bool freshFix = std::exchange(m_fixIsNew, false);
    // timesLocate counts 0 to 5 and wraps, one step per tick.
    m_run.timesLocate = m_run.timesLocate == 5 ? 0 : m_run.timesLocate + 1;
    if (m_run.gameStart) {
        count(freshFix);
        if (m_run.ending) {
            finish();
            return takeEvents();
        }
    }
    // With the app in the background or no map, the run is still counted above, but the item and
    // treasure countdowns only tick down and nothing is placed, collected or moved.
    if (!m_appActive || !m_mapPresent) {
        if (m_data.hasItems()) {
            if (!m_run.endAward)
                m_run.awardTimes -= 1;
            if (!m_run.endTreasure)
                m_run.treasureTimes -= 1;
        }
        return takeEvents();
    }
    if (m_data.hasItems() && m_tempLocation) {
        itemStep(m_tempLocation->coordinate);
        treasureStep(m_tempLocation->coordinate);
    }
    positionStep();
    return takeEvents();
}

void RunEngine::count(bool freshFix)
{
    Run &run = m_run;
    // The check reads the life left by the previous tick. A free run at no life stops its tick and
    // either ends once mostRevives revives are used or offers one; this tick's counting still
    // finishes.
    if (run.lifes < 1 && isMode(GameMode::Free)) {
        stopTimer(Timer::Tick);
        if (run.reviveTimes >= mostRevives)
            run.ending = true;
        else
            beginRevive();
    }
    run.lifes = std::min(run.lifes, m_totalLifes);
    run.lifeGreen = run.lifes >= 100;

    double step = 0;
    // Only a fresh fix within the pick-up radius is sampled; otherwise the speed ratio falls back
    // to 1 and, in the foreground, the speeds show 0.
    if (m_tempLocation && freshFix && m_tempLocation->accuracy <= run.gameRadius) {
        sample(m_tempLocation->coordinate, step);
    } else {
        run.speedRatio = 1;
        if (m_appActive)
            run.shownSpeed = run.needleSpeed = 0;
    }

    // The shown values are copied before times and the scores move on, which is why the labels lag
    // the counters.
    run.shownDistance = run.distances;
    run.shownAverageSpeed = run.times > 0 ? run.distances / run.times : 0;
    run.shownLife = run.lifes;
    run.lifeStarted = true;
    run.shownTimes = run.times;

    run.times += 1;
    run.awardScores += 1;
    // Score is three per metre plus the award score, which gains one per tick: 100 m after 40
    // ticks with no other award gives 340. Gold rounds metres to one decimal and int() truncates,
    // so 123.46 m gives 123.
    run.totalScores = int(run.distances * 3 + run.awardScores);
    run.golds = int(std::round(run.distances * 10) / 10 + run.awardGolds);
    if (isMode(GameMode::School)) {
        run.totalScores = std::min(run.totalScores, schoolScoreCap);
        run.golds = std::min(run.golds, schoolGoldCap);
    }
    if (isMode(GameMode::Free))
        run.lifes -= run.speedRatio * RunRules::drainFactor(run.distances);
    run.lifes -= int(step);
}

void RunEngine::sample(Coordinate coordinate, double &step)
{
    Run &run = m_run;
    // The first sample only records a position. Later ones divide metres by the seconds since the
    // last sample, at least 1 because count() raises times after sampling.
    if (run.lastSample) {
        const double metres = m_distance(*run.lastSample, coordinate);
        run.currentSpeed = metres / (run.times - run.lastLocateTime);
        // A step too short or too fast still sets the speed, but adds no distance.
        if (metres >= RunRules::shortestStep && run.currentSpeed <= RunRules::fastestSpeed) {
            step = metres;
            run.distances += step;
        }
        run.speedRatio = RunRules::speedBand(run.currentSpeed);
        run.shownSpeed = run.currentSpeed;
        if (m_appActive)
            run.needleSpeed = run.currentSpeed;
    }
    // Item modes win only beyond a positive target; a school run needs the target, every point
    // passed and no photo awaited; a race never wins here.
    if (!run.ending) {
        // Without a target a run never ends by distance.
        const bool won = m_data.hasItems() ? m_levelLength > 0 && run.distances > m_levelLength
                                           : isMode(GameMode::School) && run.distances >= m_levelLength &&
                                                 run.schoolPointsDone && !run.photoWait;
        if (won)
            run.winGame = run.ending = true;
    }
    run.lastSample = coordinate;
    run.lastLocateTime = run.times;
}

QList<RunEvent> RunEngine::alertAnswered(int tag, int index)
{
    // The photo's alerts have one button, index 0. In the others index 0 is the cancel button: it ends the
    // run in the revive alert and does nothing elsewhere.
    const bool oneButton = tag == uploadFailedTag || tag == uploadedTag;
    // For a one-button alert only index 0 acts; for the others only index 1, except the revive
    // alert, where both act. A skipTag answer at index 0 returns nothing.
    if (m_ended || (oneButton ? index != 0 : index != 1 && tag != reviveTag))
        return {};
    switch (tag) {
    case uploadFailedTag:
        uploadPhoto();
        break;
    case uploadedTag:
        continueAfterPhoto();
        break;
    case reviveTag:
        if (index == 0) {
            finish();
        } else if (m_reviveRunning && !m_run.revivePaymentSent) {
            m_run.isPayRevive = true;
            m_run.revivePaymentSent = true;
            sendPayment(RunEvent::Payment::Revive, m_run.reviveDiamonds);
        }
        break;
    case skipTag:
        if (m_run.gameStart && !m_run.skipPaymentSent) {
            m_run.skipPaymentSent = true;
            sendPayment(RunEvent::Payment::Skip, m_run.diamondsNeed);
        }
        break;
    case restartTag:
        if (m_run.gameStart)
            restart();
        break;
    case finishTag:
        finish();
        break;
    default:
        break;
    }
    return takeEvents();
}

QList<RunEvent> RunEngine::nextPointTapped()
{
    if (m_ended)
        return {};
    if (!m_run.gameStart)
        showInfo(QStringLiteral("游戏未开始，不可跳过下个点!"));
    else if (m_data.hasItems())
        showAlert(skipTag, QStringLiteral("跳过点的话需要扣除 %1 钻石!").arg(m_run.diamondsNeed),
                  {platform::Prompt::cancelTitle(), platform::Prompt::okTitle()});
    else
        showInfo(QStringLiteral("校园长跑与比赛模式不可以跳过点哦!"));
    return takeEvents();
}

QList<RunEvent> RunEngine::restartTapped()
{
    if (m_ended)
        return {};
    if (!m_run.gameStart)
        showInfo(QStringLiteral("成功开始游戏才可以重新开始哦!"));
    else
        showAlert(restartTag, QStringLiteral("重新开始将会清除所有的数据,您确定要重新开始?"),
                  {platform::Prompt::cancelTitle(), platform::Prompt::okTitle()});
    return takeEvents();
}

QList<RunEvent> RunEngine::finishTapped()
{
    if (m_ended)
        return {};
    if (!m_run.gameStart)
        finish();
    else
        showAlert(finishTag, QStringLiteral("您确定要提前结束跑步吗?"),
                  {platform::Prompt::cancelTitle(), platform::Prompt::okTitle()});
    return takeEvents();
}

void RunEngine::restart()
{
    // A revive alert still open is closed before its timer stops.
    if (m_reviveRunning) {
        RunEvent close{Type::CloseAlert};
        close.value = reviveTag;
        emitEvent(std::move(close));
    }
    stopAllTimers();
    // Everything the start set goes back to its set-up value: counters, radius, timers' seconds, the
    // treasure, the school points, and the prizes still on their way, which belonged to the old run.
    resetRun();
    centreMap(m_myLocation);
    emitEvent(Type::ShowStartButton, 1);
    if (m_data.hasItems()) {
        emitEvent(Type::ClearItems);
        emitEvent(Type::ClearTreasureLine);
        emitEvent(Type::HideTreasure);
    } else {
        emitEvent(Type::ClearOverlays);
    }
    if (isMode(GameMode::School)) {
        emitEvent(Type::ShowPhotoButton, 0);
        emitEvent(Type::ClearAnnotations);
        // A school run gets back the server's start points, or the ring when the start gave none.
        m_run.routes = m_startPoints.isEmpty() ? m_ringPoints : m_startPoints;
    }
    emitEvent(Type::SpinOptionButton, 0);
    emitEvent(Type::HideOptionPanel);
}

void RunEngine::finish()
{
    // The end happens once; m_ended makes every later call, late replies included, return nothing.
    if (m_ended)
        return;
    m_ended = true;
    if (m_reviveRunning) {
        RunEvent close{Type::CloseAlert};
        close.value = reviveTag;
        emitEvent(std::move(close));
    }
    stopAllTimers();
    // Prizes still awaiting the end of their animation are dropped.
    m_run.pendingPrizes.clear();
    // A run that never reached Go! has no result and goes straight back to the menu.
    if (!m_run.gameStart) {
        emitEvent(Type::ReturnToMenu);
        return;
    }
    RunEvent finished{Type::Finished};
    finished.result = result();
    emitEvent(std::move(finished));
}

RunResult RunEngine::result()
{
    Run &run = m_run;
    // A school run's win is judged again here, so one that met the distance in sample() still
    // loses when its average speed is outside the limits or a needed photo is missing; 2000 m in
    // 600 s averages about 3.33 m/s.
    if (isMode(GameMode::School)) {
        // A run that ends at "Go!" has no average speed, and no speed within the limits.
        const double average = run.times > 0 ? run.distances / run.times : -1;
        // The points are part of the run, and so is the photo when the school asks for one.
        run.winGame = run.times > 0 && run.distances >= m_levelLength &&
                      average >= m_data.schoolRun.minSpeed && average <= m_data.schoolRun.maxSpeed &&
                      run.schoolPointsDone && (!m_data.schoolRun.isNeedPhoto || run.photoUploaded);
    }
    // A null string means the start reply gave none and becomes nullopt; an empty but non-null
    // string is passed on. The together id is left out when empty.
    const auto given = [](const QString &text) { return text.isNull() ? std::nullopt : std::optional(text); };
    return {.mode = m_data.mode,
            .won = run.winGame,
            .scores = run.totalScores,
            .friendId = m_fUserId,
            .levelLength = m_levelLength,
            .metres = run.distances,
            .seconds = run.times,
            .golds = run.golds,
            .diamonds = run.diamonds,
            .diamondTreasures = run.diamondTreasures,
            .lastPoint = run.nextPointNumber,
            .runId = given(m_runId),
            .startTime = given(m_startTime),
            .togetherRunId =
                m_data.togetherRunId.isEmpty() ? std::nullopt : std::optional(m_data.togetherRunId),
            .gameId = m_data.gameId};
}

RunSnapshot RunEngine::snapshot() const
{
    const Run &run = m_run;
    RunSnapshot shot;
    shot.readyVisible = run.readyVisible;
    shot.readyText = run.readyText;
    shot.readyColor = run.readyColor;
    shot.timeText = RunTexts::timeText(run.shownTimes);
    shot.distanceText = RunTexts::distanceText(run.shownDistance);
    shot.averageSpeedText = RunTexts::speedText(run.shownAverageSpeed);
    shot.currentSpeedText = RunTexts::speedText(run.shownSpeed);
    shot.speed = run.needleSpeed;
    shot.nextNumberText = QString::number(run.nextPointNumber);
    shot.leftPointsText = run.leftPointsText;
    shot.awardText = run.awardText;
    shot.treasureText = run.treasureText;
    shot.hasLifeBar = m_data.hasItems();
    shot.lifeText = run.lifeStarted ? QString::number(run.shownLife) : QStringLiteral("生命值");
    // Before life has started, or with no total, the bar shows full instead of dividing by zero.
    shot.lifeProgress = run.lifeStarted && m_totalLifes > 0 ? double(run.shownLife) / m_totalLifes : 1;
    shot.lifeGreen = run.lifeGreen;
    shot.lifes = run.lifes;
    shot.totalLifes = m_totalLifes;
    shot.scores = run.totalScores;
    shot.golds = run.golds;
    shot.distances = run.distances;
    shot.times = run.times;
    shot.diamonds = run.diamonds;
    shot.reviveTimes = run.reviveTimes;
    shot.reviveDiamonds = run.reviveDiamonds;
    shot.diamondsNeed = run.diamondsNeed;
    shot.gameRadius = run.gameRadius;
    shot.reviveVisible = run.reviveVisible;
    shot.reviveText = run.reviveText;
    shot.reviveColor = run.reviveColor;
    shot.gpsReady = m_gpsReady;
    shot.gameStart = run.gameStart;
    shot.ended = m_ended;
    shot.myLocation = m_myLocation;
    shot.items = run.items;
    shot.treasurePresent = run.treasurePresent;
    shot.treasureLocation = run.treasureLocation;
    shot.routePointCount = run.routePointCount;
    shot.routeStarted = run.routeStarted;
    shot.schoolPointsDone = run.schoolPointsDone;
    shot.photoWait = run.photoWait;
    return shot;
}
