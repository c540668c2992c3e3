/*
 * Checks how RunEngine leads school runs and races along a route of points, from the start reply
 * through the countdown at the first point to the end at the last point, at 2000 metres or in the
 * wait for a photo. begin builds the engine for a route laid on the north axis and answers its
 * start, firstPointAndCountdown makes the first tick at the origin reach the first point and
 * counts to "Go!", and runUntil moves the runner north 8 metres a tick. The tests then drive the
 * photo, alert, restart and race-progress calls directly and check the events returned and the
 * snapshot.
 */
#include "RunEngineFixture.h"
#include "platform/map/MapGeometry.h"

#include <QJsonDocument>

using platform::Coordinate;
using Type = RunEvent::Type;
using Timer = RunEvent::Timer;

namespace {

const QString runOn = "您未跑满2000米哦，请随便跑到2000路程即可结束跑步!";
const QString takePhoto = "请点击拍照按钮拍完照片才可以继续游戏哦!";
// far serves two ways: as a point's latitude and longitude, putting it far east of the axis where
// no runner on it arrives, and as runUntil's default stop, so only the route or the run's end
// stops the loop.
constexpr double far = 100000;

// School runs and races led from point to point along the north axis of the flat test ground: the runner
// starts at 0 and runs north 8 m a second with the app in front, so every tick takes the route-point test.
class RunEngineRouteTest : public RunEngineFixture
{
protected:
    // The start reply of a route with points at these latitudes (on longitude 0, or `far` east for a point
    // no runner on the axis reaches).
    // A race is the race of this game.
    static constexpr qint64 raceGameId = 3001;

    // make resets the random generator and the recorded events, so each call starts a fresh
    // engine. The runner stands at the origin before the start is tapped and the reply answered,
    // but no tick runs yet, leaving each test to choose how the first point is reached.
    void begin(GameMode mode, const QList<double> &latitudes, bool photo = false,
               const QJsonValue &runId = "9001")
    {
        make(mode == GameMode::Race ? RunStart::gameRace(raceGameId) : RunStart{.mode = mode},
             {2, 8, 3000, photo});
        engine->setAppActive(true);
        QJsonArray points;
        for (double latitude : latitudes)
            points.append(QJsonObject{{"Lat", latitude}, {"Lng", latitude == far ? far : 0}});
        QJsonObject reply{{"Points", points}};
        // An undefined runId leaves RunId out of the reply, which
        // AnUploadWithoutTheRunsIdFailsAtOnce relies on.
        if (!runId.isUndefined())
            reply.insert("RunId", runId);
        at = 0;
        engine->locationUpdated({}, 5);
        all(engine->startTapped(true));
        all(engine->startReplied(true, startReply(reply)));
    }

    // The first tick finds the runner at the first point and begins the countdown; it runs to "Go!".
    QList<RunEvent> firstPointAndCountdown()
    {
        QList<RunEvent> events = second(Coordinate{});
        // Five steps end at "Go!"; RunEngineFixture::start takes six, one step past it.
        for (int step = 0; step < 5; ++step)
            events += all(engine->countdownStep());
        return events;
    }

    // Runs north until the route has `left` points, the run ended, or the runner is at `latitude`; the
    // events of those seconds.
    QList<RunEvent> runUntil(qsizetype left, double latitude = far)
    {
        QList<RunEvent> events;
        // With left at -1 the route size never reaches it, so only the run's end or the latitude
        // stops the loop: runUntil(-1, 1800) from the origin runs 225 ticks and stops at 1800.
        while (engine->routes().size() > left && !engine->snapshot().ended && at < latitude) {
            at += 8;
            events += second(Coordinate{at, 0});
        }
        return events;
    }

    // Answers the alert with this tag by its first button, index 0, and records the events.
    QList<RunEvent> answer(int tag) { return all(engine->alertAnswered(tag, 0)); }

