/*
 * Checks the result screen shown after a run, built by the app's storyboard and pushed onto a
 * window whose navigation stack holds the menu, optionally the distance choice, and a finished
 * run. FakeServer answers the run report, and a sharing client in approving mode records what is
 * shared, so each test can check images, labels, alerts and the stack after a tap. SetUp must run
 * before open, since it saves the session, stubs the report and registers the screens open
 * instantiates. Tests that loop over cases pop back to the root between cases, so each result sits
 * on the menu alone.
 */
#include "run/FinishGameViewController.h"

#include "SharingWeChat.h"
#include "app/MainStoryboard.h"
#include "model/MainMenu.h"
#include "model/RunSetup.h"
#include "model/RunStart.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "run/FinishGameModel.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "util/ProgressGradientView.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose stack stands for the way to a result: the menu, the distance choice, the run; the app's
// storyboard makes the result screen, and the run screens play again asks for are caught.
class FinishGameViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runner's session: a report is sent only in its player's session.
        services->session().saveUserId(10001, "UserId");
        // Every run-report GET gets this reply, whatever its version or call. Its best score and
        // level are what the screen fills in once the report is accepted;
        // AFailedReportAsksOverTheScreenAndRetries gives the EndRun call its own 500 reply.
        server.replyJson("GET", "/api/*/KX_Runs/*",
                         R"({"Success":1,"Data":{"MaxScores":20480,"ScoreLevel":50}})");
        // The registrations make plain screens for the menu and the distance choice, so the
        // navigation tests can compare the stack with the very pointers kept here.
        MainStoryboard::install(services.get());
        platform::Storyboard &storyboard = services->storyboard();
        storyboard.registerScreen(MainMenu::screenIdentifier, [] { return new platform::Screen; });
        storyboard.registerScreen<RunSetup>([](const RunSetup &) { return new platform::Screen; });
        // Each run start that play again asks for is recorded by value before its screen is
        // returned.
        storyboard.registerScreen<RunStart>([this](const RunStart &start) {
            runStarts.append(start);
            return new platform::Screen;
        });
        window = std::make_unique<platform::Window>();
        window->setRootScreen(menu = storyboard.instantiate(MainMenu::screenIdentifier));
        window->show();
    }
    void TearDown() override
    {
        // Alerts and the progress overlay are reached through static calls, so they are cleared
        // here to keep one test's leftovers out of the next test's checks.
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        platform::ProgressHud::dismiss();
        window.reset();
    }

    // The result on top of a finished run, which the distance choice led to when `fromDistanceChoice`.
    FinishGameViewController *open(const RunResult &result, bool fromDistanceChoice = true)
    {
        // Screens are pushed without animation, so the stack holds them at once and nothing here
        // waits for a transition.
        platform::NavigationStack *stack = window->navigationStack();
        // chooseMeter is set only on this path; otherwise the field keeps whatever an earlier open
        // in the same test stored.
        if (fromDistanceChoice)
            stack->push(chooseMeter =
                            services->storyboard().instantiate(RunSetup::screenIdentifier, RunSetup{}),
                        false);
        // finishedRun is a QPointer, so it turns null once this screen is deleted, which is how
        // the school play-again test sees the run replaced.
        stack->push(finishedRun = new platform::Screen, false);
        auto *screen = qobject_cast<FinishGameViewController *>(
            services->storyboard().instantiate(RunResult::screenIdentifier, result));
        stack->push(screen, false);
        return screen;
    }

    // Looks a widget up by object name among all the screen's descendants; the result is null when
    // no child of type T has that name.
    template <typename T = QWidget> static T *child(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(QLatin1String(name));
    }

    // isVisible holds only when the widget and all its ancestors are shown, which is why SetUp
    // shows the window.
    static bool shown(QWidget *screen, const char *name) { return child(screen, name)->isVisible(); }

    // Members are built in declaration order: the server must exist before services reads its base
    // URL, and weChat before services takes it over through the unique_ptr, while the raw pointer
    // stays for reading what was shared.
    FakeServer server;
    SharingWeChat *weChat = new SharingWeChat(SharingWeChat::Mode::Approving);
    TestServices services{server.baseUrl(), std::unique_ptr<platform::WeChatClient>(weChat)};
    std::unique_ptr<platform::Window> window;
    platform::Screen *menu = nullptr;
    platform::Screen *chooseMeter = nullptr;
    QPointer<platform::Screen> finishedRun;
    QList<RunStart> runStarts;
};

