/*
 * Drives the run engine through the fixture's helpers and checks the RunEvent lists it returns and
 * its snapshot afterwards. Each test builds an engine with make, starts it with a start reply,
 * then feeds one-second ticks through second(), with or without a position, along with taps, alert
 * answers, payment replies and timer steps. RunEngineTest adds three helpers on top: stepNorth
 * moves the runner a set number of metres and reports the life that tick drained, confirm answers
 * an alert and optionally the payment it triggers, and finishNow goes through the finish alert to
 * get the RunResult. Order matters: a position must come in before any distance counts, and
 * prizes, payments and alerts only act within the run that issued them.
 */
#include "RunEngineFixture.h"
#include "util/GameUtil.h"

#include <QJsonDocument>
#include <limits>

using platform::Coordinate;
using Type = RunEvent::Type;
using Tint = RunSnapshot::Tint;

namespace {

// Adds a LifeValue of one million to a start reply and keeps the reply's other keys, so life drain
// cannot end a run in tests that measure something else.
QJsonObject lotsOfLife(QJsonObject reply = {})
{
    reply.insert("LifeValue", 1000000);
    return reply;
}

// A one-point route, used for the school start replies in these tests.
QJsonArray onePoint()
{
    return {QJsonObject{{"Lat", 1}, {"Lng", 1}}};
}

// A route whose first point is where the runner starts and whose second lies far off every way north.
QJsonArray farRoute()
{
    return {QJsonObject{{"Lat", 1}, {"Lng", 1}}, QJsonObject{{"Lat", 0}, {"Lng", 100000}}};
}

// Helpers layered over the fixture; engine, second, all, ofType and seen all come from it.
class RunEngineTest : public RunEngineFixture
{
protected:
    // Runs north from where the runner stands, `metres` a second; returns the life each second took.
    int stepNorth(double &at, double metres)
    {
        // Reads lifes before and after a single tick, so the return value is the life that one
        // second cost. It goes negative if the tick added life.
        const int before = engine->snapshot().lifes;
        at += metres;
        second(Coordinate{at, 0});
        return before - engine->snapshot().lifes;
    }

    // Answers alert `tag` with its second button and, for a payment, the server's answer.
    QList<RunEvent> confirm(int tag, std::optional<bool> paid = {})
    {
        // all() hands the events back and also records them in seen, which the restart test checks
        // after clearing it.
        QList<RunEvent> events = all(engine->alertAnswered(tag, 1));
        if (paid) {
            // The engine's SendPayment event names which payment it is, Revive or Skip, and that
            // same kind is passed back to paymentReplied with the server's answer.
            const QList<RunEvent> payments = ofType(events, Type::SendPayment);
            EXPECT_EQ(payments.size(), 1);
            if (!payments.isEmpty())
                events += all(engine->paymentReplied(payments.first().payment, *paid));
        }
        return events;
    }

