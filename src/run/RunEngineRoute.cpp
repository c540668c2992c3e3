#include "run/RunEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

// RunEngine's route points: a school run's and a race's, and the race's progress.

using platform::Coordinate;
using Type = RunEvent::Type;
using Timer = RunEvent::Timer;

namespace {

constexpr int annotationsClearMs = 900;

} // namespace

void RunEngine::positionStep()
{
    if (!m_tempLocation)
        return;
    const Coordinate at = m_tempLocation->coordinate;
    const bool onRoute = m_run.routePointCount > 0;
    // A rejected jump keeps its speed until the next sample, and with it the runner picks nothing up and
    // reaches no point; a route is still drawn to where the fix says.
    if (m_run.currentSpeed < 0 || m_run.currentSpeed > RunRules::fastestSpeed) {
        if (onRoute)
            drawRoute(at);
        return;
    }
    m_myLocation = at;
    if (m_data.hasItems())
        pickUpTest(at);
    else if (onRoute)
        routePointTest(at);
    if (!m_ended && m_run.timesLocate == 1)
        centreMap(at);
}

void RunEngine::drawRoute(Coordinate at)
{
    RunEvent draw{Type::DrawRoute};
    draw.coordinate = at;
    draw.points = m_run.routes;
    if (!m_run.routes.isEmpty())
        draw.value = int(std::trunc(std::round(m_distance(at, m_run.routes.first()) * 10) / 10));
    emitEvent(std::move(draw));
}

QString RunEngine::metresLeftText() const
{
    return QStringLiteral("剩%1m").arg(std::max(0, schoolLength - int(std::trunc(m_run.distances))));
}

void RunEngine::routePointTest(Coordinate at)
{
    Run &run = m_run;
    if (run.routes.isEmpty()) {
        if (isMode(GameMode::School))
            run.leftPointsText = metresLeftText();
        centreMap(at);
        return;
    }
    drawRoute(at);
    if (!(m_distance(at, run.routes.first()) < run.gameRadius))
        return;
    emitEvent(Type::PlaySound, alertSound);
    // The flags of the point just reached go; the next drawing puts up those of the points after it.
    if (run.routeStarted)
        emitEvent(Type::ClearAnnotationsLater, annotationsClearMs);
    const RunRules::Bonus bonus = RunRules::treasureBonus(run.distances);
    run.awardScores += bonus.score;
    run.awardGolds += bonus.coins;
    if (!run.routeStarted) {
        run.routeStarted = true;
        stopTimer(Timer::Tick);
        readyGame();
    }
    run.routes.removeFirst();
    if (run.routes.isEmpty()) {
        lastPointReached(at);
        return;
    }
    run.nextPointNumber += 1;
    if (isMode(GameMode::School)) {
        run.leftPointsText = QStringLiteral("剩%1个点").arg(run.routes.size());
    } else {
        RunEvent progress{Type::SendRaceProgress};
        progress.progress = {.gameId = m_data.gameId,
                             .metres = std::llround(run.distances),
                             .seconds = run.times,
                             .nextPoint = run.nextPointNumber};
        progress.ticket = run.raceProgressTicket = ++m_lastTicket;
        emitEvent(std::move(progress));
    }
}

void RunEngine::lastPointReached(Coordinate at)
{
    Run &run = m_run;
    emitEvent(Type::ResetMapRotation);
    if (isMode(GameMode::Race)) {
        run.winGame = true;
        // A race of one point has just begun its countdown: it ends, won, at "Go!".
        if (run.gameStart)
            finish();
        else
            run.endAtGo = true;
        return;
    }
    run.schoolPointsDone = true;
    if (m_data.schoolRun.isNeedPhoto) {
        emitEvent(Type::ShowPhotoButton, 1);
        stopTimer(Timer::Tick);
        run.photoWait = true;
        emitEvent(Type::ClearOverlays);
        emitEvent(Type::ClearAnnotations);
        centreMap(at);
        showInfo(QStringLiteral("请点击拍照按钮拍完照片才可以继续游戏哦!"));
        run.leftPointsText = metresLeftText();
        return;
    }
    if (run.distances >= m_levelLength) {
        finish();
        return;
    }
    emitEvent(Type::ClearOverlays);
    emitEvent(Type::ClearAnnotations);
    showInfo(runOnText);
}

QList<RunEvent> RunEngine::raceProgressReplied(quint64 ticket, bool success, qint64 rank)
{
    if (m_ended || ticket == 0 || ticket != m_run.raceProgressTicket)
        return {};
    if (success)
        m_run.leftPointsText = QStringLiteral("第%1名").arg(rank);
    return takeEvents();
}
