/*
 * Tests the run screen through a real window and navigation stack, driving it with a fake server
 * reply for the run, scripted position fixes and direct calls to its model's timer steps
 * (countdownStep, tick, reviveStep). The fixture installs the app storyboard but registers its own
 * result screen, which records each RunResult handed to it, so a test can see how a run ended
 * without leaving the window. Each test opens a screen with open(), then checks child widgets by
 * object name, alerts, the progress HUD and saved screenshots. In every test, position fixes are
 * delivered before play starts, and countdown steps are run before a finish or restart is checked.
 */
#include "run/ViewController.h"

#include "app/MainStoryboard.h"
#include "model/RunResult.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/PhotoPicker.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Window.h"
#include "run/RunMapMarkers.h"
#include "run/ViewControllerModel.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "util/GameUtil.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose root stands for the main menu, the app's storyboard with the result screen caught, and a
// server that starts every run.
class ViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ASSERT ends the test in SetUp, before any screen is built, when the fake server is
        // not listening.
        ASSERT_TRUE(server.isListening());
        // Default run reply: the globs match any API version and run path, the point list is empty
        // and there is no LifeValue. Tests that need points or a life value register the same
        // pattern again with their own body.
        server.replyJson("GET", "/api/*/KX_Runs/*",
                         R"({"Success":1,"Data":{"RunId":"R-9","StartTime":"08:00","Points":[]}})");
        services->session().saveToken(QStringLiteral("TK"), QStringLiteral("Token"));
        MainStoryboard::install(services.get());
        // Each RunResult the run screen passes on is appended to results, and an empty Screen is
        // returned so the navigation still has a screen to push.
        services->storyboard().registerScreen<RunResult>([this](const RunResult &result) {
            results.append(result);
            return new platform::Screen;
        });
        window = std::make_unique<platform::Window>();
        // menu is kept so tests can compare the stack's top screen against it to detect a return
        // to the menu.
        window->setRootScreen(menu = new platform::Screen);
        window->show();
    }
    // Resetting the window here destroys its screens while server, services and results are still
    // alive.
    void TearDown() override { window.reset(); }

    // Builds the run screen from the storyboard with the given start and pushes it without
    // animation. The qobject_cast yields null if the identifier builds another type.
    ViewController *open(const RunStart &start)
    {
        auto *screen = qobject_cast<ViewController *>(
            services->storyboard().instantiate(RunStart::screenIdentifier, start));
        window->navigationStack()->push(screen, false);
        return screen;
    }

    // findChild searches all descendants and returns null when no child has that name and type.
    template <typename T = QWidget> T *child(ViewController *screen, const char *name)
    {
        return screen->findChild<T *>(QLatin1String(name));
    }

    // True once no animation is registered on the widget. Tests use it to wait for a slide to end
    // and to tell whether a picture still pulses.
    bool settled(QWidget *widget) { return platform::Animations::animationsOf(widget).isEmpty(); }

    FakeServer server;
    TestServices services{server.baseUrl()};
    std::unique_ptr<platform::Window> window;
    platform::Screen *menu = nullptr;
    // Every RunResult handed to the result screen, in arrival order.
    QList<RunResult> results;
};

TEST_F(ViewControllerTest, ModesShowTheirOwnPanels)
{
    struct Case
    {
        RunStart start;
        bool lifeBar;
        bool nextPoint;
        QString leftPoints; // empty: the school and race panel is hidden
    };
    // Only Free and Together set a levelLength. Those two modes expect the life bar and the
    // next-point control, while School and Race expect the panel with their label text.
    const std::vector<Case> cases = {
        {{.mode = GameMode::Free, .levelLength = 3000}, true, true, {}},
        {{.mode = GameMode::Together, .levelLength = 3000}, true, true, {}},
        {{.mode = GameMode::School}, false, false, "剩?个点"},
        {{.mode = GameMode::Race}, false, false, "第?名"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gameMode::serverName(c.start.mode).toStdString());
        ViewController *run = open(c.start);
        // This check is about existence, not visibility: in School and Race the life progress is
        // expected not to be created at all.
        EXPECT_EQ(run->findChild<QWidget *>("lifeProgress") != nullptr, c.lifeBar);
        EXPECT_EQ(child(run, "HPImage")->isVisible(), c.lifeBar);
        // isVisibleTo the option layout, because that layout stays hidden until the option button
        // is pressed, so plain isVisible would be false in every mode.
        EXPECT_EQ(child(run, "gameNextPoint")->isVisibleTo(child(run, "gameOptionLayout")), c.nextPoint);
        EXPECT_EQ(child(run, "SchoolOrGameLayout")->isVisible(), !c.leftPoints.isEmpty());
        if (!c.leftPoints.isEmpty()) {
            EXPECT_EQ(child<QLabel>(run, "leftPointsOrMyRanking")->text(), c.leftPoints);
        }
        EXPECT_TRUE(child(run, "buttonPlay")->isVisible());
        EXPECT_FALSE(child(run, "takePhotoButton")->isVisible());
        EXPECT_FALSE(child(run, "takePhotoLabel")->isVisible());
        EXPECT_FALSE(child(run, "readyLabel")->isVisible());
        EXPECT_FALSE(child(run, "awardTreasureLayout")->isVisible());
        // Back to the menu between cases, so each case's screen is the only run screen on the
        // stack.
        window->navigationStack()->popToRoot(false);
    }
}

