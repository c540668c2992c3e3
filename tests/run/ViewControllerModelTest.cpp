/*
 * Drives the run screen's model against a local fake HTTP server and a scripted position source:
 * positions go in through the source, taps and timer steps such as tick and countdownStep are
 * called directly, and the outcome is read from snapshot, the timer and request queries, the
 * model's signals and the alerts, infos and loading texts the fixture records in told. make builds
 * a model over the fixture's services with a seeded random generator and connects finished and
 * returnToMenu to the fixture's fields before starting location. A run needs this order: a good
 * position, playBegin and its reply, five countdown steps to "Go!", then positions and ticks.
 * Server replies can be delayed, cut short or closed to play out late and lost answers.
 */
#include "run/ViewControllerModel.h"

#include "platform/http/HttpClient.h"
#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "run/RunRules.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"
#include "support/PlayerReplies.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using Timer = RunEvent::Timer;

// Texts the model is expected to show word for word; the tests compare whole strings, so a change
// in the model's wording must be made here as well.
const QString requestFailed = "请求失败，请重试...";
const QString networkFailed = "网络连接出错或连接超时，请检查网络连接状态...";
const QString gpsWeak = "GPS信号较弱，请先确保GPS信号正常才可以开始!";
const QString startUnconfirmed = "网络不稳定，未能确认跑步已开始，请再次点击开始";

// A free run toward 3000 m with friend 7, used wherever the mode does not matter.
const RunStart freeRun{.mode = GameMode::Free, .levelLength = 3000, .friendId = 7};

// Builds the Data of a successful start reply with run R-1 and its start time; keys in extra are
// inserted afterwards and so replace a default of the same name, and add fields such as LifeValue
// or LenValue.
QJsonObject startData(const QJsonObject &extra = {}, const QJsonArray &points = {})
{
    QJsonObject data{{"RunId", "R-1"},
                     {"Routes", ""},
                     {"StartTime", "2026-12-14 08:00:00"},
                     {"Points", points},
                     {"Powers", 3}};
    for (auto entry = extra.begin(); entry != extra.end(); ++entry)
        data.insert(entry.key(), entry.value());
    return data;
}

// Wraps Data in the reply shape the model reads, with Success 1 for an accepted call and 0 for a
// refused one.
QByteArray envelope(int success, const QJsonObject &data = {})
{
    return QJsonDocument(QJsonObject{{"Success", success}, {"Data", data}, {"ErrMsg", ""}})
        .toJson(QJsonDocument::Compact);
}

FakeServer::Reply jsonBody(const QByteArray &body, int delayMs = 0)
{
    return FakeServer::Reply{.body = body, .delayMs = delayMs};
}

class ViewControllerModelTest : public ModelFixture<ViewControllerModel>
{
protected:
    // The saved token "TK" shows up in every request path as /api/TK/; the default routes accept
    // every start with startData() and every diamond payment until a test registers its own reply
    // for the same route.
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        services->session().saveToken(QStringLiteral("TK"), QStringLiteral("Token"));
        server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData())));
        server.reply("GET", "/api/*/KX_User_Static/ReduceDiamonds", jsonBody(envelope(1)));
    }

    void make(const RunStart &start)
    {
        // The random generator has a fixed seed so the placement of items and treasure comes out
        // the same every time; make can be called again after model.reset() for the next case of a
        // table.
        makeModel(start, services->server(), services->session(), services->playerRefresh(),
                  services->playerState(), services->schoolRun(), services->location(), services->settings(),
                  nullptr, nullptr, &random);
        QObject::connect(model.get(), &ViewControllerModel::finished,
                         [this](const RunResult &done) { result = done; });
        QObject::connect(model.get(), &ViewControllerModel::returnToMenu, [this] { backToMenu = true; });
        model->startLocation();
    }

    platform::ScriptedPositionSource &positions() { return *services.positions(); }

    void fix(double latitude, double longitude, std::optional<double> accuracy = 5)
    {
        // An ASSERT here returns only from this helper; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(positions().deliver(latitude, longitude, accuracy));
    }

    // Taps start and waits until the reply, if a request went, has been taken.
    void startAndWait()
    {
        model->playBegin();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    }

    // From the start reply to "Go!": five steps of the countdown.
    void countdownToGo()
    {
        for (int step = 0; step < 5; ++step)
            model->countdownStep();
        // A sixth step after these ends the countdown itself, as the timer test counts.
        ASSERT_TRUE(model->snapshot().gameStart);
    }

    QStringList targets() const { return server.receivedTargets(); }

    // Runs north about 6.6 m a second, a fix and then the tick, until `done` or a hundred seconds.
    void runNorth(double &latitude, const std::function<bool()> &done)
    {
        // latitude is taken by reference, so the runner's position carries over from one call to
        // the next.
        for (int second = 0; second < 100 && !done(); ++second) {
            latitude += 0.00006;
            fix(latitude, 113.9, 5);
            model->tick();
        }
        ASSERT_TRUE(done());
    }

    QRandomGenerator random{20241214};
    std::optional<RunResult> result;
    bool backToMenu = false;
};