    RunResult finishNow()
    {
        // Tag 7 is the finish alert. Answering it with button 1 is what produces the Finished
        // event.
        all(engine->finishTapped());
        const QList<RunEvent> finished = ofType(confirm(7), Type::Finished);
        EXPECT_EQ(finished.size(), 1);
        // An empty RunResult lets the test go on and report field mismatches after a failed size
        // check.
        return finished.isEmpty() ? RunResult{} : finished.first().result;
    }
};

TEST_F(RunEngineTest, CountdownShowsReadyToGoAndStartsTheTickAtGo)
{
    make({});
    // Accuracy 5 makes GPS ready. Without it startTapped gives the weak-signal message instead of
    // a request (see the last test).
    engine->locationUpdated({}, 5);
    const QList<RunEvent> request = engine->startTapped(true);
    ASSERT_EQ(request.size(), 1);
    EXPECT_EQ(request[0].type, Type::SendStartRequest);
    // With a default setup, the start request carries free mode, friend 0 and level length 0.
    EXPECT_EQ(request[0].start,
              (RunEvent::StartRequest{.forSchool = false, .friendId = 0, .levelLength = 0}));
    EXPECT_TRUE(engine->startTapped(true).isEmpty()) << "a second tap while the start is under way";

    const QList<RunEvent> armed = engine->startReplied(true, {});
    EXPECT_EQ(ofType(armed, Type::PlaySound).value(0, RunEvent(Type::PlaySound)).value, 1007);
    EXPECT_EQ(ofType(armed, Type::StartTimer).size(), 1);
    EXPECT_TRUE(engine->startReplied(true, {}).isEmpty()) << "a second reply starts no second countdown";

    // Five countdown steps. Only "Go!" turns green, sets gameStart and starts the per-second
    // timer.
    const std::tuple<const char *, Tint, bool> steps[] = {
        {"Ready", Tint::Unchanged, false}, {"3", Tint::Orange, false}, {"2", Tint::Orange, false},
        {"1", Tint::Orange, false},        {"Go!", Tint::Green, true},
    };
    for (const auto &[text, tint, started] : steps) {
        // tick() stays silent until "Go!" has set gameStart.
        EXPECT_TRUE(engine->tick().isEmpty()) << "no tick before Go!";
        const QList<RunEvent> events = engine->countdownStep();
        const RunSnapshot shot = engine->snapshot();
        EXPECT_TRUE(shot.readyVisible);
        EXPECT_EQ(shot.readyText, text);
        EXPECT_EQ(shot.readyColor, tint) << text;
        EXPECT_EQ(shot.gameStart, started) << text;
        EXPECT_EQ(ofType(events, Type::StartTimer).size(), started ? 1 : 0) << text;
    }
    // The sixth step hides the label, stops the Countdown timer and spins the option button. Any
    // step after that returns nothing.
    const QList<RunEvent> last = engine->countdownStep();
    EXPECT_FALSE(engine->snapshot().readyVisible);
    ASSERT_EQ(ofType(last, Type::StopTimer).size(), 1);
    EXPECT_EQ(ofType(last, Type::StopTimer)[0].timer, RunEvent::Timer::Countdown);
    EXPECT_EQ(ofType(last, Type::SpinOptionButton).size(), 1);
    EXPECT_TRUE(engine->countdownStep().isEmpty());

    // The first tick with a position only anchors the runner: times becomes 1, but the time text
    // is still 00:00:00 and no metres are added.
    second(Coordinate{});
    EXPECT_EQ(engine->snapshot().timeText, "00:00:00");
    EXPECT_EQ(engine->snapshot().averageSpeedText, "0.0m/s");
    EXPECT_EQ(engine->snapshot().times, 1);
}

TEST_F(RunEngineTest, StepsCountFrom131MetresUpTo8MetresASecond)
{
    make({});
    start(lotsOfLife());
    double at = 0;
    // Anchors the runner at 0 so each following stepNorth moves exactly c.metres.
    second(Coordinate{at, 0});
    struct Case
    {
        double metres;
        bool counted;
        int lifeTaken; // band × 1 below 3000 m, plus the whole metres counted
        const char *speedText;
    };
    // A step is counted only from 1.31 to 8.0 m inclusive. Life taken is the speed band plus the
    // whole metres counted: 1.31 m costs 1 + 1 and 8.0 m costs 3 + 8. A step outside the range
    // still pays its band (8.01 m costs 3) and still shows in the speed text, rounded to one
    // decimal.
    const Case cases[] = {
        {1.30, false, 1, "1.3m/s"}, {1.31, true, 1 + 1, "1.3m/s"}, {8.0, true, 3 + 8, "8.0m/s"},
        {8.01, false, 3, "8.0m/s"}, {3.0, true, 1 + 3, "3.0m/s"},  {0.5, false, 2, "0.5m/s"},
        {9.5, false, 4, "9.5m/s"},
    };
    for (const Case &c : cases) {
        const double before = engine->snapshot().distances;
        EXPECT_EQ(stepNorth(at, c.metres), c.lifeTaken) << c.metres;
        EXPECT_NEAR(engine->snapshot().distances - before, c.counted ? c.metres : 0, 1e-9) << c.metres;
        EXPECT_EQ(engine->snapshot().currentSpeedText, c.speedText) << c.metres;
    }
}

TEST_F(RunEngineTest, LifeDrainFollowsDistanceBandAndMode)
{
    // At 8 m/s (band 3) the free run pays 3 × k a second plus the 8 metres; the others only the metres.
    const std::pair<double, int> freeRun[] = {{2992, 3 * 1 + 8},  {3000, 3 * 2 + 8},  {4992, 3 * 2 + 8},
                                              {5000, 3 * 3 + 8},  {9992, 3 * 3 + 8},  {10000, 3 * 4 + 8},
                                              {19992, 3 * 4 + 8}, {20000, 3 * 5 + 8}, {20008, 3 * 5 + 8}};
    const std::pair<GameMode, bool> modes[] = {
        {GameMode::Free, true}, {GameMode::Together, false}, {GameMode::School, false}};
    for (const auto &[mode, perSecond] : modes) {
        SCOPED_TRACE(gameMode::serverName(mode).toStdString());
        // Together and School need route points, so both setups are given the same far route.
        make({.mode = mode, .fieldPoints = {{1, 1}, {0, 100000}}}, {2, 5, 2000, false});
        start(lotsOfLife({{"Points", farRoute()}}));
        double at = 0;
        second(Coordinate{at, 0});
        for (const auto &[metres, taken] : freeRun) {
            int lifeTaken = 0;
            // Each target is a multiple of 8, so the loop stops on the step that first reaches it,
            // and lifeTaken is that step's cost.
            while (engine->snapshot().distances < metres)
                lifeTaken = stepNorth(at, 8);
            EXPECT_EQ(lifeTaken, perSecond ? taken : 8) << metres;
        }
        EXPECT_FALSE(engine->snapshot().ended) << "no target, no points passed: no end by distance";
    }
}

TEST_F(RunEngineTest, ScoreAndCoinsCountMetresAndSeconds)
{
    make({});
    start(lotsOfLife());
    double at = 0;
    second(Coordinate{at, 0});
    // Ticks 2 to 99 add 98 steps of 2.5 m, which is 245 m. The final 5 m step brings it to 250 m
    // over 100 ticks. The score is 3 × 250 + 100 = 850, and the coins equal the metres.
    for (int tick = 2; tick < 100; ++tick)
        stepNorth(at, 2.5);
    stepNorth(at, 5);
    EXPECT_EQ(engine->snapshot().distances, 250.0);
    EXPECT_EQ(engine->snapshot().times, 100);
    EXPECT_EQ(engine->snapshot().scores, 850);
    EXPECT_EQ(engine->snapshot().golds, 250);

    make({.mode = GameMode::School}, {2, 5, 2000, false});
    start({{"Points", farRoute()}});
    at = 0;
    second(Coordinate{at, 0});
    // 700 steps of 8 m make 5600 m. That would score 3 × 5600 plus the seconds, but the school
    // caps hold the score at 5000 and the coins at 2000. The route's far point is never passed, so
    // the run does not end.
    for (int tick = 0; tick < 700; ++tick)
        stepNorth(at, 8);
    EXPECT_EQ(engine->snapshot().scores, 5000) << "a school run's score stops at 5000";
    EXPECT_EQ(engine->snapshot().golds, 2000) << "and its coins at 2000";
}

TEST_F(RunEngineTest, OnlyANewFixIsASample)
{
    make({});
    start(lotsOfLife());
    second(Coordinate{0, 0});
    for (int tick = 0; tick < 5; ++tick) {
        const int before = engine->snapshot().lifes;
        // A tick without a position costs band 1 and shows 0.0 m/s.
        second({});
        EXPECT_EQ(before - engine->snapshot().lifes, 1) << "no fix: band 1, not the standing band 3";
        EXPECT_EQ(engine->snapshot().currentSpeedText, "0.0m/s");
    }
    // The first new position after five empty ticks spreads its 20 m over 6 s, about 3.3 m/s. That
    // is inside the counted range, so all 20 m count.
    second(Coordinate{20, 0});
    EXPECT_EQ(engine->snapshot().distances, 20.0) << "the metres run during the outage count, over 6 s";

    // A sample with accuracy 25 is worse than the default radius of 20 and adds no distance.
    second(Coordinate{40, 0}, 25);
    EXPECT_EQ(engine->snapshot().distances, 20.0) << "a fix less accurate than the pick-up radius";
    // Accuracy 31 is past the limit of 30 used at the start, so GPS stops being ready.
    second(Coordinate{40, 0}, 31);
    EXPECT_FALSE(engine->snapshot().gpsReady);
}

TEST_F(RunEngineTest, RunEndsOnceWhenTheTargetIsExceededWithTheTicksScore)
{
    make({.levelLength = 3000});
    start(lotsOfLife({{"RunId", "R7"}}));
    double at = 0;
    second(Coordinate{at, 0});
    // The target is a multiple of 8, so this stops at exactly 3000 m, which does not end the run.
    while (engine->snapshot().distances < 3000)
        stepNorth(at, 8);
    EXPECT_FALSE(engine->snapshot().ended) << "exactly the target is not past it";
    at += 8;
    const QList<RunEvent> last = second(Coordinate{at, 0});
    ASSERT_EQ(ofType(last, Type::Finished).size(), 1);
    EXPECT_EQ(ofType(last, Type::StopTimer).size(), 1);
    const RunResult result = ofType(last, Type::Finished)[0].result;
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.metres, 3008.0);
    EXPECT_EQ(result.seconds, engine->snapshot().times);
    // The result's score uses the same formula as during the run: 3 × metres + seconds.
    EXPECT_EQ(result.scores, qint64(3 * 3008.0 + result.seconds));
    // Once the run has finished, neither ticks nor a finish tap produce events.
    EXPECT_TRUE(second(Coordinate{at + 8, 0}).isEmpty()) << "the tick has stopped";
    EXPECT_TRUE(engine->finishTapped().isEmpty());
}