    static bool has(const QList<RunEvent> &events, Type type, int value)
    {
        return std::any_of(events.cbegin(), events.cend(),
                           [&](const RunEvent &event) { return event.type == type && event.value == value; });
    }
    static bool hasText(const QList<RunEvent> &events, Type type, const QString &text)
    {
        return std::any_of(events.cbegin(), events.cend(),
                           [&](const RunEvent &event) { return event.type == type && event.text == text; });
    }
    static int timersStarted(const QList<RunEvent> &events, Timer timer)
    {
        const QList<RunEvent> started = ofType(events, Type::StartTimer);
        return int(std::count_if(started.cbegin(), started.cend(),
                                 [timer](const RunEvent &event) { return event.timer == timer; }));
    }
    // The metres short of 2000, with the distance truncated and the result never below zero:
    // 1800.7 gives 200, and 2050 gives 0.
    QString metresLeft() const
    {
        return QStringLiteral("剩%1m").arg(std::max(0, 2000 - int(engine->snapshot().distances)));
    }

    double at = 0;
};

TEST_F(RunEngineRouteTest, SchoolRoutesFromTheFirstPointToTheEnd)
{
    enum class End
    {
        RunOn,     // the runner is told to run on; the tick ends the run at 2000 m
        Finished,  // the run ends at the last point
        PhotoWait, // the run stops for the photo
    };
    struct Case
    {
        const char *name;
        QList<double> points;
        bool photo;
        QStringList labels; // from the start to the last point
        End end;
    };
    // Labels list each distinct left-points text from the start reply on. Only the photo cases end
    // with a metres-left text once the points are done; the others keep the last point count.
    const Case cases[] = {
        {.name = "one point", .points = {0}, .photo = false, .labels = {"剩?个点"}, .end = End::RunOn},
        {.name = "one point, photo",
         .points = {0},
         .photo = true,
         .labels = {"剩?个点", "剩2000m"},
         .end = End::PhotoWait},
        {.name = "three points, last at 1500 m",
         .points = {0, 700, 1500},
         .photo = false,
         .labels = {"剩?个点", "剩2个点", "剩1个点"},
         .end = End::RunOn},
        {.name = "three points, last at 2100 m",
         .points = {0, 700, 2100},
         .photo = false,
         .labels = {"剩?个点", "剩2个点", "剩1个点"},
         .end = End::Finished},
        {.name = "three points, last at 1500 m, photo",
         .points = {0, 700, 1500},
         .photo = true,
         .labels = {"剩?个点", "剩2个点", "剩1个点", "剩520m"},
         .end = End::PhotoWait},
        {.name = "three points, last at 2100 m, photo",
         .points = {0, 700, 2100},
         .photo = true,
         .labels = {"剩?个点", "剩2个点", "剩1个点", "剩0m"},
         .end = End::PhotoWait},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        begin(GameMode::School, c.points, c.photo);
        // value with a default gives an event even when none was emitted, so a missing BeginRoute
        // fails the comparison rather than reading past the list; its value is the route's point
        // count.
        EXPECT_EQ(ofType(seen, Type::BeginRoute).value(0, RunEvent(Type::BeginRoute)).value, c.points.size());
        EXPECT_EQ(timersStarted(seen, Timer::Tick), 1) << "the tick leads to the first point at once";
        // A text is added only when it differs from the last one recorded, so a label lasting many
        // ticks appears once.
        QStringList labels{engine->snapshot().leftPointsText};
        const auto noteLabel = [&] {
            if (labels.last() != engine->snapshot().leftPointsText)
                labels.append(engine->snapshot().leftPointsText);
        };

        // The first tick at the origin reaches the first point: it plays sound 1007, stops the
        // tick timer before any other, and starts the countdown.
        const QList<RunEvent> first = second(Coordinate{});
        EXPECT_TRUE(has(first, Type::PlaySound, 1007));
        const QList<RunEvent> stopped = ofType(first, Type::StopTimer);
        EXPECT_TRUE(!stopped.isEmpty() && stopped[0].timer == Timer::Tick);
        EXPECT_EQ(timersStarted(first, Timer::Countdown), 1) << "the countdown begins at the first point";
        EXPECT_TRUE(engine->snapshot().routeStarted);
        noteLabel();
        for (int step = 0; step < 5; ++step)
            all(engine->countdownStep());
        EXPECT_TRUE(engine->snapshot().gameStart);
        EXPECT_EQ(engine->snapshot().times, 0);
        // Each pass runs until one more point is taken. nextNumberText is the count taken so far,
        // capped at one less than the route's size: for three points it reads 2 after the second
        // point and again after the last. A one-point route skips the loop.
        for (qsizetype left = c.points.size() - 2; left >= 0; --left) {
            runUntil(left);
            noteLabel();
            EXPECT_EQ(engine->snapshot().nextNumberText,
                      QString::number(std::min(c.points.size() - left, c.points.size() - 1)));
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_TRUE(engine->routes().isEmpty());
        EXPECT_TRUE(engine->snapshot().schoolPointsDone);

        switch (c.end) {
        case End::RunOn:
            EXPECT_TRUE(hasText(seen, Type::ShowInfo, runOn));
            EXPECT_FALSE(engine->snapshot().ended);
            // The runner goes on north past the last point: at 1800 the label shows the metres
            // left, and by 2100 the 2000-metre mark is passed.
            runUntil(-1, 1800);
            EXPECT_EQ(engine->snapshot().leftPointsText, metresLeft())
                << "the metres left as the runner runs on";
            runUntil(-1, 2100);
            EXPECT_TRUE(engine->snapshot().ended) << "the tick ends it at 2000 m";
            break;
        case End::Finished:
            EXPECT_TRUE(engine->snapshot().ended);
            break;
        case End::PhotoWait:
            EXPECT_TRUE(has(seen, Type::ShowPhotoButton, 1));
            EXPECT_TRUE(hasText(seen, Type::ShowInfo, takePhoto));
            EXPECT_FALSE(ofType(seen, Type::ClearOverlays).isEmpty());
            EXPECT_FALSE(ofType(seen, Type::ResetMapRotation).isEmpty());
            EXPECT_TRUE(engine->snapshot().photoWait);
            EXPECT_FALSE(engine->snapshot().ended);
            EXPECT_TRUE(runUntil(-1, at + 80).isEmpty())
                << "nothing counts while the run waits for its photo";
            break;
        }
        // A photo route never finishes here, since the run waits for its photo; every other case
        // finishes once, won.
        const QList<RunEvent> finished = ofType(seen, Type::Finished);
        EXPECT_EQ(finished.size(), c.end == End::PhotoWait ? 0 : 1);
        EXPECT_TRUE(finished.isEmpty() || finished[0].result.won);
    }
}

TEST_F(RunEngineRouteTest, RadiusIsStrict)
{
    // The metres to the next point are written to a tenth and then cut.
    const std::tuple<double, bool, int> cases[] = {
        {20, false, 20}, {19.99, true, 20}, {19.94, true, 19}, {0, true, 0}};
    // Each route has the point under test and one no runner reaches, and the first tick measures
    // from the origin. The reach test is strictly below 20 on the unrounded distance: 19.99 is
    // written as 20 yet reached, exactly 20 is not reached, and 19.94 becomes 19.9, written as 19.
    for (const auto &[metres, reached, written] : cases) {
        begin(GameMode::School, {metres, far});
        const QList<RunEvent> events = second(Coordinate{});
        EXPECT_EQ(timersStarted(events, Timer::Countdown), reached ? 1 : 0) << metres;
        EXPECT_EQ(engine->routes().size(), reached ? 1 : 2) << metres;
        const QList<RunEvent> drawn = ofType(events, Type::DrawRoute);
        ASSERT_EQ(drawn.size(), 1) << metres;
        EXPECT_EQ(drawn[0].points.size(), 2) << "drawn before the point leaves the route";
        EXPECT_EQ(drawn[0].value, written) << metres;
    }
}

TEST_F(RunEngineRouteTest, PhotoStepOfAOnePointRoute)
{
    begin(GameMode::School, {0}, true);
    const QList<RunEvent> countdown = firstPointAndCountdown();
    EXPECT_EQ(timersStarted(countdown, Timer::Tick), 0) << "\"Go!\" leaves the tick to the photo";
    EXPECT_TRUE(engine->snapshot().gameStart);
    EXPECT_TRUE(engine->snapshot().photoWait);

    EXPECT_TRUE(
        hasText(all(engine->photoCancelled()), Type::ShowInfo, "您取消了拍照，必须完成拍照可以进行游戏哦!"));
    const QList<RunEvent> upload = all(engine->photoTaken());
    ASSERT_EQ(upload.size(), 1);
    EXPECT_EQ(upload[0].type, Type::SendPhotoUpload);
    EXPECT_EQ(upload[0].runId, "9001");
    EXPECT_TRUE(engine->photoTaken().isEmpty()) << "one upload at a time";

    // A failed reply asks with alert 1 and a single button; only index 0 is acted on, and it sends
    // the photo again.
    const QList<RunEvent> failed = all(engine->photoUploadReplied(false));
    ASSERT_EQ(ofType(failed, Type::ShowAlert).size(), 1);
    EXPECT_EQ(failed[0].value, 1);
    EXPECT_EQ(failed[0].title, "警告");
    EXPECT_EQ(failed[0].text, "上传照片失败，请重试...");
    EXPECT_EQ(failed[0].buttons, QStringList{"重试"});
    EXPECT_TRUE(engine->alertAnswered(1, 1).isEmpty()) << "the one button is index 0";
    EXPECT_EQ(ofType(answer(1), Type::SendPhotoUpload).size(), 1) << "\"重试\" sends the photo again";

    // A lost answer says that the upload is unconfirmed, never that it failed; "重试" sends it again.
    const QList<RunEvent> lost = ofType(all(engine->photoUploadReplied(false, false)), Type::ShowAlert);
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost[0].text, "网络不稳定，未能确认照片是否已上传，请重试...");
    EXPECT_EQ(lost[0].buttons, QStringList{"重试"});
    EXPECT_EQ(ofType(answer(1), Type::SendPhotoUpload).size(), 1);

    // A success hides the photo button and asks with alert 3; after it, neither a stray reply nor
    // a new photo produces anything.
    const QList<RunEvent> uploaded = all(engine->photoUploadReplied(true));
    EXPECT_TRUE(has(uploaded, Type::ShowPhotoButton, 0));
    const QList<RunEvent> alert = ofType(uploaded, Type::ShowAlert);
    ASSERT_EQ(alert.size(), 1);
    EXPECT_EQ(alert[0].value, 3);
    EXPECT_EQ(alert[0].title, "提示");
    EXPECT_EQ(alert[0].text, "已上传照片成功，请点击继续按钮继续跑步!");
    EXPECT_EQ(alert[0].buttons, QStringList{"继续"});
    EXPECT_TRUE(engine->photoUploadReplied(true).isEmpty()) << "no upload under way";
    EXPECT_TRUE(engine->photoTaken().isEmpty()) << "the photo is up";

    // Answering alert 3 starts the tick that "Go!" held back and tells the runner to run on; the
    // seconds count from "Go!", so the third tick after it reads 3.
    const QList<RunEvent> goOn = answer(3);
    EXPECT_EQ(timersStarted(goOn, Timer::Tick), 1);
    EXPECT_TRUE(hasText(goOn, Type::ShowInfo, runOn));
    EXPECT_TRUE(answer(3).isEmpty()) << "a second \"继续\" starts no second tick";
    for (int tick = 1; tick <= 3; ++tick) {
        at += 8;
        second(Coordinate{at, 0});
        EXPECT_EQ(engine->snapshot().times, tick) << "the seconds count on from \"Go!\"";
    }
    runUntil(-1, 2100);
    const QList<RunEvent> finished = ofType(seen, Type::Finished);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0].result.won);

    // The photo up before "Go!": "继续" only ends the wait, and "Go!" starts the one tick.
    begin(GameMode::School, {0}, true);
    // The first tick reaches the point and begins the countdown; the photo is taken and accepted
    // while the countdown runs.
    second(Coordinate{});
    all(engine->photoTaken());
    all(engine->photoUploadReplied(true));
    EXPECT_EQ(timersStarted(answer(3), Timer::Tick), 0);
    QList<RunEvent> toGo;
    for (int step = 0; step < 5; ++step)
        toGo += all(engine->countdownStep());
    EXPECT_EQ(timersStarted(toGo, Timer::Tick), 1);
}