TEST_F(ViewControllerModelTest, StartRequestPerMode)
{
    struct Case
    {
        const char *name;
        RunStart start;
        QString target; // empty: no request
        bool countdown; // the countdown starts without a request
    };
    // The position given below, written with six decimals, and the run type and mode that every
    // start sends whatever its game mode.
    const QString place = "Lat=22.543210&Lng=113.951234&RunType=1&RunMode=1";
    // The school run sends the school length 2000 and drops friend 7; the race drops the friend
    // too; a together run on a field already has its points and counts down without asking the
    // server.
    const std::vector<Case> cases = {
        {"free run with a friend", freeRun,
         "/api/TK/KX_Runs/StartRun?" + place + "&FUserId=7&Level_Length=3000&IsSchool=0", false},
        {"school run",
         {.mode = GameMode::School, .friendId = 7},
         "/api/TK/KX_Runs/startRunForSchool?" + place + "&FUserId=0&Level_Length=2000&IsSchool=1",
         false},
        {"game race",
         {.mode = GameMode::Race, .levelLength = 5000, .friendId = 7},
         "/api/TK/KX_Runs/StartRun?" + place + "&FUserId=0&Level_Length=5000&IsSchool=0",
         false},
        {"together run without points",
         {.mode = GameMode::Together, .levelLength = 4000},
         "/api/TK/KX_Runs/StartRun?" + place + "&FUserId=0&Level_Length=4000&IsSchool=0",
         false},
        {"together run on a field", {.mode = GameMode::Together, .fieldPoints = {{22.5, 113.9}}}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearReceived();
        make(c.start);
        fix(22.54321, 113.951234, 8);
        model->playBegin();
        // Checked before any reply, so a running countdown here can only come from the model
        // itself.
        EXPECT_EQ(model->isTimerRunning(Timer::Countdown), c.countdown) << "before any reply";
        if (c.target.isEmpty()) {
            EXPECT_FALSE(model->isLoading());
            EXPECT_TRUE(targets().isEmpty());
        } else {
            EXPECT_TRUE(model->isLoading()) << "the Loading overlay holds back taps";
            ASSERT_TRUE(server.waitForRequests(1));
            EXPECT_EQ(targets(), QStringList{c.target});
        }
        model.reset();
    }
}

TEST_F(ViewControllerModelTest, StartReplies)
{
    struct Case
    {
        const char *name;
        RunStart start;
        FakeServer::Reply reply;
        QString info;   // the overlay's text; empty: none
        QString alert;  // empty: none
        bool countdown; // a free run counts down
        bool tick;      // a school run or race ticks at once
        int totalLifes;
    };
    const QJsonArray onePoint{QJsonObject{{"Lat", 22.5441}, {"Lng", 113.9521}}};
    const RunStart friendsLife{.mode = GameMode::Free, .levelLength = 3000, .addedLife = 120};
    const RunStart school{.mode = GameMode::School};
    const RunStart race{.mode = GameMode::Race, .levelLength = 3000};
    // Life is the 3000 base plus the friend's 120; a LifeValue of 500 from the server replaces the
    // base, giving 620. A body that is empty, not JSON, not an object, or comes with status 500
    // leaves the start unconfirmed, while Success 0 is a plain refusal; school runs and races
    // without points show an alert instead.
    const std::vector<Case> cases = {
        {"life and radius from the server",
         friendsLife,
         jsonBody(envelope(1, startData({{"LifeValue", 500}, {"LenValue", 30}}))),
         {},
         {},
         true,
         false,
         620},
        {"no life from the server",
         friendsLife,
         jsonBody(envelope(1, startData())),
         {},
         {},
         true,
         false,
         3120},
        {"refused", friendsLife, jsonBody(envelope(0)), requestFailed, {}, false, false, 3120},
        {"empty body", friendsLife, jsonBody(""), startUnconfirmed, {}, false, false, 3120},
        {"a web page",
         friendsLife,
         {.contentType = "text/html", .body = "<html>Success 1</html>"},
         startUnconfirmed,
         {},
         false,
         false,
         3120},
        {"a list, not a reply", friendsLife, jsonBody("[1]"), startUnconfirmed, {}, false, false, 3120},
        {"server error with a success body",
         friendsLife,
         {.status = 500, .body = envelope(1, startData())},
         startUnconfirmed,
         {},
         false,
         false,
         3120},
        {"school run without points",
         school,
         jsonBody(envelope(1, startData())),
         {},
         "附近无检测到场地，无法进行校园长跑哦!",
         false,
         false,
         RunData::endlessLife},
        {"school run with a point",
         school,
         jsonBody(envelope(1, startData({}, onePoint))),
         {},
         {},
         false,
         true,
         RunData::endlessLife},
        {"race without points",
         race,
         jsonBody(envelope(1, startData())),
         {},
         "获取比赛点标失败，请退出重试...",
         false,
         false,
         RunData::endlessLife},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("GET", "/api/*/KX_Runs/*", c.reply);
        told.infos.clear();
        told.prompts.clear();
        make(c.start);
        fix(22.5441, 113.9521, 5);
        startAndWait();
        EXPECT_EQ(told.infos, c.info.isEmpty() ? QStringList{} : QStringList{c.info});
        ASSERT_EQ(told.prompts.size(), c.alert.isEmpty() ? 0 : 1);
        if (!c.alert.isEmpty()) {
            EXPECT_EQ(told.prompts[0].message, c.alert);
            EXPECT_EQ(told.prompts[0].title, "提示");
            EXPECT_EQ(told.prompts[0].buttonTitles(), QStringList{"确定"});
        }
        EXPECT_EQ(model->isTimerRunning(Timer::Countdown), c.countdown);
        EXPECT_EQ(model->isTimerRunning(Timer::Tick), c.tick);
        // The start button shows only while neither the countdown nor the tick timer runs.
        EXPECT_EQ(model->startButtonVisible(), !c.countdown && !c.tick);
        EXPECT_EQ(model->snapshot().totalLifes, c.totalLifes);
        // Only the cases with an info text failed, and a failed start must send its request again
        // on the next tap.
        if (!c.info.isEmpty()) {
            // A failed start may be tried again.
            server.clearReceived();
            model->playBegin();
            EXPECT_TRUE(server.waitForRequests(1));
            EXPECT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        }
        model.reset();
    }
}

TEST_F(ViewControllerModelTest, StartFailsOnTheNetworkAndCanBeTriedAgain)
{
    // The fake server lives only in this block, so its address is left with nothing listening on
    // it, and the offline services send every request there.
    QString deadServer;
    {
        FakeServer gone;
        deadServer = gone.baseUrl();
    }
    TestServices offline{deadServer};
    offline->session().saveToken(QStringLiteral("TK"), QStringLiteral("Token"));
    // Built on the stack over its own services rather than through make, since the fixture's
    // services point at the live fake server.
    ViewControllerModel run(freeRun, offline->server(), offline->session(), offline->playerRefresh(),
                            offline->playerState(), offline->schoolRun(), offline->location(),
                            offline->settings());
    run.startLocation();
    QStringList shown;
    QObject::connect(&run, &ViewControllerModel::info, [&](const QString &text) { shown.append(text); });
    ASSERT_TRUE(offline.positions()->deliver(22.5, 113.9, 5));
    run.playBegin();
    ASSERT_TRUE(waitUntil([&] { return !run.isLoading(); }));
    EXPECT_EQ(shown, QStringList{networkFailed});
    EXPECT_TRUE(run.startButtonVisible());
    EXPECT_FALSE(run.isTimerRunning(Timer::Countdown));
    run.playBegin();
    // The second tap sends its request at once, with no wait after the failure.
    EXPECT_TRUE(run.isLoading()) << "the start is sent again";
}

TEST_F(ViewControllerModelTest, SignalIconAndStartButtonByAccuracy)
{
    struct Case
    {
        std::optional<double> accuracy;
        QString signal;
        bool ready;
    };
    // Accuracy up to 5 m gives five bars, up to 10 four, up to 20 three, up to 30 two; anything
    // above 30, negative, NaN or missing gives one bar and blocks the start. Each bound is
    // inclusive: 30 is still ready and 30.01 is not.
    const std::vector<Case> cases = {
        {5, "gps_signal5.png", true},
        {10, "gps_signal4.png", true},
        {20, "gps_signal3.png", true},
        {30, "gps_signal2.png", true},
        {30.01, "gps_signal1.png", false},
        {-1, "gps_signal1.png", false},
        {std::numeric_limits<double>::quiet_NaN(), "gps_signal1.png", false},
        {std::nullopt, "gps_signal1.png", false},
    };
    make(freeRun);
    EXPECT_EQ(model->signalImage(), "gps_signal1.png") << "before any fix";
    for (const Case &c : cases) {
        // -999 only labels the case with no accuracy in the failure output.
        SCOPED_TRACE(c.accuracy ? c.accuracy.value() : -999);
        fix(22.5, 113.9, c.accuracy);
        EXPECT_EQ(model->signalImage(), c.signal);
        EXPECT_EQ(model->snapshot().gpsReady, c.ready);
        EXPECT_EQ(model->startButtonImage(), c.ready ? "play_begin.png" : "play_begin_can_no.png");
        EXPECT_EQ(model->startButtonPulsing(), c.ready);
    }
}

TEST_F(ViewControllerModelTest, ALocationFailureHoldsTheStartOnlyUntilTheNextGoodFix)
{
    make(freeRun);
    fix(22.5, 113.9, 5);
    // A failed location service drops the signal to one bar and stops the pulsing even though the
    // last position was good.
    positions().fail(QStringLiteral("no receiver"));
    EXPECT_EQ(model->signalImage(), "gps_signal1.png");
    EXPECT_FALSE(model->startButtonPulsing());
    model->playBegin();
    EXPECT_EQ(told.infos, QStringList{gpsWeak});
    EXPECT_FALSE(model->isLoading());

    // Any good position afterwards, here 12 m, makes the start possible again.
    fix(22.5, 113.9, 12);
    EXPECT_TRUE(model->startButtonPulsing());
    model->playBegin();
    EXPECT_TRUE(model->isLoading());
    EXPECT_TRUE(server.waitForRequests(1));
}

TEST_F(ViewControllerModelTest, OneStartAtATime)
{
    // The 200 ms delay keeps the first request open while the second tap arrives.
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData()), 200));
    make(freeRun);
    fix(22.5, 113.9, 5);
    model->playBegin();
    model->playBegin();
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    model->playBegin();
    EXPECT_FALSE(model->isLoading()) << "an armed run sends no start";
    // Neither the tap while loading nor the tap after the run is armed sends anything, so one
    // request went in all.
    EXPECT_EQ(targets().size(), 1);
    EXPECT_TRUE(model->isTimerRunning(Timer::Countdown));
}