TEST_F(FinishGameViewControllerTest, WinnerSeesTheSpinningLightLoserTheStamp)
{
    // Each pass waits for the progress overlay to go, so the report is answered before the
    // screenshot, then pops back to the menu for the next result.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        FinishGameViewController *screen = open(
            {.won = win, .scores = 16523, .metres = 5000, .seconds = 1500, .golds = 5012, .diamonds = 7});
        auto *flash = child<platform::ImageView>(screen, "winFlash");
        EXPECT_EQ(platform::Animations::animationsOf(flash).isEmpty(), !win);
        EXPECT_EQ(shown(screen, "SBImage"), !win);
        const QString background = win ? "win_headBG.png" : "win_headFailure@3x.png";
        const QString light = win ? "win_flash.png" : "win_failureHeadBG@3x.png";
        // Images are compared by pixmap cache key, so the check holds only when the screen shows
        // the pixmap the library returns for that name or a shared copy of it.
        EXPECT_EQ(child<platform::ImageView>(screen, "winOrFailBg")->pixmap().cacheKey(),
                  platform::ImageLibrary::named(background).cacheKey());
        EXPECT_EQ(flash->pixmap().cacheKey(), platform::ImageLibrary::named(light).cacheKey());
        EXPECT_FALSE(child<platform::ImageView>(screen, "ScoresIV")->pixmap().isNull());
        ASSERT_TRUE(waitUntil([] { return !platform::ProgressHud::isVisible(); }))
            << "the report is answered";
        saveScreenshot(window.get(), win ? "finish-game-win" : "finish-game-loss");
        window->navigationStack()->popToRoot(false);
    }
}

TEST_F(FinishGameViewControllerTest, HeadsAndAmountsByRun)
{
    struct Case
    {
        RunResult result;
        bool twoHeads;
        bool diamonds;
    };
    // Two heads show when the run has a friend; golds always show, and diamonds only in the Free
    // and Together cases.
    const Case cases[] = {
        {{.mode = GameMode::Free, .friendId = 0, .diamonds = 7}, false, true},
        {{.mode = GameMode::Together, .friendId = 31}, true, true},
        {{.mode = GameMode::School, .friendId = 0, .diamonds = 7}, false, false},
        {{.mode = GameMode::Race, .friendId = 5}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gameMode::serverName(c.result.mode).toStdString());
        FinishGameViewController *screen = open(c.result);
        EXPECT_EQ(shown(screen, "userHead"), !c.twoHeads);
        EXPECT_EQ(shown(screen, "userHeadFrame"), !c.twoHeads);
        EXPECT_EQ(shown(screen, "UserHead2Layout"), c.twoHeads);
        EXPECT_TRUE(shown(screen, "winGoldsLayout"));
        EXPECT_EQ(shown(screen, "winDiamondsLayout"), c.diamonds);
        if (c.diamonds) {
            EXPECT_EQ(child<QLabel>(screen, "winDiamonds")->text(), screen->model()->diamondsText());
        }
        window->navigationStack()->popToRoot(false);
    }
}

