/*
 * Runs the item sets and the treasure, checks whether the runner has reached either, and turns
 * each pickup into a prize. itemStep and treasureStep run once per tick and count their windows
 * down in m_run. pickUpTest compares each position with the treasure and the uneaten items within
 * gameRadius. pickUp does not pay at once: it files a PendingPrize under a fresh ticket and emits
 * PickUp. applyPrize pays the prize out when the screen hands that ticket back.
 */
#include "run/RunEngine.h"
#include "util/GameUtil.h"

#include <QRandomGenerator>
#include <algorithm>
#include <utility>

// RunEngine's items and treasures: placing them, picking them up and their prizes.

using platform::Coordinate;
using Type = RunEvent::Type;

namespace {

constexpr int itemSetPeriod = 120;
constexpr int itemSetSeconds = 80;
constexpr int treasureSeconds = 120;
constexpr int itemsInSet = 8;
constexpr double nearRoutePoint = 250;
constexpr double halfWayRoutePoint = 500;
constexpr double quarterWayRoutePoint = 1000;
constexpr double noRoutePoint = 9999;

} // namespace

void RunEngine::itemStep(Coordinate at)
{
    Run &run = m_run;
    // Integer division ties sets to run time: with awardAppearTimes at 2, a set appears once times
    // reaches 240 (240 / 120 = 2). If times has run several periods ahead, a set appears again
    // each time the last one ends.
    if (run.endAward && run.times / itemSetPeriod >= run.awardAppearTimes) {
        emitEvent(Type::PlaySound, vibration);
        run.endAward = false;
        run.awardAppearTimes += 1;
        run.awardTimes = itemSetSeconds;
        run.ateAwardAmount = 0;
        run.items = GameUtil::set8Awards(at);
        emitEvent(Type::PlaceItems);
    } else if (run.awardTimes < 1) {
        run.awardTimes = itemSetSeconds;
        clearItems();
        run.awardText = QStringLiteral("道具已消失");
    } else {
        run.awardTimes -= 1;
        // The item countdown text changes only while a set is on the map.
        if (!run.endAward)
            run.awardText = QStringLiteral("道具时间:%1s").arg(run.awardTimes);
    }
}

void RunEngine::clearItems()
{
    m_run.endAward = true;
    m_run.items.clear();
    emitEvent(Type::ClearItems);
}

void RunEngine::treasureStep(Coordinate at)
{
    Run &run = m_run;
    // endTreasure marks that no treasure is running, so the next tick places one with a fresh
    // 120-second window.
    if (run.endTreasure) {
        emitEvent(Type::PlaySound, vibration);
        run.endTreasure = false;
        run.treasureTimes = treasureSeconds;
        placeTreasure(at);
    } else if (run.treasureTimes < 1) {
        // The old treasure can still be found in this tick; the next tick places a new one.
        run.endTreasure = true;
        run.treasureTimes = treasureSeconds;
        emitEvent(Type::ClearTreasureLine);
        // PlaceItems follows ClearTreasureLine only while an item set is out.
        if (!run.endAward)
            emitEvent(Type::PlaceItems);
    } else {
        run.treasureTimes -= 1;
        run.treasureText = QStringLiteral("宝藏时间:%1s").arg(run.treasureTimes);
    }
}