TEST_F(RunEngineRouteTest, RestartInThePhotoWaitBeginsTheRouteAgain)
{
    // The two-point photo route is run past its last point, so the engine sits in the photo wait
    // when the restart is tapped.
    begin(GameMode::School, {0, 100}, true);
    firstPointAndCountdown();
    runUntil(0);
    ASSERT_TRUE(engine->snapshot().photoWait);
    // The restart asks first; answering alert 6 with button 1 confirms it.
    ASSERT_FALSE(ofType(engine->restartTapped(), Type::ShowAlert).isEmpty());
    const QList<RunEvent> restart = all(engine->alertAnswered(6, 1));
    EXPECT_TRUE(has(restart, Type::ShowPhotoButton, 0));
    EXPECT_FALSE(ofType(restart, Type::ClearAnnotations).isEmpty());
    EXPECT_FALSE(ofType(restart, Type::ClearOverlays).isEmpty());
    const RunSnapshot again = engine->snapshot();
    EXPECT_EQ(again.leftPointsText, "剩?个点");
    EXPECT_FALSE(again.schoolPointsDone);
    EXPECT_FALSE(again.photoWait);
    EXPECT_FALSE(again.routeStarted);
    EXPECT_EQ(engine->routes().size(), 2) << "the start reply's points again";

    // Old events are dropped so the checks below see only the new start, and at is reset by hand
    // since begin is not called.
    seen.clear();
    at = 0;
    engine->locationUpdated({}, 5);
    all(engine->startTapped(true));
    all(engine->startReplied(
        true, startReply({{"RunId", "9002"}, {"Points", QJsonArray{QJsonObject{{"Lat", 0}, {"Lng", 0}}}}})));
    EXPECT_EQ(ofType(seen, Type::BeginRoute)[0].value, 1);
    firstPointAndCountdown();
    EXPECT_TRUE(has(seen, Type::ShowPhotoButton, 1)) << "shown again, not toggled away";
    // The upload carries the new reply's RunId, so the restart replaced the old run's id.
    EXPECT_EQ(ofType(all(engine->photoTaken()), Type::SendPhotoUpload)[0].runId, "9002");
}