// The figures are the model's, shown at once; the best score and the level follow when the report is
// accepted.
TEST_F(FinishGameViewControllerTest, LabelsShowTheModelsFigures)
{
    FinishGameViewController *screen = open({.won = true, .metres = 5000, .seconds = 1500, .golds = 5012});
    const FinishGameModel &model = *screen->model();
    // Run twice, before and after the report, since the best score, level and progress bar change
    // when the reply arrives.
    const auto labelsShowTheModel = [&] {
        const std::pair<const char *, QString> labels[] = {
            {"gameDistance", model.distanceText()}, {"gameSpeedSecond", model.speedText()},
            {"gameTimes", model.timeText()},        {"gameTimesForOneKm", model.paceText()},
            {"gameCalorie", model.calorieText()},   {"winGolds", model.goldsText()},
            {"bestScores", model.bestScoresText()}, {"userLevel", model.levelText()},
        };
        for (const auto &[name, text] : labels) {
            EXPECT_TRUE(shown(screen, name)) << name;
            EXPECT_EQ(child<QLabel>(screen, name)->text(), text) << name;
        }
        EXPECT_EQ(child<ProgressGradientView>(screen, "userLevelProgress")->progress(),
                  model.levelProgress());
    };
    EXPECT_EQ(child<QLabel>(screen, "gameDistance")->text(), "5.00km");
    labelsShowTheModel();

    // The reply stubbed in SetUp is what makes bestScoresText non-empty here.
    ASSERT_TRUE(waitUntil([&] { return !model.bestScoresText().isEmpty(); })) << "the report is accepted";
    labelsShowTheModel();
    EXPECT_GT(model.levelProgress(), 0);
    EXPECT_FALSE(shown(screen, "qrCodeView"));
    EXPECT_TRUE(shown(screen, "optionView"));
}

TEST_F(FinishGameViewControllerTest, TheSharedPictureCarriesTheQrCodeInPlaceOfTheButtons)
{
    FinishGameViewController *screen = open({.won = false, .metres = 3000, .seconds = 900});
    // Both areas are measured before the share, while the code is hidden and the buttons shown.
    QWidget *qrCode = child(screen, "qrCodeView");
    const QRect qrArea = qrCode->geometry();
    const QRect buttonArea = child(screen, "optionView")->geometry();

    child<QAbstractButton>(screen, "shareButton")->click();
    EXPECT_FALSE(qrCode->isVisible());
    EXPECT_TRUE(shown(screen, "optionView"));
    // Both images are converted to ARGB32, so the comparisons do not depend on the pixel format
    // the PNG or the grab comes in.
    const QImage shared = QImage::fromData(weChat->png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shared.isNull());
    // The thumbnail is the picture scaled by 0.3 and rounded: a 400×800 picture gives 120×240.
    EXPECT_EQ(weChat->thumbnail.size(), (QSizeF(shared.size()) * 0.3).toSize());
    const QImage onScreen = screen->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shared.size(), onScreen.size());
    EXPECT_NE(shared.copy(qrArea), onScreen.copy(qrArea)) << "the code is in the picture only";
    EXPECT_NE(shared.copy(buttonArea), onScreen.copy(buttonArea)) << "the buttons are on screen only";
    // The picture is the screen as it would look with the code shown in place of the buttons.
    qrCode->show();
    child(screen, "optionView")->hide();
    EXPECT_EQ(shared, screen->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(child<platform::ImageView>(screen, "qrCodeView")->pixmap().isNull());
    // Sharing leaves the image in the simulated client's folder, and in approving mode no alert
    // follows.
    EXPECT_FALSE(QDir(platform::SimulatedWeChatClient::sharedImagesFolder()).isEmpty());
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
}

TEST_F(FinishGameViewControllerTest, ShareWithoutWeChatSaysItFailed)
{
    // Services built without a WeChat client; the screen is made by hand from them instead of
    // through open, so it sits directly on the menu.
    TestServices withoutWeChat(server.baseUrl());
    auto *screen =
        new FinishGameViewController(new FinishGameModel(RunResult{.won = true}, withoutWeChat->runReporter(),
                                                         withoutWeChat->session(), withoutWeChat->weChat()));
    window->navigationStack()->push(screen, false);
    FeedbackRecorder told(screen->model());
    child<QAbstractButton>(screen, "shareButton")->click();
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    expectShown(platform::Alert::visibleAlerts().first(), told);
}