TEST_F(ViewControllerTest, OptionPanelSlidesInAndOut)
{
    ViewController *run = open({.mode = GameMode::Free, .levelLength = 3000});
    QWidget *panel = child(run, "gameOptionLayout");
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(child(run, "buttonOption"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(run->model()->optionPanelShown());
    // The panel's geometry is compared only after its slide ends, because mid-animation it is
    // still moving.
    ASSERT_TRUE(waitUntil([&] { return settled(panel); }));
    // In place, the panel leaves the map's buttons free.
    for (const char *control : {"locateButton", "zoomInButton", "zoomOutButton", "buttonOption"})
        EXPECT_FALSE(panel->geometry().intersects(child(run, control)->geometry())) << control;
    QTest::mouseClick(child(run, "gameReturn"), Qt::LeftButton);
    // The model's flag drops at once on return, but the panel hides only after its slide out,
    // hence the wait below.
    EXPECT_FALSE(run->model()->optionPanelShown());
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); })) << "hidden after its slide";
}

TEST_F(ViewControllerTest, StartCountdownAndLabelsFollowTheModel)
{
    ViewController *run = open({.mode = GameMode::Free, .levelLength = 3000});
    auto *play = child<QAbstractButton>(run, "buttonPlay");
    // With a third argument of 50 the button keeps its cannot-start image. With 5 a start is
    // possible and its picture pulses.
    services.positions()->deliver(22.54, 113.95, 50);
    EXPECT_EQ(run->model()->startButtonImage(), "play_begin_can_no.png");
    services.positions()->deliver(22.54, 113.95, 5);
    EXPECT_FALSE(platform::Animations::animationsOf(play->findChild<QWidget *>("picture")).isEmpty())
        << "a start is possible: the button pulses";
    QTest::mouseClick(play, Qt::LeftButton);
    // The countdown timer starts after the click, not during it, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    EXPECT_FALSE(play->isVisible());
    // Five steps walk the label through Ready, 3, 2, 1 and Go!, and the treasure layout appears
    // with Go!.
    for (int step = 0; step < 5; ++step)
        run->model()->countdownStep();
    EXPECT_EQ(child<QLabel>(run, "readyLabel")->text(), "Go!");
    EXPECT_TRUE(child(run, "awardTreasureLayout")->isVisible());
    // A sixth step ends the countdown. The two ticks then see fixes 0.00005 degrees of latitude
    // apart, about 5.6 m, which yields one second on the clock and a distance other than 0m.
    run->model()->countdownStep();
    services.positions()->deliver(22.54, 113.95, 5);
    run->model()->tick();
    services.positions()->deliver(22.54005, 113.95, 5);
    run->model()->tick();
    EXPECT_EQ(child<QLabel>(run, "timeLabel")->text(), "00:00:01");
    EXPECT_EQ(child<QLabel>(run, "distanceLabel")->text(), run->model()->snapshot().distanceText);
    EXPECT_NE(child<QLabel>(run, "distanceLabel")->text(), "0m");
}