TEST_F(RunEngineRouteTest, ARouteWithoutItsCoordinatesIsRefused)
{
    struct Case
    {
        GameMode mode;
        QJsonArray points;
        const char *alert;
    };
    // A route is refused when its list is empty, a point lacks Lng, or a Lat is null; school runs
    // and races differ in the alert text.
    const Case cases[] = {
        {GameMode::School, {}, "附近无检测到场地，无法进行校园长跑哦!"},
        {GameMode::School,
         {QJsonObject{{"Lat", 1}, {"Lng", 1}}, QJsonObject{{"Lat", 1}}},
         "附近无检测到场地，无法进行校园长跑哦!"},
        {GameMode::Race,
         {QJsonObject{{"Lat", QJsonValue::Null}, {"Lng", 1}}},
         "获取比赛点标失败，请退出重试..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.points).toJson(QJsonDocument::Compact).toStdString());
        make({.mode = c.mode});
        engine->locationUpdated({}, 5);
        engine->startTapped(true);
        // A refused start reply gives exactly one alert with a single button and leaves no route
        // points.
        const QList<RunEvent> events = engine->startReplied(true, startReply({{"Points", c.points}}));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].type, Type::ShowAlert);
        EXPECT_EQ(events[0].text, c.alert);
        EXPECT_EQ(events[0].buttons, QStringList{"确定"});
        EXPECT_EQ(engine->snapshot().routePointCount, 0);
    }
}