TEST_F(RunEngineTest, LifeOutAndWinInOneTickEndOnce)
{
    make({.levelLength = 5});
    start({{"LifeValue", 1}});
    second(Coordinate{0, 0});
    // One 6 m step drains the single life point and passes the 5 m target in the same tick. The
    // revive alert opens, and the win then closes it and ends the run once.
    const QList<RunEvent> last = second(Coordinate{6, 0});
    EXPECT_EQ(ofType(last, Type::ShowAlert).size(), 1) << "life ran out first";
    EXPECT_EQ(ofType(last, Type::CloseAlert).size(), 1) << "the win closes the revive alert";
    ASSERT_EQ(ofType(last, Type::Finished).size(), 1);
    EXPECT_TRUE(ofType(last, Type::Finished)[0].result.won);
    // After the win, neither the revive countdown nor an answer to alert 4 does anything.
    EXPECT_TRUE(engine->reviveStep().isEmpty());
    EXPECT_TRUE(engine->alertAnswered(4, 1).isEmpty());
}

TEST_F(RunEngineTest, RevivesCost25Then50Then100AndTheFourthLifeOutEnds)
{
    make({});
    start({{"LifeValue", 1}});
    // Each pair is a revive's price in diamonds and the chances left, which the alert text shows.
    // Tag 4 is the revive alert.
    const std::pair<int, int> revives[] = {{25, 3}, {50, 2}, {100, 1}};
    for (const auto &[price, chances] : revives) {
        QList<RunEvent> alerts;
        // With one life point, empty ticks soon drain it and raise the alert.
        while (alerts.isEmpty())
            alerts = ofType(second({}), Type::ShowAlert);
        EXPECT_EQ(alerts[0].value, 4);
        EXPECT_EQ(alerts[0].text,
                  QStringLiteral("您的生命值已耗尽，您需要扣除%1钻石补充满体力继续跑步吗(还有%2次复活机会)?")
                      .arg(price)
                      .arg(chances));
        EXPECT_EQ(alerts[0].buttons, (QStringList{"结束", "继续"}));
        EXPECT_TRUE(second({}).isEmpty()) << "the revive countdown has the tick's place";
        const QList<RunEvent> paid = confirm(4, true);
        EXPECT_EQ(ofType(paid, Type::SendPayment)[0].value, price);
        // A paid revive restarts the tick and refills lifes to the total, which is 1 here.
        EXPECT_EQ(ofType(paid, Type::StartTimer).size(), 1);
        EXPECT_EQ(engine->snapshot().lifes, 1);
    }
    QList<RunEvent> last;
    // The fourth time life runs out ends the run in the tick, with no alert.
    while (ofType(last, Type::Finished).isEmpty())
        last = second({});
    EXPECT_TRUE(ofType(last, Type::ShowAlert).isEmpty()) << "the fourth time ends without an alert";
}