// A revive and a skipped treasure paid at once: each reply lands on its own payment, whichever comes first,
// and each payment accepted marks the player's wallet outdated.
TEST_F(ViewControllerModelTest, TwoPaymentsInFlightEachLandOnTheirOwn)
{
    struct Case
    {
        const char *name;
        bool reviveSucceeds;
        bool skipSucceeds;
        int reviveDelayMs;
        int skipDelayMs;
    };
    // Each case refuses one payment or none and orders the replies by delay, so a reply landing on
    // the wrong payment shows up in one of them.
    const std::vector<Case> cases = {
        {.name = "revive refused first, skip paid later",
         .reviveSucceeds = false,
         .skipSucceeds = true,
         .reviveDelayMs = 0,
         .skipDelayMs = 300},
        {.name = "skip refused first, revive paid later",
         .reviveSucceeds = true,
         .skipSucceeds = false,
         .reviveDelayMs = 300,
         .skipDelayMs = 0},
        {.name = "both paid, skip first",
         .reviveSucceeds = true,
         .skipSucceeds = true,
         .reviveDelayMs = 300,
         .skipDelayMs = 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The route tells the two payments apart by the Diamonds query: 25 for the revive, 5 for
        // the skip.
        server.route("GET", "/api/*/KX_User_Static/ReduceDiamonds", [c](const FakeServer::Request &request) {
            const bool revive = request.queryValue("Diamonds") == "25";
            return jsonBody(envelope((revive ? c.reviveSucceeds : c.skipSucceeds) ? 1 : 0),
                            revive ? c.reviveDelayMs : c.skipDelayMs);
        });
        // LifeValue 1 leaves so little life that two ticks after "Go!" use it up and open the
        // revive prompt with tag 4.
        server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({{"LifeValue", 1}}))));
        told.prompts.clear();
        told.infos.clear();
        make(freeRun);
        int walletRefreshes = 0;
        // The counter is a local of the loop body, so the connection is cut at the end of each
        // case before the counter goes out of scope.
        const QMetaObject::Connection refreshes = QObject::connect(
            &services->playerState(), &PlayerState::walletRefreshNeeded, [&] { ++walletRefreshes; });
        fix(22.5, 113.9, 5);
        startAndWait();
        countdownToGo();
        model->tick();
        model->tick();
        ASSERT_TRUE(model->isTimerRunning(Timer::Revive)) << "life is out";
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts[0].tag, 4);

        model->GameNextPoint();
        ASSERT_EQ(told.prompts.size(), 2);
        EXPECT_EQ(told.prompts[1].message, "跳过点的话需要扣除 5 钻石!");
        // Both prompts are confirmed before any reply, so both payments are in flight at once: tag
        // 5 is the skip, tag 4 the revive.
        ASSERT_TRUE(told.answer(5, 1));
        ASSERT_TRUE(told.answer(4, 1));
        EXPECT_TRUE(model->isRequestPending(ViewControllerModel::Request::SkipPayment));
        EXPECT_TRUE(model->isRequestPending(ViewControllerModel::Request::RevivePayment));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));

        EXPECT_EQ(model->snapshot().reviveTimes, c.reviveSucceeds ? 1 : 0);
        EXPECT_EQ(model->isTimerRunning(Timer::Tick), c.reviveSucceeds);
        // A paid skip raises the diamonds needed for the next one from 5 to 15.
        EXPECT_EQ(model->snapshot().diamondsNeed, c.skipSucceeds ? 15 : 5);
        const bool retryAsked =
            told.prompts.size() == 3 && told.prompts[2].message == "请求失败，请重试或者结束游戏?";
        EXPECT_EQ(retryAsked, !c.reviveSucceeds);
        EXPECT_EQ(told.infos.count(requestFailed), int(!c.reviveSucceeds) + int(!c.skipSucceeds));
        EXPECT_EQ(walletRefreshes, int(c.reviveSucceeds) + int(c.skipSucceeds));
        QObject::disconnect(refreshes);
        model.reset();
    }
}