// Measured along the geodesic, as the app measures, a point off the globe has no distance and no runner
// reaches it: its route is refused like one whose point lacks its place, not led with a distance made of
// nothing.
TEST_F(RunEngineRouteTest, ARouteWithAPointOffTheGlobeIsRefused)
{
    // The geodesic measure replaces the flat one, with the runner at real coordinates. The second
    // point's latitude is either outside the 90-degree range or a string of 401 digits, whose
    // value lies past the largest double.
    const Coordinate runner{22.5416671, 113.9436130};
    const struct
    {
        GameMode mode;
        QJsonValue latitude;
        const char *alert;
    } cases[] = {
        {GameMode::School, 262.5416495, "附近无检测到场地，无法进行校园长跑哦!"},
        {GameMode::Race, QString("1" + QString(400, '0')), "获取比赛点标失败，请退出重试..."},
    };
    for (const auto &c : cases) {
        // The trace keeps only the first 20 characters, so the long latitude stays short.
        SCOPED_TRACE(c.latitude.toVariant().toString().left(20).toStdString());
        // Built directly instead of through make, this engine shares the fixture's generator but
        // keeps its own state.
        RunEngine geodesic(RunData::from({.mode = c.mode}, {2, 8, 3000, false}),
                           &platform::MapGeometry::metresBetweenCoordinates, &random);
        geodesic.locationUpdated(runner, 5);
        geodesic.startTapped(true);
        const QJsonArray points{QJsonObject{{"Lat", runner.latitude}, {"Lng", runner.longitude}},
                                QJsonObject{{"Lat", c.latitude}, {"Lng", runner.longitude}}};
        const QList<RunEvent> events =
            geodesic.startReplied(true, startReply({{"RunId", "9002"}, {"Points", points}}));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].type, Type::ShowAlert);
        EXPECT_EQ(events[0].text, c.alert);
        EXPECT_EQ(geodesic.snapshot().routePointCount, 0);
    }
}