// Picks the first route point within 250 m and removes it from routes, so the same point cannot
// hold a treasure again. Otherwise it uses the nearest point seen before the loop ends.
void RunEngine::placeTreasure(Coordinate at)
{
    Run &run = m_run;
    double nearest = noRoutePoint;
    std::optional<Coordinate> nearestPoint;
    std::optional<Coordinate> place;
    for (qsizetype i = 0; i < run.routes.size(); ++i) {
        const double metres = m_distance(at, run.routes[i]);
        if (metres < nearRoutePoint) {
            place = run.routes.takeAt(i);
            break;
        }
        if (metres < nearest) {
            nearest = metres;
            nearestPoint = run.routes[i];
        }
    }
    if (!place) {
        // With no route point within 1000 m, or none at all (points past 9999 m never count), the
        // treasure goes at a random offset from m_treasureOffsets, which must not be empty. A
        // nearest point 800 m away takes the middle branch; one 400 m away takes the last.
        if (!nearestPoint || nearest > quarterWayRoutePoint) {
            const TreasureOffset &offset = m_treasureOffsets[m_random->generate() % m_treasureOffsets.size()];
            place = Coordinate{at.latitude + offset.Lat, at.longitude + offset.Lng};
        } else if (nearest >= halfWayRoutePoint) {
            place = GameUtil::CenterCoordinate(at, GameUtil::CenterCoordinate(at, *nearestPoint));
        } else {
            place = GameUtil::CenterCoordinate(at, *nearestPoint);
        }
    }
    run.treasureLocation = *place;
    run.treasurePresent = true;
    RunEvent event{Type::PlaceTreasure};
    event.coordinate = *place;
    emitEvent(std::move(event));
}

void RunEngine::pickUpTest(Coordinate at)
{
    Run &run = m_run;
    // The treasure bonus depends on the distance run. The diamonds come later, when applyPrize
    // receives the Treasure ticket.
    if (run.treasurePresent && m_distance(at, run.treasureLocation) < run.gameRadius) {
        emitEvent(Type::PlaySound, alertSound);
        const RunRules::Bonus bonus = RunRules::treasureBonus(run.distances);
        run.awardScores += bonus.score;
        run.awardGolds += bonus.coins;
        run.nextPointNumber += 1;
        emitEvent(Type::ClearTreasureLine);
        run.endTreasure = true;
        run.treasurePresent = false;
        pickUp(RunRules::Kind::Treasure);
    }
    // endAward means no set is out, so there are no items to test.
    if (run.endAward)
        return;
    for (AwardItem &item : run.items) {
        if (item.isAte || m_distance(at, {item.lat, item.lon}) >= run.gameRadius)
            continue;
        emitEvent(Type::PlaySound, alertSound);
        pickUp(RunRules::Kind(item.type));
        item.isAte = true;
        run.ateAwardAmount += 1;
        emitEvent(Type::HideItem, item.index);
        if (run.ateAwardAmount == itemsInSet) {
            clearItems();
            run.awardText = QStringLiteral("本次已获得2个道具");
        }
        // At most one item is eaten per position sample, even when two lie within reach.
        break;
    }
}

void RunEngine::pickUp(RunRules::Kind kind)
{
    // m_lastTicket is also used for race progress tickets, so every ticket is unique across both.
    m_run.pendingPrizes.append({++m_lastTicket, kind});
    RunEvent event{Type::PickUp};
    event.value = int(kind);
    event.ticket = m_lastTicket;
    emitEvent(std::move(event));
}

QList<RunEvent> RunEngine::applyPrize(quint64 ticket)
{
    Run &run = m_run;
    const auto pending = std::find_if(run.pendingPrizes.cbegin(), run.pendingPrizes.cend(),
                                      [ticket](const PendingPrize &prize) { return prize.ticket == ticket; });
    // The pending prize is erased before it is paid, so a ticket handed back twice pays only once.
    // After the run ends, no prize is paid.
    if (m_ended || pending == run.pendingPrizes.cend())
        return {};
    const RunRules::Kind kind = pending->kind;
    run.pendingPrizes.erase(pending);
    int amount = RunRules::prize(kind, run.distances);
    switch (kind) {
    case RunRules::Kind::Life:
        run.lifes += amount;
        break;
    case RunRules::Kind::Coins:
        run.awardGolds += amount;
        break;
    case RunRules::Kind::Score:
        run.awardScores += amount;
        break;
    case RunRules::Kind::Treasure:
        // A treasure pays 1 to 4 diamonds from the low two bits of the random number instead of
        // RunRules::prize. Bits 10 give 1 + 2 = 3.
        amount = 1 + int(m_random->generate() & 3);
        run.diamonds += amount;
        run.diamondTreasures += 1;
        break;
    }
    emitEvent(Type::ShowAmount, amount);
    return takeEvents();
}