TEST_F(ViewControllerModelTest, ModelGoneWithARequestInFlightHearsNothingAndStopsTheLocation)
{
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData()), 200));
    make(freeRun);
    EXPECT_TRUE(services->location().isRunning());
    fix(22.5, 113.9, 5);
    model->playBegin();
    ASSERT_TRUE(server.waitForRequests(1));
    model.reset();
    EXPECT_FALSE(services->location().isRunning());

    // A second request of the same delay, sent later, is answered after the first one would have been.
    QObject probe;
    bool answered = false;
    // The model is already gone; this later request's answer arriving shows the event loop has run
    // past the time the start's reply came back, so that reply has had its chance to reach the
    // destroyed model.
    platform::HttpClient::get(&probe, QUrl(server.baseUrl() + "/api/TK/KX_Runs/StartRun"),
                              {[&](const QJsonValue &) { answered = true; }, {}, {}});
    EXPECT_TRUE(waitUntil([&] { return answered; }));
}

TEST_F(ViewControllerModelTest, TimersFollowTheRunFromCountdownToTheResult)
{
    make(freeRun);
    int steps = 0;
    QObject::connect(model.get(), &ViewControllerModel::countdownStepped, [&] { ++steps; });
    // Neither call does anything before a start, so no countdown step is signalled.
    model->countdownStep();
    model->tick();
    EXPECT_EQ(steps, 0) << "no timer runs before the start";
    fix(22.5, 113.9, 5);
    startAndWait();
    EXPECT_TRUE(model->isTimerRunning(Timer::Countdown));
    EXPECT_FALSE(model->startButtonVisible());
    countdownToGo();
    EXPECT_EQ(model->snapshot().readyText, "Go!");
    EXPECT_TRUE(model->isTimerRunning(Timer::Tick));
    EXPECT_TRUE(model->awardPanelShown());
    model->countdownStep();
    EXPECT_FALSE(model->isTimerRunning(Timer::Countdown));
    EXPECT_FALSE(model->snapshot().readyVisible);
    EXPECT_TRUE(model->optionSpinning());
    // Five steps reach "Go!" and a sixth hides the label and stops the countdown.
    EXPECT_EQ(steps, 6);

    for (int second = 1; second <= 3; ++second) {
        // Each tick moves 0.00003° north, about 3.3 m, above the 1.31 m a step needs to count.
        fix(22.5 + second * 0.00003, 113.9, 5);
        model->tick();
    }
    // After three ticks the label shows two seconds, the seconds before the last tick.
    EXPECT_EQ(model->snapshot().timeText, "00:00:02");
    EXPECT_GT(model->snapshot().distances, 5);

    model->GameFinish();
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts[0].tag, 7);
    // The run ends when the player confirms, and says so in the form of its start.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(told.answer(7, 1));
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->runId, "R-1");
    EXPECT_EQ(result->startTime, "2026-12-14 08:00:00");
    ASSERT_TRUE(result->endTime.has_value());
    const QDateTime ended = QDateTime::fromString(*result->endTime, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(ended.isValid()) << result->endTime->toStdString();
    // The end time carries no milliseconds, so the lower bound drops those of before.
    EXPECT_GE(ended, before.addMSecs(-before.time().msec())) << "written to the second";
    EXPECT_LE(ended, after);
    EXPECT_FALSE(model->isTimerRunning(Timer::Tick));
    EXPECT_FALSE(services->location().isRunning()) << "the run is over";
    EXPECT_FALSE(positions().isActive());
    EXPECT_FALSE(backToMenu);
}