// Of the rows of the picture that hold the words' colour, the share whose first such pixel has a dark one
// (the halo) among the three before it. The map below is light, and no tint of the words is that dark.
double ringedShare(const QImage &picture, const QColor &words)
{
    // A pixel counts as the words' colour when each of its channels is within 8 of that colour.
    const auto isWords = [&words](QRgb pixel) {
        return std::abs(qRed(pixel) - words.red()) <= 8 && std::abs(qGreen(pixel) - words.green()) <= 8 &&
               std::abs(qBlue(pixel) - words.blue()) <= 8;
    };
    int rows = 0;
    int ringed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // x starts at 3 so the three pixels to its left always exist.
        for (int x = 3; x < picture.width(); ++x) {
            if (!isWords(picture.pixel(x, y)))
                continue;
            ++rows;
            // A grey level under 90 counts as halo. Example: if 10 rows hold the colour and 9 of
            // them have a dark pixel just before it, the share is 0.9, which the caller's strict >
            // 0.9 still rejects.
            if (qGray(picture.pixel(x - 1, y)) < 90 || qGray(picture.pixel(x - 2, y)) < 90 ||
                qGray(picture.pixel(x - 3, y)) < 90)
                ++ringed;
            // Only each row's first words-coloured pixel, the left edge of the words, is tested.
            break;
        }
    }
    // A picture with no words-coloured pixel gives 0, so a missing label fails the caller's check
    // instead of dividing by zero.
    return rows == 0 ? 0 : double(ringed) / rows;
}

// The countdown's words stand over the light map in white, orange or green: a dark halo rings each of them.
// A weak signal's message comes up over the same map first.
TEST_F(ViewControllerTest, CountdownWordsAreRingedOverTheMap)
{
    using Colour = platform::Theme::Colour;
    ViewController *run = open({.mode = GameMode::Free, .levelLength = 3000});
    // A fix with 50 is too weak to start, so the click brings up an Info message rather than the
    // countdown.
    services.positions()->deliver(22.54, 113.95, 50);
    QTest::mouseClick(child(run, "buttonPlay"), Qt::LeftButton);
    EXPECT_EQ(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Info);
    EXPECT_FALSE(saveScreenshot(window.get(), "run_toast_over_map").isEmpty());
    // The message is dismissed so it cannot cover the label in the pictures grabbed below.
    platform::ProgressHud::dismiss();

    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    auto *ready = child<QLabel>(run, "readyLabel");
    const struct
    {
        QString text;
        Colour colour;
    } steps[] = {
        {"Ready", Colour::LightText},   {"3", Colour::CountdownOrange},  {"2", Colour::CountdownOrange},
        {"1", Colour::CountdownOrange}, {"Go!", Colour::CountdownGreen},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.text.toStdString());
        // Each step advances the label to the next entry of steps, so the text is checked right
        // after it.
        run->model()->countdownStep();
        ASSERT_EQ(ready->text(), step.text);
        // The words at their full size: the growth run to its end.
        if (auto *growth = ready->findChild<QVariantAnimation *>())
            growth->setCurrentTime(growth->duration());
        // The words' upper half: the runner stands at the map's centre, under their lower half.
        const QRect upperHalf(ready->mapTo(window.get(), QPoint()),
                              QSize(ready->width(), ready->height() / 2));
        // Only the label's upper half is grabbed, since the runner's marker at the map's centre
        // lies under the lower half.
        const QImage picture = window->grab(upperHalf).toImage();
        EXPECT_GT(ringedShare(picture, platform::Theme::colour(step.colour)), 0.9);
        if (step.text == "Ready") {
            EXPECT_FALSE(saveScreenshot(window.get(), "run_countdown_ready").isEmpty());
        }
    }
}

TEST_F(ViewControllerTest, TheEndOpensTheResultOrGoesBackToTheMenu)
{
    ViewController *run = open({.mode = GameMode::Free, .levelLength = 3000});
    // Finishing before the countdown has begun shows no alert, goes straight back to the menu and
    // hands over no result.
    run->GameFinish();
    EXPECT_TRUE(waitUntil([&] { return window->navigationStack()->topScreen() == menu; }))
        << "a run that never started goes back to the menu";
    EXPECT_TRUE(results.isEmpty());

    run = open({.mode = GameMode::Free, .levelLength = 3000});
    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    for (int step = 0; step < 5; ++step)
        run->model()->countdownStep();
    run->GameFinish();
    // After the countdown, finishing asks first. The single alert carries tag 7, and its button 1
    // confirms, handing the result screen a RunResult with the server's RunId and StartTime.
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->tag(), 7);
    platform::Alert::visibleAlerts().first()->tapButton(1);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].runId, "R-9");
    EXPECT_EQ(results[0].startTime, "08:00");
    EXPECT_FALSE(run->mapView()->showsUserLocation());
}