TEST_F(FinishGameViewControllerTest, AFailedReportAsksOverTheScreenAndRetries)
{
    // Only EndRun fails, so each retry sends exactly one more request and the server's count
    // matches the pass number.
    server.reply("GET", "/api/*/KX_Runs/EndRun", {.status = 500});
    FinishGameViewController *screen = open({.mode = GameMode::Free, .runId = "8801"});
    FeedbackRecorder told(screen->model());
    // Each pass waits for the alert, checks one more recorded prompt, then taps the first button;
    // after the first two taps the loading overlay returns with the model's text.
    for (int tries = 1; tries <= 3; ++tries) {
        SCOPED_TRACE(tries);
        ASSERT_TRUE(waitUntil([] { return platform::Alert::visibleAlerts().size() == 1; }));
        platform::Alert *alert = platform::Alert::visibleAlerts().first();
        EXPECT_FALSE(platform::ProgressHud::isVisible()) << "the overlay goes before the question";
        ASSERT_EQ(told.prompts.size(), tries);
        expectShown(alert, told);
        EXPECT_EQ(server.receivedTargets().size(), tries);
        alert->tapButton(0); // "重试", and the third time "稍后再试"
        if (tries < 3) {
            EXPECT_TRUE(platform::ProgressHud::isVisible());
            EXPECT_EQ(platform::ProgressHud::currentText(), screen->model()->loadingText());
        }
    }
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    EXPECT_EQ(services->runReporter().waitingKeys().size(), 1) << "the report waits for a later try";
}

TEST_F(FinishGameViewControllerTest, BackGoesToTheMenu)
{
    FinishGameViewController *screen = open({.mode = GameMode::Free});
    // The back button animates, so the stack is compared only after its transition ends.
    child<QAbstractButton>(screen, "backButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !window->navigationStack()->isTransitioning(); }));
    EXPECT_EQ(window->navigationStack()->screens(), QList<platform::Screen *>{menu});
}

TEST_F(FinishGameViewControllerTest, PlayAgainAfterAFreeRunGoesBackToTheDistanceChoice)
{
    FinishGameViewController *screen = open({.mode = GameMode::Free});
    // From a free run, play again pops back to the distance choice, dropping the finished run and
    // the result.
    child<QAbstractButton>(screen, "playAgainButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !window->navigationStack()->isTransitioning(); }));
    EXPECT_EQ(window->navigationStack()->screens(), (QList<platform::Screen *>{menu, chooseMeter}));

    // Without the distance choice below, a free run's play again stays.
    window->navigationStack()->popToRoot(false);
    screen = open({.mode = GameMode::Free}, false);
    const QList<platform::Screen *> before = window->navigationStack()->screens();
    child<QAbstractButton>(screen, "playAgainButton")->click();
    // Compared at once, since no navigation is expected.
    EXPECT_EQ(window->navigationStack()->screens(), before);
}

TEST_F(FinishGameViewControllerTest, PlayAgainAfterASchoolRunReplacesTheFinishedRun)
{
    FinishGameViewController *screen = open({.mode = GameMode::School});
    // A school play again asks the storyboard for a school run start; the new run screen then
    // takes the place of the finished run and the result, leaving menu, distance choice and the
    // new run.
    child<QAbstractButton>(screen, "playAgainButton")->click();
    ASSERT_EQ(runStarts, QList<RunStart>{RunStart::schoolRun()});
    ASSERT_TRUE(waitUntil([&] { return !window->navigationStack()->isTransitioning() && !finishedRun; }))
        << "the finished run is gone";
    const QList<platform::Screen *> screens = window->navigationStack()->screens();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(screens.at(1), chooseMeter);
    EXPECT_EQ(screens.at(2)->storyboardIdentifier(), RunStart::screenIdentifier);
}

} // namespace