TEST_F(ViewControllerModelTest, FinishingBeforeTheStartGoesBackToTheMenu)
{
    make(freeRun);
    // Before any start there is no result to report, so finishing sends the screen back to the
    // menu and stops location.
    model->GameFinish();
    EXPECT_TRUE(backToMenu);
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(services->location().isRunning());
}

// The skip button lies on the option panel: its tap opens or closes the panel, then asks as always.
TEST_F(ViewControllerModelTest, SkipTogglesTheOptionPanelFirst)
{
    make(freeRun);
    model->gameOption();
    ASSERT_TRUE(model->optionPanelShown());
    model->GameNextPoint();
    // With the panel open, the skip tap closes it first and is then refused as before a start; the
    // next tap opens the panel again and is refused a second time.
    EXPECT_FALSE(model->optionPanelShown());
    EXPECT_EQ(told.infos, QStringList{"游戏未开始，不可跳过下个点!"});
    model->GameNextPoint();
    EXPECT_TRUE(model->optionPanelShown());
    EXPECT_EQ(told.infos.size(), 2);
}

TEST_F(ViewControllerModelTest, ItemsAndTreasureOnTheMapWithTheLineToTheTreasure)
{
    make(freeRun);
    fix(22.5, 113.9, 5);
    startAndWait();
    countdownToGo();
    // A position is given again after "Go!" so the tick that follows has the runner's current
    // place for the treasure line.
    fix(22.5, 113.9, 5);
    model->tick();
    ASSERT_EQ(model->mapItems().size(), 8);
    EXPECT_EQ(model->mapItems()[0].type, int(RunRules::Kind::Life));
    ASSERT_TRUE(model->treasureMarker().has_value());
    ASSERT_TRUE(model->treasureLine().has_value());
    EXPECT_EQ(model->treasureLine()->treasure, *model->treasureMarker());
    EXPECT_EQ(model->treasureLine()->runner, (platform::Coordinate{22.5, 113.9}));
    EXPECT_GT(model->treasureLine()->metres, 0);

    // Restarting takes items, treasure and line off the map and shows the start button again.
    model->GameRestart();
    // Tag 6 is the restart confirmation; only once it is answered are the items, the treasure and
    // the line cleared.
    ASSERT_TRUE(told.answer(6, 1));
    EXPECT_TRUE(model->mapItems().isEmpty());
    EXPECT_FALSE(model->treasureMarker().has_value());
    EXPECT_FALSE(model->treasureLine().has_value());
    EXPECT_TRUE(model->startButtonVisible());
    EXPECT_FALSE(model->isTimerRunning(Timer::Tick));
}

TEST_F(ViewControllerModelTest, SchoolRouteStartsAtItsFirstPoint)
{
    const QJsonArray track{QJsonObject{{"Lat", 22.5010}, {"Lng", 113.9}},
                           QJsonObject{{"Lat", 22.5010}, {"Lng", 113.901}},
                           QJsonObject{{"Lat", 22.5}, {"Lng", 113.901}}};
    // Three points about 0.001° apart in an L; the first lies 0.001° north of where the runner
    // stands.
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({}, track))));
    make({.mode = GameMode::School});
    fix(22.5, 113.9, 5);
    EXPECT_FALSE(model->route().has_value());
    startAndWait();
    ASSERT_TRUE(model->route().has_value());
    EXPECT_EQ(model->route()->total, 3);
    EXPECT_EQ(model->route()->points.size(), 3);
    EXPECT_EQ(model->route()->runner, (platform::Coordinate{22.5, 113.9}));
    // distanceLabelMetres rounds to a tenth and then cuts, so 110.7 m shows as 110.
    EXPECT_EQ(model->route()->metres, 110) << "110.7 m to the first point";
    // A school run ticks from the start reply on; its countdown waits until the runner reaches the
    // first point.
    EXPECT_TRUE(model->isTimerRunning(Timer::Tick));
}

// A route north of the runner: the start where the runner stands, then a point about every 100 m.
QJsonArray northRoute(int points)
{
    QJsonArray route;
    for (int point = 0; point < points; ++point)
        route.append(QJsonObject{{"Lat", 22.5 + point * 0.0009}, {"Lng", 113.9}});
    return route;
}