TEST_F(RunEngineTest, ReviveCountdown)
{
    make({});
    start({{"LifeValue", 1}});
    // Ticks until life runs out and the revive alert appears. The loop body is empty on purpose.
    while (ofType(second({}), Type::ShowAlert).isEmpty()) {
    }
    // Ten steps count down from 10 to 1. The tint turns red at 3 and below.
    for (int shown = 10; shown >= 1; --shown) {
        EXPECT_TRUE(engine->reviveStep().isEmpty());
        EXPECT_EQ(engine->snapshot().reviveText, QString::number(shown));
        EXPECT_EQ(engine->snapshot().reviveColor, shown > 3 ? Tint::Blue : Tint::Red);
    }
    // The eleventh step closes the alert and finishes the run.
    const QList<RunEvent> timeout = engine->reviveStep();
    EXPECT_EQ(ofType(timeout, Type::CloseAlert).size(), 1);
    EXPECT_EQ(ofType(timeout, Type::Finished).size(), 1) << "no answer in ten seconds ends the run";

    // Paid after six seconds: the six seconds are run time.
    make({});
    start({{"LifeValue", 1}});
    while (ofType(second({}), Type::ShowAlert).isEmpty()) {
    }
    const int times = engine->snapshot().times;
    for (int step = 0; step < 6; ++step)
        engine->reviveStep();
    confirm(4, true);
    // The six countdown seconds spent waiting are added to the run's time once the revive is paid.
    EXPECT_EQ(engine->snapshot().times, times + 6);

    // Refused: the retry alert asks again at the same price, and the countdown no longer ends the run.
    make({});
    start({{"LifeValue", 1}});
    while (ofType(second({}), Type::ShowAlert).isEmpty()) {
    }
    const QList<RunEvent> refused = confirm(4, false);
    ASSERT_EQ(ofType(refused, Type::ShowAlert).size(), 1);
    EXPECT_EQ(ofType(refused, Type::ShowAlert)[0].text, "请求失败，请重试或者结束游戏?");
    // After a refusal the countdown keeps stepping but never ends the run.
    for (int step = 0; step < 12; ++step)
        EXPECT_TRUE(ofType(engine->reviveStep(), Type::Finished).isEmpty());
    const QList<RunEvent> retry = engine->alertAnswered(4, 1);
    EXPECT_EQ(ofType(retry, Type::SendPayment)[0].value, 25);
    // While a payment is pending, another answer sends nothing.
    EXPECT_TRUE(engine->alertAnswered(4, 1).isEmpty()) << "one payment at a time";

    // Finished while the payment is under way: its late success starts nothing.
    all(engine->finishTapped());
    EXPECT_EQ(ofType(confirm(7), Type::Finished).size(), 1);
    // The payment was still pending when the run finished, so its late success produces no events.
    EXPECT_TRUE(engine->paymentReplied(RunEvent::Payment::Revive, true).isEmpty());
}