TEST_F(RunEngineRouteTest, AnUploadWithoutTheRunsIdFailsAtOnce)
{
    // The reply carries no RunId; once the first tick reaches the point, the photo cannot be sent
    // and fails at once with the alert a failed upload gives.
    begin(GameMode::School, {0}, true, QJsonValue::Undefined);
    second(Coordinate{});
    const QList<RunEvent> events = all(engine->photoTaken());
    EXPECT_TRUE(ofType(events, Type::SendPhotoUpload).isEmpty());
    ASSERT_EQ(ofType(events, Type::ShowAlert).size(), 1);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[0].text, "上传照片失败，请重试...");
}

TEST_F(RunEngineRouteTest, RaceReportsEachPointAndEndsWonAtTheLast)
{
    // The runner passes 400 and 3200 in the loop and finishes at 4000; the rank text stays unknown
    // until a progress reply names one.
    begin(GameMode::Race, {0, 400, 3200, 4000});
    EXPECT_EQ(engine->snapshot().leftPointsText, "第?名");
    firstPointAndCountdown();
    at = 0;
    second(Coordinate{at, 0});
    // Each second at 8 m/s adds 3 × 8 + 1 to the score and 8 to the coins; a point's bonus comes on top at
    // the next second.
    struct Reached
    {
        int scoreBonus;
        int coinBonus;
        int lastPoint;
    };
    // lastPoint is the number the progress report and nextNumberText carry once that point is
    // taken: 2 after the 400-metre point, 3 after the 3200-metre one.
    for (const Reached &point : {Reached{500, 150, 2}, Reached{750, 200, 3}}) {
        const QList<RunEvent> events = runUntil(engine->routes().size() - 1);
        const QList<RunEvent> progress = ofType(events, Type::SendRaceProgress);
        ASSERT_EQ(progress.size(), 1);
        const RunSnapshot shot = engine->snapshot();
        EXPECT_EQ(progress[0].progress, (RunEvent::RaceProgress{.gameId = raceGameId,
                                                                .metres = std::llround(shot.distances),
                                                                .seconds = shot.times,
                                                                .nextPoint = point.lastPoint}));
        EXPECT_EQ(shot.nextNumberText, QString::number(point.lastPoint));
        at += 8;
        second(Coordinate{at, 0});
        // For the first point, the next second adds 25 plus the 500 bonus, so the score rises by
        // 525 and the coins by 158.
        EXPECT_EQ(engine->snapshot().scores - shot.scores, 25 + point.scoreBonus);
        EXPECT_EQ(engine->snapshot().golds - shot.golds, 8 + point.coinBonus);

        // Replies are matched by ticket: an older ticket changes nothing, while the current one
        // sets the rank to 4 after the first point and 5 after the second.
        EXPECT_TRUE(engine->raceProgressReplied(progress[0].ticket - 1, true, 9).isEmpty());
        engine->raceProgressReplied(progress[0].ticket, true, point.lastPoint + 2);
        EXPECT_EQ(engine->snapshot().leftPointsText, QStringLiteral("第%1名").arg(point.lastPoint + 2));
    }
    const quint64 lastTicket = ofType(seen, Type::SendRaceProgress).last().ticket;
    runUntil(0);
    const QList<RunEvent> finished = ofType(seen, Type::Finished);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0].result.won);
    EXPECT_EQ(finished[0].result.gameId, raceGameId) << "the finish names the game";
    // Once the run has ended, even the newest ticket's reply is ignored.
    EXPECT_TRUE(engine->raceProgressReplied(lastTicket, true, 1).isEmpty()) << "the run has ended";

    // A restart drops the old run's progress.
    begin(GameMode::Race, {0, 100, 200});
    firstPointAndCountdown();
    runUntil(1);
    const quint64 ticket = ofType(seen, Type::SendRaceProgress).last().ticket;
    all(engine->restartTapped());
    all(engine->alertAnswered(6, 1));
    EXPECT_EQ(engine->snapshot().leftPointsText, "第?名");
    // This ticket was sent before the restart, so its reply leaves the rank unknown.
    engine->raceProgressReplied(ticket, true, 3);
    EXPECT_EQ(engine->snapshot().leftPointsText, "第?名");

    // A race of one point ends, won, at the "Go!" of the countdown its point began.
    begin(GameMode::Race, {0});
    // Reaching the only point starts the countdown without finishing; the finish comes with "Go!",
    // after zero seconds.
    const QList<RunEvent> reached = second(Coordinate{});
    EXPECT_TRUE(ofType(reached, Type::Finished).isEmpty());
    const QList<RunEvent> toGo = firstPointAndCountdown();
    const QList<RunEvent> oneFinished = ofType(toGo, Type::Finished);
    ASSERT_EQ(oneFinished.size(), 1);
    EXPECT_TRUE(oneFinished[0].result.won);
    EXPECT_EQ(oneFinished[0].result.seconds, 0);
}