// The flags of the point just reached leave the map 0.9 s later and come back with the next drawing; at the
// last point of a school run that asks for a photo, only the photo button is left.
TEST_F(ViewControllerModelTest, SchoolRouteFlagsAndThePhotoButton)
{
    // Set before make so the model is built for a school run that needs a photo.
    services->schoolRun().setIsNeedPhoto(1);
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({}, northRoute(3)))));
    make({.mode = GameMode::School});
    int rotationResets = 0;
    int pickers = 0;
    QObject::connect(model.get(), &ViewControllerModel::mapRotationResetRequested, [&] { ++rotationResets; });
    QObject::connect(model.get(), &ViewControllerModel::photoPickerRequested, [&] { ++pickers; });
    // Before the start reply the number of points left is not known.
    EXPECT_EQ(model->snapshot().leftPointsText, "剩?个点");
    fix(22.5, 113.9, 5);
    startAndWait();
    // The runner already stands on point 0, so this first tick reaches it and leaves two.
    model->tick();
    EXPECT_TRUE(model->isTimerRunning(Timer::Countdown)) << "the countdown begins at the first point";
    EXPECT_EQ(model->snapshot().leftPointsText, "剩2个点");
    countdownToGo();
    model->countdownStep();
    ASSERT_TRUE(model->route().has_value());
    EXPECT_FALSE(model->route()->flagsShown) << "the countdown's end takes every marker off";
    double latitude = 22.5;
    // Flags come back only when the runner moves after the countdown hid them; the route then
    // holds the two points not yet reached.
    runNorth(latitude, [&] { return model->route()->flagsShown; });
    EXPECT_EQ(model->route()->points.size(), 2);

    runNorth(latitude, [&] { return model->snapshot().leftPointsText == "剩1个点"; });
    EXPECT_TRUE(model->route()->flagsShown);
    // This waits in real time because the 0.9 s hide runs on a timer, not on ticks.
    EXPECT_TRUE(waitUntil([&] { return !model->route()->flagsShown; })) << "0.9 s after the point";
    EXPECT_TRUE(model->route()->linesShown);
    runNorth(latitude, [&] { return model->route()->flagsShown; });
    EXPECT_EQ(model->route()->points.size(), 1);

    // Before the last point the photo button is hidden and its tap does nothing.
    model->TakePhoto();
    EXPECT_EQ(pickers, 0) << "no photo before the last point";
    EXPECT_FALSE(model->photoButtonVisible());
    // Reaching the last point resets the map's rotation once, clears the whole route, stops the
    // ticking and asks for the photo.
    runNorth(latitude, [&] { return model->photoButtonVisible(); });
    EXPECT_EQ(rotationResets, 1);
    EXPECT_FALSE(model->route().has_value()) << "no flag or line of the route is left";
    EXPECT_FALSE(model->isTimerRunning(Timer::Tick));
    EXPECT_EQ(told.infos.last(), "请点击拍照按钮拍完照片才可以继续游戏哦!");
    model->TakePhoto();
    EXPECT_EQ(pickers, 1);
}