TEST_F(RunEngineTest, SkipsCost5Then15Then25)
{
    make({});
    // Skipping is refused before the run starts. Tag 5 is the skip alert.
    EXPECT_EQ(engine->nextPointTapped()[0].text, "游戏未开始，不可跳过下个点!");
    start(lotsOfLife());
    // Skips cost 5, then 15, then 25. A refused payment keeps the price in diamondsNeed, and
    // answering again resends it.
    for (int price : {5, 15, 25}) {
        EXPECT_EQ(engine->nextPointTapped()[0].text,
                  QStringLiteral("跳过点的话需要扣除 %1 钻石!").arg(price));
        const QList<RunEvent> pay = engine->alertAnswered(5, 1);
        EXPECT_EQ(ofType(pay, Type::SendPayment)[0].value, price);
        EXPECT_TRUE(engine->alertAnswered(5, 1).isEmpty()) << "one payment at a time";
        EXPECT_TRUE(engine->paymentReplied(RunEvent::Payment::Skip, false).isEmpty()) << "refused";
        EXPECT_EQ(engine->snapshot().diamondsNeed, price);
        engine->alertAnswered(5, 1);
        const int next = engine->snapshot().nextNumberText.toInt();
        const QList<RunEvent> paid = engine->paymentReplied(RunEvent::Payment::Skip, true);
        // A paid skip plays a sound, moves the next point number up by one and removes the
        // treasure.
        EXPECT_EQ(ofType(paid, Type::PlaySound)[0].value, 4095);
        EXPECT_EQ(engine->snapshot().nextNumberText.toInt(), next + 1);
        EXPECT_FALSE(engine->snapshot().treasurePresent);
    }
    EXPECT_TRUE(engine->alertAnswered(5, 0).isEmpty());

    make({.mode = GameMode::School}, {2, 5, 2000, false});
    start({{"Points", onePoint()}});
    // School runs refuse any skip.
    EXPECT_EQ(engine->nextPointTapped()[0].text, "校园长跑与比赛模式不可以跳过点哦!");
}