// Life out: the revive alert with its countdown over the map; when the countdown runs out unpaid the alert
// goes without its action and the run ends.
TEST_F(ViewControllerTest, ReviveAlertCountsDownAndClosesWhenTheTimeIsUp)
{
    // LifeValue 1 replaces the default reply, so the life runs out within the first ticks.
    server.replyJson("GET", "/api/*/KX_Runs/*",
                     R"({"Success":1,"Data":{"RunId":"R-9","StartTime":"08:00","Points":[],"LifeValue":1}})");
    ViewController *run = open({.mode = GameMode::Free, .levelLength = 3000});
    FeedbackRecorder told(run->model());
    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    // Six steps: the five words and then the end of the countdown, as in the start test.
    for (int step = 0; step < 6; ++step)
        run->model()->countdownStep();
    run->model()->tick();
    run->model()->tick();
    // With one life, the revive alert is expected after two ticks.
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert *revive = platform::Alert::visibleAlerts().first();
    expectShown(revive, told);
    // The first reviveStep puts 10 on the label. Ten more steps run it down, and then the alert
    // closes without its action.
    run->model()->reviveStep();
    auto *countdown = child<QLabel>(run, "reviveTimeLabel");
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->text(), "10");
    EXPECT_FALSE(saveScreenshot(window.get(), "run_revive_alert").isEmpty());

    for (int step = 0; step < 10; ++step)
        run->model()->reviveStep();
    EXPECT_TRUE(waitUntil([&] { return platform::Alert::visibleAlerts().isEmpty(); }))
        << "closed without its action";
    ASSERT_EQ(results.size(), 1);
    // A run ended by the revive countdown reaches the result screen as lost.
    EXPECT_FALSE(results[0].won);
}

// A school run ticks at once and shows its way: the start flag, the next one and the lines to them.
TEST_F(ViewControllerTest, SchoolRunShowsItsRoute)
{
    // Three points for the route. No countdown is needed, because a school run moves to the Tick
    // timer directly.
    server.replyJson("GET", "/api/*/KX_Runs/*", R"({"Success":1,"Data":{"RunId":"R-9","StartTime":"08:00",
        "Points":[{"Lat":22.5406,"Lng":113.95},{"Lat":22.5406,"Lng":113.9506},{"Lat":22.54,"Lng":113.9506}]}})");
    ViewController *run = open({.mode = GameMode::School});
    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Tick); }));
    EXPECT_FALSE(child(run, "buttonPlay")->isVisible());
    ASSERT_NE(run->markers()->nextPoint(), nullptr);
    EXPECT_EQ(run->markers()->nextPoint()->title(), "第0个点");
    // Two overlays are expected: the lines from the start flag to the next point.
    EXPECT_EQ(run->mapView()->overlays().size(), 2u);
    EXPECT_FALSE(saveScreenshot(window.get(), "run_school_route").isEmpty());
}

// At the last point of a school run that asks for a photo the button comes up pulsing with its label, a tap
// asks for the picker, and a restart takes both away again.
TEST_F(ViewControllerTest, PhotoButtonAtTheLastPoint)
{
    // A single point makes the first point the last, so one tick brings up the photo button.
    services->schoolRun().setIsNeedPhoto(1);
    server.replyJson("GET", "/api/*/KX_Runs/*",
                     R"({"Success":1,"Data":{"RunId":"R-9","Points":[{"Lat":22.54,"Lng":113.95}]}})");
    ViewController *run = open({.mode = GameMode::School});
    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Tick); }));
    run->model()->tick();
    auto *button = child<QAbstractButton>(run, "takePhotoButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(child(run, "takePhotoLabel")->isVisible());
    EXPECT_FALSE(settled(button->findChild<QWidget *>("picture"))) << "pulsing";
    EXPECT_EQ(child<QLabel>(run, "leftPointsOrMyRanking")->text(), "剩2000m");
    EXPECT_FALSE(saveScreenshot(window.get(), "run_school_photo").isEmpty());

    // Left without a photo: the button stays.
    int picks = 0;
    // The picker returns an empty PickedPhoto, which leaves the button in place.
    platform::PhotoPicker::setSourceForTesting([&picks] {
        ++picks;
        return platform::PickedPhoto{};
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return picks == 1; }));
    EXPECT_TRUE(button->isVisible());

    // The countdown is stepped through before the restart, as in the finish test.
    for (int step = 0; step < 5; ++step)
        run->model()->countdownStep();
    // The restart asks through one alert. Button 1 confirms, which hides the button and its label,
    // stops the pulse and resets the left-points text.
    run->GameRestart();
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert::visibleAlerts().first()->tapButton(1);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(child(run, "takePhotoLabel")->isVisible());
    EXPECT_TRUE(settled(button->findChild<QWidget *>("picture")));
    EXPECT_EQ(child<QLabel>(run, "leftPointsOrMyRanking")->text(), "剩?个点");
    // The picker source is cleared so later tests use the normal picker.
    platform::PhotoPicker::setSourceForTesting({});
}