// A race's progress goes without the "Loading..." overlay; a failure is told and the race goes on, the rank
// shows, and the answer to a run that has since restarted is dropped.
TEST_F(ViewControllerModelTest, RaceProgressAndRank)
{
    const char *const progress = "/api/*/KX_Runs/KX_Games/UpdateLastPoint";
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({}, northRoute(3)))));
    // Progress updates get a refusal first.
    server.reply("GET", progress, jsonBody(envelope(0)));
    make({.mode = GameMode::Race});
    EXPECT_EQ(model->snapshot().leftPointsText, "第?名");
    fix(22.5, 113.9, 5);
    startAndWait();
    server.clearReceived();
    model->tick();
    EXPECT_FALSE(model->isLoading());
    ASSERT_TRUE(server.waitForRequests(1));
    // LastPoint=1 after the first tick at point 0; Lengths and Times are still 0 because the
    // countdown has not run.
    EXPECT_EQ(targets().value(0),
              "/api/TK/KX_Runs/KX_Games/UpdateLastPoint?IIDD=(null)&Lengths=0&Times=0&LastPoint=1");
    EXPECT_TRUE(waitUntil([&] { return told.infos.contains(requestFailed); }));
    // A refused update leaves the rank unknown.
    EXPECT_EQ(model->snapshot().leftPointsText, "第?名");

    // Registering the route again gives every later update rank 3.
    server.reply("GET", progress, jsonBody(R"({"Success":1,"Data":"3","ErrMsg":""})"));
    countdownToGo();
    double latitude = 22.5;
    // Runs until the next point's number is 2, then waits for the rank from an update sent on the
    // way.
    runNorth(latitude, [&] { return model->snapshot().nextNumberText == "2"; });
    EXPECT_TRUE(waitUntil([&] { return model->snapshot().leftPointsText == "第3名"; }));
    runNorth(latitude, [&] { return model->snapshot().ended; });
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->won);

    // This run's update is answered 300 ms late, after the restart below.
    server.reply("GET", progress, jsonBody(R"({"Success":1,"Data":"5","ErrMsg":""})", 300));
    make({.mode = GameMode::Race});
    fix(22.5, 113.9, 5);
    startAndWait();
    model->tick();
    countdownToGo();
    model->GameRestart();
    ASSERT_TRUE(told.answer(6, 1));
    bool answered = false;
    // Any state change after the restart stands for the late answer having arrived and been
    // handled.
    QObject::connect(model.get(), &ViewControllerModel::stateChanged, [&] { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(model->snapshot().leftPointsText, "第?名")
        << "the answer belonged to the run before the restart";
}

// A start or a payment whose answer is lost after the server may have taken it is sent once, and nothing is
// granted on it: the screen checks, reads the wallet again (so the app shows the server's stamina and
// diamonds), and says what is not confirmed; a revive asks again with the diamonds the server holds. A race's
// progress whose answer is lost goes unsaid and is not checked.
TEST_F(ViewControllerModelTest, ALostAnswerGrantsNothingAndReadsTheWalletAgain)
{
    enum Call
    {
        Start,
        Revive,
        Skip,
        Progress
    };
    // closed ends the connection after 50 ms with nothing sent; cut breaks a good reply off after
    // 20 bytes.
    const FakeServer::Reply closed{.body = "{}", .delayMs = 50, .closeWithoutAnswer = true};
    const FakeServer::Reply cut{.body = envelope(1, startData()), .cutAfterBytes = 20};
    const FakeServer::Reply walletHeld = FakeServer::jsonReply(playerReplies::wallet(2));
    const QString unconfirmed = "网络不稳定，未能确认是否已扣除钻石";
    // 520 is the diamond count the held wallet read must produce, shown after the unconfirmed
    // text.
    const QString held = unconfirmed + "，您现有520钻石";
    struct Case
    {
        const char *name;
        Call call;
        FakeServer::Reply reply;
        FakeServer::Reply walletRead;
        QString told = {}; // the info, or the revive alert's text
    };
    const std::vector<Case> cases = {
        {"start closed", Start, closed, walletHeld, startUnconfirmed},
        {"start cut, the wallet read lost too", Start, cut, closed, startUnconfirmed},
        {"revive closed", Revive, closed, walletHeld, held + "。请重试或者结束游戏?"},
        {"revive empty, the wallet read lost too", Revive, jsonBody(""), closed,
         unconfirmed + "。请重试或者结束游戏?"},
        {"skip cut", Skip, cut, walletHeld, held},
        {"progress closed", Progress, closed, walletHeld},
    };
    // Both arrays are indexed by Call, so their order must follow the enum.
    const QString callRoutes[] = {"/api/*/KX_Runs/*", "/api/*/KX_User_Static/ReduceDiamonds",
                                  "/api/*/KX_User_Static/ReduceDiamonds",
                                  "/api/*/KX_Runs/KX_Games/UpdateLastPoint"};
    const QString callTargets[] = {"/KX_Runs/StartRun?", "/ReduceDiamonds?Diamonds=25",
                                   "/ReduceDiamonds?Diamonds=5", "/UpdateLastPoint?"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for every case so each starts from the default routes and the saved
        // token before its own routes are registered.
        SetUp();
        server.reply("GET", "/api/*/KX_Runs/*",
                     jsonBody(envelope(1, c.call == Progress ? startData({}, northRoute(3))
                                                             : startData({{"LifeValue", 1}}))));
        server.reply("GET", playerReplies::walletRoute, c.walletRead);
        server.reply("GET", callRoutes[c.call], c.reply);
        make(c.call == Progress ? RunStart{.mode = GameMode::Race} : freeRun);
        fix(22.5, 113.9, 5);
        if (c.call == Revive || c.call == Skip) {
            startAndWait();
            countdownToGo();
        } else if (c.call == Progress) {
            startAndWait();
        }
        server.clearReceived();
        // told is cleared after the set-up so only what the lost call causes is checked.
        told.clear();
        // The tap that sends the call, tapped again while it is under way and while it is checked.
        const auto tap = [&] {
            if (c.call == Start)
                model->playBegin();
            else if (c.call == Revive)
                told.answer(4, 1);
            else if (c.call == Skip)
                told.answer(5, 1);
        };
        // Repeats the tap each time loading turns on, while the call is under way and again while
        // its outcome is checked; the single request counted below shows that none of these
        // repeats went out.
        QObject::connect(model.get(), &platform::ScreenModel::loadingChanged, model.get(), [&](bool loading) {
            if (loading)
                tap();
        });
        if (c.call == Revive) {
            model->tick();
            model->tick();
            ASSERT_TRUE(model->isTimerRunning(Timer::Revive)) << "life is out";
        } else if (c.call == Skip) {
            model->GameNextPoint();
        } else if (c.call == Progress) {
            model->tick();
        }
        // The first tap; for Skip it answers the prompt GameNextPoint opened, for Revive the
        // prompt the two ticks opened.
        tap();
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        // Time for a request sent again to arrive.
        server.waitForRequests(int(server.receivedRequests().size()) + 1, 300);

        EXPECT_EQ(targets().filter(callTargets[c.call]).size(), 1);
        if (c.call == Progress) {
            // A lost progress answer is neither checked with a wallet read nor shown.
            EXPECT_TRUE(targets().filter("/GetUserStaticByUserId").isEmpty());
            EXPECT_TRUE(told.loading.isEmpty());
            EXPECT_FALSE(told.infos.contains(networkFailed) || told.infos.contains(requestFailed));
            model.reset();
            continue;
        }
        EXPECT_FALSE(targets().filter("/GetUserStaticByUserId").isEmpty());
        // The overlay shows the usual loading text, then the checking text while the wallet is
        // read, then closes.
        EXPECT_EQ(told.loading,
                  QStringList({platform::ScreenModel::defaultLoadingText(), CallOutcome::checkingText, ""}));
        switch (c.call) {
        case Start:
            EXPECT_EQ(told.infos, QStringList{c.told});
            EXPECT_TRUE(model->startButtonVisible()) << "a start not confirmed may be tapped again";
            EXPECT_FALSE(model->isTimerRunning(Timer::Countdown));
            break;
        case Revive:
            EXPECT_TRUE(told.infos.isEmpty());
            // Two prompts: the first revive offer, then the one asking again with the diamonds the
            // wallet read returned.
            ASSERT_EQ(told.prompts.size(), 2);
            EXPECT_EQ(told.prompts.last().tag, 4);
            EXPECT_EQ(told.prompts.last().message, c.told);
            EXPECT_EQ(told.prompts.last().buttonTitles(), QStringList({"结束", "重试"}));
            EXPECT_EQ(model->snapshot().reviveTimes, 0);
            EXPECT_FALSE(model->isTimerRunning(Timer::Tick)) << "no life is given back";
            break;
        case Skip:
            EXPECT_EQ(told.infos, QStringList{c.told});
            EXPECT_EQ(model->snapshot().diamondsNeed, 5) << "the point is not skipped";
            break;
        case Progress:
            break;
        }
        model.reset();
    }
}

// The photo goes up scaled, under its overlay and without holding up the run screen; its answer decides
// between "继续" and "重试". No photo, or one that cannot be scaled, is a cancelled pick; a picture too large
// to read is told so, and the run waits for another.
TEST_F(ViewControllerModelTest, PhotoUploadAndItsAnswers)
{
    services->schoolRun().setIsNeedPhoto(1);
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({}, northRoute(1)))));
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        int alertTag;
    };
    // Only Success 1 with the exact upload text gives tag 3; any other text, a refusal or status
    // 500 gives tag 1.
    const Case cases[] = {
        {"accepted", jsonBody(R"({"Success":1,"Data":"上传成功","ErrMsg":""})", 200), 3},
        {"another text", jsonBody(R"({"Success":1,"Data":"ok","ErrMsg":""})"), 1},
        {"refused", jsonBody(envelope(0)), 1},
        {"server error", {.status = 500, .body = R"({"Success":1,"Data":"上传成功"})"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("POST", "/api/*/KX_Runs/UploadPhoto", c.reply);
        server.clearReceived();
        told.prompts.clear();
        told.infos.clear();
        make({.mode = GameMode::School});
        fix(22.5, 113.9, 5);
        startAndWait();
        model->tick();
        ASSERT_TRUE(model->photoButtonVisible());
        QStringList &uploading = told.loading;
        uploading.clear();

        // No image, a null image and a 1×0 image each count as a cancelled pick and start no
        // upload.
        for (const std::optional<QImage> &none :
             {std::optional<QImage>{}, std::optional<QImage>{QImage()},
              std::optional<QImage>{QImage(1, 0, QImage::Format_RGB32)}}) {
            model->photoPicked({none});
            EXPECT_EQ(told.infos.last(), "您取消了拍照，必须完成拍照可以进行游戏哦!");
        }
        model->photoPicked({.tooLarge = true});
        EXPECT_EQ(told.infos.last(), "图片过大，无法读取");
        EXPECT_TRUE(uploading.isEmpty());
        EXPECT_TRUE(model->photoButtonVisible());

        QImage picked(3000, 4000, QImage::Format_RGB32);
        picked.fill(Qt::darkGreen);
        model->photoPicked({picked});
        // The 3000 × 4000 picture is scaled to width 200, and 4000 × 200 / 3000 = 266.7 is cut to
        // 266.
        EXPECT_EQ(model->photo().size(), QSize(200, 266));
        EXPECT_EQ(uploading, QStringList{"正在上传照片..."});
        EXPECT_TRUE(model->isUploadingPhoto());
        bool eventsFlow = false;
        // A zero-delay timer firing while the reply is still pending shows the event loop keeps
        // running during the upload.
        QTimer::singleShot(0, model.get(), [&] { eventsFlow = true; });
        EXPECT_TRUE(waitUntil([&] { return eventsFlow; })) << "the upload holds nothing up";
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty(); }));
        EXPECT_EQ(told.prompts[0].tag, c.alertTag);
        EXPECT_EQ(uploading, (QStringList{"正在上传照片...", ""}));
        // The RunId in the upload's query is the one from the start reply.
        EXPECT_EQ(targets().filter("UploadPhoto"), QStringList{"/api/TK/KX_Runs/UploadPhoto?RunId=R-1"});
        EXPECT_EQ(model->photoButtonVisible(), c.alertTag == 1) << "the button stays until the photo is up";
    }
}