TEST_F(RunEngineTest, TreasureLiesAtTheNearestRoutePointOrTowardsIt)
{
    const QList<TreasureOffset> ring = GameUtil::RandomTreasure();
    // Uses the fixture's seed, so this draw picks the same ring offset the engine picks when there
    // are no route points.
    QRandomGenerator draws(seed);
    const TreasureOffset drawn = ring[draws.generate() % ring.size()];
    const Coordinate onRing{drawn.Lat, drawn.Lng};
    struct Case
    {
        QList<double> points; // metres north of the runner
        Coordinate treasure;
        qsizetype pointsLeft;
    };
    // For a single point d metres north, the treasure goes by distance. Under 250 m it sits on the
    // point and uses it up. From 250 up to 500 m it goes halfway (499 gives 249.5). From 500 to
    // 1000 m it goes a quarter of the way (1000 gives 250). Beyond 1000 m it uses the ring offset.
    // In every case except the first, the point stays.
    const Case cases[] = {
        {{}, onRing, 0},        {{249.9}, {249.9, 0}, 0},       {{250}, {125, 0}, 1},
        {{499}, {249.5, 0}, 1}, {{500}, {125, 0}, 1},           {{1000}, {250, 0}, 1},
        {{1001}, onRing, 1},    {{600, 200, 100}, {200, 0}, 2}, {{-600, 600, 800}, {-150, 0}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points.isEmpty() ? -1 : c.points.first());
        QJsonArray points;
        for (double metres : c.points)
            points.append(QJsonObject{{"Lat", metres}, {"Lng", 0}});
        make({});
        start(lotsOfLife({{"Points", points}}));
        // Items and the treasure are placed only while the app is active.
        engine->setAppActive(true);
        const QList<RunEvent> placed = ofType(second(Coordinate{}), Type::PlaceTreasure);
        ASSERT_EQ(placed.size(), 1);
        EXPECT_EQ(placed[0].coordinate, c.treasure);
        // pointsLeft shows whether the treasure's point was used up.
        EXPECT_EQ(engine->routes().size(), c.pointsLeft);
    }
}