// The photo from the picker goes up under its overlay; "继续" sends the runner on.
TEST_F(ViewControllerTest, PhotoGoesUpAndTheRunGoesOn)
{
    services->schoolRun().setIsNeedPhoto(1);
    server.replyJson("GET", "/api/*/KX_Runs/*",
                     R"({"Success":1,"Data":{"RunId":"R-9","Points":[{"Lat":22.54,"Lng":113.95}]}})");
    // The 200 ms delay keeps the upload pending long enough to see the uploading state and its
    // Status HUD.
    server.reply("POST", "/api/*/KX_Runs/UploadPhoto",
                 {.body = R"({"Success":1,"Data":"上传成功","ErrMsg":""})", .delayMs = 200});
    QImage photo(3000, 4000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    platform::PhotoPicker::setSourceForTesting([photo] { return platform::PickedPhoto{photo}; });
    ViewController *run = open({.mode = GameMode::School});
    FeedbackRecorder told(run->model());
    services.positions()->deliver(22.54, 113.95, 5);
    run->playBegin();
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Tick); }));
    run->model()->tick();
    for (int step = 0; step < 5; ++step)
        run->model()->countdownStep();
    QTest::mouseClick(child(run, "takePhotoButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return run->model()->isUploadingPhoto(); }));
    EXPECT_EQ(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Status);
    EXPECT_EQ(platform::ProgressHud::currentText(), run->model()->loadingText());
    EXPECT_FALSE(saveScreenshot(window.get(), "run_school_uploading").isEmpty());

    ASSERT_TRUE(waitUntil([&] { return platform::Alert::visibleAlerts().size() == 1; }));
    platform::Alert *uploaded = platform::Alert::visibleAlerts().first();
    expectShown(uploaded, told);
    EXPECT_NE(platform::ProgressHud::currentKind(), platform::ProgressHud::Kind::Status);
    EXPECT_FALSE(child(run, "takePhotoButton")->isVisible());
    // The 3000 by 4000 photo is kept at 200 by 266: 3000 / 15 gives 200, and 4000 / 15 is about
    // 266.7, stored as 266.
    EXPECT_EQ(run->model()->photo().size(), QSize(200, 266));
    // Button 0 of the upload alert continues the run.
    uploaded->tapButton(0);
    EXPECT_TRUE(run->model()->isTimerRunning(RunEvent::Timer::Tick)) << "the run goes on";
    platform::PhotoPicker::setSourceForTesting({});
}

// A run opened again over an older run screen (play again from the result) is the only one heard.
TEST_F(ViewControllerTest, OnlyTheNewestRunScreensMusicPlays)
{
    GameUtil::setBackgroundMusic(services->settings(), true);
    ViewController *first = open({.mode = GameMode::Free, .levelLength = 3000});
    auto *firstMusic = first->findChild<platform::MusicPlayer *>();
    ASSERT_NE(firstMusic, nullptr);
    EXPECT_TRUE(firstMusic->isPlaying());
    // Opening a second run screen over the first is expected to stop the first player, so only the
    // newest plays.
    ViewController *second = open({.mode = GameMode::Free, .levelLength = 3000});
    EXPECT_FALSE(firstMusic->isPlaying());
    EXPECT_TRUE(second->findChild<platform::MusicPlayer *>()->isPlaying());

    GameUtil::setBackgroundMusic(services->settings(), false);
    ViewController *quiet = open({.mode = GameMode::Free, .levelLength = 3000});
    // With music off in the settings, the screen creates no player at all.
    EXPECT_EQ(quiet->findChild<platform::MusicPlayer *>(), nullptr) << "music is off in the settings";
}

} // namespace