TEST_F(RunEngineRouteTest, SchoolWinNeedsThePointsAndThePhoto)
{
    struct Case
    {
        const char *name;
        QList<double> points;
        bool photo;
        bool uploaded;
        bool won;
    };
    // A school run is won only when its points are passed and, if a photo is asked, the photo is
    // up; a photo not taken or a point left ends the run lost when the finish is confirmed.
    const Case cases[] = {
        {.name = "points passed, photo up",
         .points = {0, 2100},
         .photo = true,
         .uploaded = true,
         .won = true},
        {.name = "points passed, no photo",
         .points = {0, 2100},
         .photo = true,
         .uploaded = false,
         .won = false},
        {.name = "a point left", .points = {0, far}, .photo = false, .uploaded = false, .won = false},
        {.name = "points passed, no photo asked",
         .points = {0, 100},
         .photo = false,
         .uploaded = false,
         .won = true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        begin(GameMode::School, c.points, c.photo);
        firstPointAndCountdown();
        runUntil(-1, 2100);
        // Every case is past 2000 metres, so only the points and the photo decide the outcome.
        ASSERT_GE(engine->snapshot().distances, 2000);
        // With the photo up, answering alert 3 leads to the finish. Otherwise a run not yet ended
        // is finished by hand, confirming alert 7 with button 1.
        if (c.uploaded) {
            all(engine->photoTaken());
            all(engine->photoUploadReplied(true));
            answer(3);
        } else if (!engine->snapshot().ended) {
            all(engine->finishTapped());
            all(engine->alertAnswered(7, 1));
        }
        const QList<RunEvent> finished = ofType(seen, Type::Finished);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0].result.won, c.won);
    }
}

} // namespace