TEST_F(RunEngineTest, PickUpsOneItemATimeAndPrizesBelongToTheirRun)
{
    make({});
    start(lotsOfLife());
    second(Coordinate{});
    EXPECT_TRUE(ofType(seen, Type::PlaceItems).isEmpty()) << "nothing is placed in the background";
    engine->setAppActive(true);

    // On the flat test ground every item and the treasure lie within the radius.
    QList<int> hidden;
    QList<RunEvent> pickUps;
    // Everything lies within the radius on this test ground, yet each tick hides only one item, in
    // index order.
    for (int tick = 0; tick < 8; ++tick) {
        const QList<RunEvent> events = second(Coordinate{});
        for (const RunEvent &event : ofType(events, Type::HideItem))
            hidden.append(event.value);
        pickUps += ofType(events, Type::PickUp);
    }
    EXPECT_EQ(hidden, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(engine->snapshot().awardText, "本次已获得2个道具");
    EXPECT_TRUE(engine->snapshot().items.isEmpty());
    // The pick-up order here is the treasure first, then a life item. Each PickUp carries a ticket
    // that applyPrize redeems.
    ASSERT_EQ(pickUps[0].value, int(RunRules::Kind::Treasure));
    EXPECT_EQ(pickUps[1].value, int(RunRules::Kind::Life));
    EXPECT_GE(engine->snapshot().scores, 500) << "a treasure's bonus counts at once";

    const int lifes = engine->snapshot().lifes;
    const QList<RunEvent> life = engine->applyPrize(pickUps[1].ticket);
    EXPECT_EQ(life[0].type, Type::ShowAmount);
    // A life prize adds 200 and reports that amount. A second redemption of the same ticket gives
    // nothing.
    EXPECT_EQ(life[0].value, 200);
    EXPECT_EQ(engine->snapshot().lifes, lifes + 200);
    EXPECT_TRUE(engine->applyPrize(pickUps[1].ticket).isEmpty()) << "a prize is added once";

    // A treasure prize gives from 1 to 4 diamonds, all added to the snapshot.
    const int diamonds = engine->applyPrize(pickUps[0].ticket)[0].value;
    EXPECT_GE(diamonds, 1);
    EXPECT_LE(diamonds, 4);
    EXPECT_EQ(engine->snapshot().diamonds, diamonds);

    // Tag 6 is the restart alert. Tickets issued before the restart are dropped with their run.
    all(engine->restartTapped());
    confirm(6);
    EXPECT_TRUE(engine->applyPrize(pickUps[2].ticket).isEmpty()) << "dropped with the run it belonged to";
}

TEST_F(RunEngineTest, RestartGoesBackToTheSetUpValues)
{
    make({});
    engine->locationUpdated({}, 5);
    const RunSnapshot setUp = engine->snapshot();
    start(lotsOfLife({{"LenValue", 10}}));
    // The radius is 20 plus LenValue.
    EXPECT_EQ(engine->snapshot().gameRadius, 30);
    engine->setAppActive(true);
    double at = 0;
    // Thirty 3 m steps give the run distance, time and other counters to clear, and the paid skip
    // below changes the skip counters too.
    for (int tick = 0; tick < 30; ++tick)
        stepNorth(at, 3);
    all(engine->nextPointTapped());
    confirm(5, true);
    EXPECT_EQ(engine->restartTapped()[0].value, 6);
    const QList<RunEvent> restart = confirm(6);
    // Confirming a restart brings back the start button and stops the tick.
    EXPECT_EQ(ofType(restart, Type::ShowStartButton)[0].value, 1);
    EXPECT_EQ(ofType(restart, Type::StopTimer).size(), 1);

    const RunSnapshot again = engine->snapshot();
    EXPECT_EQ(again.timeText, setUp.timeText);
    EXPECT_EQ(again.distanceText, "0m");
    EXPECT_EQ(again.averageSpeedText, "0.0m/s");
    EXPECT_EQ(again.currentSpeedText, setUp.currentSpeedText);
    EXPECT_EQ(again.awardText, "道具时间:0s");
    EXPECT_EQ(again.treasureText, "宝藏时间:0s");
    EXPECT_EQ(again.lifeText, "生命值");
    EXPECT_EQ(again.lifeProgress, 1);
    EXPECT_EQ(again.lifes, again.totalLifes);
    // This is the only value that does not simply go back to its set-up value.
    EXPECT_EQ(again.nextNumberText, "0") << "a restart shows 0 as the next number";
    // Compares each counter through a pointer to member, so a new counter only needs adding to
    // this list.
    for (auto field : {&RunSnapshot::scores, &RunSnapshot::golds, &RunSnapshot::times, &RunSnapshot::diamonds,
                       &RunSnapshot::reviveTimes, &RunSnapshot::reviveDiamonds, &RunSnapshot::diamondsNeed})
        EXPECT_EQ(again.*field, setUp.*field);
    EXPECT_EQ(again.distances, 0);
    EXPECT_EQ(again.gameRadius, setUp.gameRadius);
    EXPECT_FALSE(again.gameStart);
    EXPECT_TRUE(again.items.isEmpty());
    EXPECT_FALSE(again.treasurePresent);

    seen.clear();
    all(engine->startTapped(true));
    all(engine->startReplied(true, startReply({{"LenValue", 10}})));
    // A second start from the same reply must give 30 again, not 40.
    EXPECT_EQ(engine->snapshot().gameRadius, 30) << "the radius is 20 + LenValue, not added again";
    EXPECT_EQ(ofType(seen, Type::StartTimer).size(), 1);
}

TEST_F(RunEngineTest, ResultHoldsTheRunAndTheStartRepliesIdsOnlyWhenGiven)
{
    make({.levelLength = 5000, .friendId = 7, .addedLife = 120});
    // runId and startTime are optional in the result and set only when the reply has them.
    start({{"RunId", "R1"}, {"StartTime", "2024-05-18 07:00:00"}});
    const RunResult result = finishNow();
    EXPECT_EQ(result.mode, GameMode::Free);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.friendId, 7);
    EXPECT_EQ(result.levelLength, 5000);
    EXPECT_EQ(result.lastPoint, 1);
    EXPECT_EQ(result.runId, "R1");
    EXPECT_EQ(result.startTime, "2024-05-18 07:00:00");
    // togetherRunId is set only for Together runs, as the third case shows.
    EXPECT_FALSE(result.togetherRunId);

    make({});
    start({});
    const RunResult bare = finishNow();
    EXPECT_FALSE(bare.runId);
    EXPECT_FALSE(bare.startTime);

    make({.mode = GameMode::Together, .togetherRunId = "YP-9", .fieldPoints = {{1, 1}}});
    start({});
    EXPECT_EQ(finishNow().togetherRunId, "YP-9");

    make({});
    const QList<RunEvent> early = engine->finishTapped();
    ASSERT_EQ(early.size(), 1);
    // Finishing before any start skips the alert and returns to the menu.
    EXPECT_EQ(early[0].type, Type::ReturnToMenu) << "a run that never started goes back to the menu";
}