TEST_F(ViewControllerModelTest, ModelGoneDuringTheUploadHearsNothing)
{
    services->schoolRun().setIsNeedPhoto(1);
    server.reply("GET", "/api/*/KX_Runs/*", jsonBody(envelope(1, startData({}, northRoute(1))), 300));
    // The upload's reply is 300 ms late, so the model is gone before it arrives.
    server.reply("POST", "/api/*/KX_Runs/UploadPhoto",
                 jsonBody(R"({"Success":1,"Data":"上传成功","ErrMsg":""})", 300));
    make({.mode = GameMode::School});
    fix(22.5, 113.9, 5);
    startAndWait();
    model->tick();
    QImage picked(1000, 750, QImage::Format_RGB32);
    picked.fill(Qt::white);
    model->photoPicked({picked});
    ASSERT_TRUE(server.waitForRequests(2));
    model.reset();

    // A request of the same delay, sent later, is answered after the upload would have been.
    QObject probe;
    bool answered = false;
    platform::HttpClient::get(&probe, QUrl(server.baseUrl() + "/api/TK/KX_Runs/StartRun"),
                              {[&](const QJsonValue &) { answered = true; }, {}, {}});
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    // No prompt means the late answer reached nothing of the destroyed model.
    EXPECT_TRUE(told.prompts.isEmpty());
}

TEST(ViewControllerModel, DistanceLabelIsRoundedToATenthThenCut)
{
    // Rounded to one decimal then cut: 87.96 → 88.0 → 88, 87.94 → 87.9 → 87, 0.96 → 1.0 → 1, and
    // 1234.5 stays 1234.
    const std::vector<std::pair<double, int>> cases = {{87.96, 88}, {87.94, 87}, {0, 0},
                                                       {0.04, 0},   {0.96, 1},   {1234.5, 1234}};
    for (const auto &[metres, shown] : cases)
        EXPECT_EQ(ViewControllerModel::distanceLabelMetres(metres), shown) << metres;
}

} // namespace