TEST_F(RunEngineTest, SchoolRunIsWonWithinItsSpeedLimits)
{
    struct Case
    {
        int seconds; // 0: finished at "Go!"
        double metres;
        bool won;
    };
    // 2000 m in 500 s is 4 m/s, and in 1000 s it is 2 m/s. Both win. 300 s is too fast, 1001 s is
    // too slow, and 1999 m falls short.
    const Case cases[] = {{500, 2000, true},  {300, 2000, false},  {500, 1999, false},
                          {1000, 2000, true}, {1001, 2000, false}, {0, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        make({.mode = GameMode::School, .levelLength = 5000}, {2, 5, 3000, false});
        start({{"Points", onePoint()}});
        // The start request for a school run carries 2000 m, whatever the setup's levelLength.
        EXPECT_EQ(ofType(seen, Type::SendStartRequest)[0].start.levelLength, 2000);
        if (c.seconds > 0) {
            second(Coordinate{});
            // The fix of the last second is the first since the start, so its metres count over the gap.
            for (int tick = 2; tick < c.seconds; ++tick)
                second({});
            // The gap's average stays inside the counted range (2000 m over 299 s is about 6.7
            // m/s), so the whole distance counts.
            second(Coordinate{c.metres, 0});
        }
        // With its point passed the tick itself ends the run at 2000 m.
        const QList<RunEvent> ended = ofType(seen, Type::Finished);
        EXPECT_EQ(ended.size(), c.metres >= 2000 ? 1 : 0);
        // Runs that did not reach 2000 m are ended through the finish alert.
        const RunResult result = ended.isEmpty() ? finishNow() : ended[0].result;
        EXPECT_EQ(result.seconds, c.seconds);
        EXPECT_EQ(result.metres, c.metres);
        EXPECT_EQ(result.won, c.won);
    }
}

TEST_F(RunEngineTest, StartReplySetsLifeAndRadius)
{
    struct Case
    {
        QJsonObject reply;
        int life;
        double radius;
    };
    // Total life is LifeValue plus addedLife 120, where a missing or negative LifeValue falls back
    // to 3000. A numeric string is accepted. Sums past the int range stop at its maximum. LenValue
    // adds to the base radius of 20 when it is 0 to 100. Values of 150 and -5 leave the radius at
    // 20.
    const Case cases[] = {
        {{{"LifeValue", 5000}}, 5120, 20},
        {{}, 3120, 20},
        {{{"LifeValue", "5000"}, {"LenValue", 10}}, 5120, 30},
        {{{"LifeValue", 0}}, 120, 20},
        {{{"LifeValue", -120}}, 3120, 20},
        {{{"LifeValue", std::numeric_limits<int>::max()}}, std::numeric_limits<int>::max(), 20},
        {{{"LifeValue", "99999999999999999999"}}, std::numeric_limits<int>::max(), 20},
        {{{"LenValue", 100}}, 3120, 120},
        {{{"LenValue", 150}}, 3120, 20},
        {{{"LenValue", -5}}, 3120, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.reply).toJson(QJsonDocument::Compact).toStdString());
        make({.addedLife = 120});
        start(c.reply);
        EXPECT_EQ(engine->snapshot().totalLifes, c.life);
        EXPECT_EQ(engine->snapshot().gameRadius, c.radius);
    }

    make({});
    EXPECT_EQ(engine->startTapped(true)[0].text, "GPS信号较弱，请先确保GPS信号正常才可以开始!");
    // Accuracy just above 30 is refused, while exactly 30 is accepted.
    engine->locationUpdated({}, 30.01);
    EXPECT_EQ(engine->startTapped(true)[0].text, "GPS信号较弱，请先确保GPS信号正常才可以开始!");
    engine->locationUpdated({}, std::nullopt);
    EXPECT_FALSE(engine->snapshot().gpsReady) << "a fix without its accuracy";
    engine->locationUpdated({}, 30);
    // A source failure withdraws the earlier accepted position.
    engine->locationFailed();
    EXPECT_EQ(engine->startTapped(true)[0].text, "GPS信号较弱，请先确保GPS信号正常才可以开始!")
        << "a failed source vouches for no fix";
    engine->locationUpdated({}, 30);
    EXPECT_EQ(engine->startTapped(false)[0].text, "您未登陆成功哦...");
    EXPECT_EQ(engine->startTapped(true)[0].type, Type::SendStartRequest);
    // A failed start reply returns nothing and clears the pending start, so the next tap sends a
    // new request.
    EXPECT_TRUE(engine->startReplied(false, {}).isEmpty());
    EXPECT_EQ(engine->startTapped(true)[0].type, Type::SendStartRequest)
        << "a failed start can be tried again";
    // Ten ring points. The last one is checked against its exact offset.
    EXPECT_EQ(engine->ringPoints().size(), 10);
    EXPECT_EQ(engine->ringPoints()[9], (Coordinate{-0.00088, 0.0003})) << "A10";
}

} // namespace
