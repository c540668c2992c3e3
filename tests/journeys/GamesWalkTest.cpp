#include "PlayerWalk.h"
#include "games/JoinRunModel.h"
#include "games/JoinRunViewController.h"
#include "games/TogetherRunViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/RowList.h"
#include "run/FinishGameModel.h"
#include "run/FinishGameViewController.h"
#include "run/RunScreenModel.h"
#include "run/ViewController.h"
#include "session/LoginViewController.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The way from the main menu to the games and together runs, played against the local server's world.
class GamesWalk : public PlayerWalk
{
protected:
    // Starts the app and signs in with WeChat; the menu once it shows the player.
    HomeViewController *signIn()
    {
        startApp();
        auto *login = qobject_cast<LoginViewController *>(topScreen());
        EXPECT_NE(login, nullptr);
        if (!login)
            return nullptr;
        auto *loginButton = login->findChild<QAbstractButton *>("loginButon");
        EXPECT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(loginButton).isEmpty(); }));
        tap(loginButton);
        auto *menu = waitForTop<HomeViewController>();
        EXPECT_NE(menu, nullptr);
        if (menu)
            EXPECT_TRUE(waitUntil([&] { return menu->model()->userStatic() != nullptr; }));
        return menu;
    }

    // The together-run hub, opened from the menu's button, once it knows its field.
    TogetherRunViewController *openHub(HomeViewController *menu)
    {
        tap(menu->findChild<QWidget *>("togetherRun"));
        auto *hub = waitForTop<TogetherRunViewController>();
        EXPECT_NE(hub, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return server.receivedTargets().contains(
                "/api/t0k3n-local/KX_Fields/GetFieldsByLngLat?City=%E6%B7%B1%E5%9C%B3%E5%B8%82"
                "&Lng=113.952282&Lat=22.562138");
        }));
        return hub;
    }

    // Fixes of the sample lap, one per call, and the run screen's timers stepped once.
    void runSecond(ViewController *run)
    {
        const platform::GpxTrack::Point &point = m_track[size_t(m_next++)];
        services->positions()->deliver(point.coordinate.latitude(), point.coordinate.longitude(),
                                       point.horizontalAccuracy);
        if (run->model()->isTimerRunning(RunEvent::Timer::Countdown))
            run->model()->countdownStep();
        if (run->model()->isTimerRunning(RunEvent::Timer::Tick))
            run->model()->tick();
    }
    bool trackLeft() const { return m_next < qsizetype(m_track.size()); }

    // Waits on the run screen for a good fix, then taps start.
    void startRun(ViewController *run)
    {
        while (!run->model()->snapshot().gpsReady && trackLeft())
            runSecond(run);
        tap(run->findChild<QWidget *>("buttonPlay"));
    }

private:
    const std::vector<platform::GpxTrack::Point> m_track =
        platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points();
    qsizetype m_next = 0;
};

QString rowLabel(QWidget *screen, const char *row)
{
    QWidget *cell = screen->findChild<QWidget *>(row);
    auto *label = cell ? cell->findChild<QLabel *>("label") : nullptr;
    return label ? label->text() : QStringLiteral("<no row %1>").arg(row);
}

// From the menu's "一起跑" to the hub and the together run on the field by the sample lap: its rows and QR
// code, then a run in the together mode, reported under the together run's id.
TEST_F(GamesWalk, ATogetherRunOnTheFieldByTheLap)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    auto *togetherRun = menu->findChild<QAbstractButton *>("togetherRun");
    EXPECT_TRUE(isSeen(togetherRun));
    EXPECT_EQ(togetherRun->text(), "一起跑");
    TogetherRunViewController *hub = openHub(menu);
    ASSERT_NE(hub, nullptr);
    auto *rows = hub->findChild<platform::RowList *>("tableView");
    ASSERT_EQ(rows->count(), 5);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(isSeen(rows->row(row))) << row;
    shot("walk-games-hub");

    // The field nearest the hub's point is the one by the lap; the run made on it shows with its code.
    server.clearReceived();
    tap(rows->row(2));
    auto *together = waitForTop<JoinRunViewController>();
    ASSERT_NE(together, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !together->model().qrLink().isEmpty(); }));
    EXPECT_TRUE(server.receivedTargets().contains("/api/t0k3n-local/KX_Points/Get?FieldId=4"));
    const QStringList created = server.receivedTargets().filter("/KX_YuePao/AddYuePao");
    ASSERT_EQ(created, QStringList{"/api/t0k3n-local/KX_YuePao/AddYuePao?Types=2&FieldId=4&startPointNo=A0"});
    EXPECT_FALSE(rowLabel(together, "ConfigTableViewCell1").isEmpty()) << "the time it was made";
    EXPECT_EQ(rowLabel(together, "ConfigTableViewCell2"), "1人");
    EXPECT_EQ(rowLabel(together, "ConfigTableViewCell3"), "寻宝跑");
    EXPECT_EQ(rowLabel(together, "ConfigTableViewCell4"), "科技园环线");
    EXPECT_TRUE(isSeen(together->findChild<QWidget *>("qrImageView")));
    EXPECT_TRUE(together->model().qrLink().endsWith("/Home/show?Type=YuePao&Value=6001"))
        << together->model().qrLink().toStdString();
    shot("walk-games-together-run");

    // Start: the run screen runs the together run on the field's points, with no run of the server.
    tap(together->findChild<QWidget *>("starteBtn"));
    auto *run = waitForTop<ViewController>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start().mode, GameMode::Together);
    EXPECT_EQ(run->start().togetherRunId, "6001");
    EXPECT_EQ(run->start().fieldPoints.size(), 5);
    EXPECT_EQ(run->start().levelLength, 0);
    startRun(run);
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    EXPECT_TRUE(server.receivedTargets().filter("/KX_Runs/StartRun").isEmpty());
    for (int second = 0; second < 70 && trackLeft(); ++second)
        runSecond(run);
    EXPECT_GT(run->model()->snapshot().distances, 100);
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("lifeProgress"))) << "a together run has items and life";
    shot("walk-games-together-run-running");

    // Finished from the option panel, the run is reported as the together run's.
    tap(run->findChild<QWidget *>("buttonOption"));
    QWidget *options = run->findChild<QWidget *>("gameOptionLayout");
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(options).isEmpty(); }));
    tap(run->findChild<QWidget *>("gamOver"));
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert::visibleAlerts().first()->tapButton(1);
    auto *result = waitForTop<FinishGameViewController>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !result->model()->bestScoresText().isEmpty(); }));
    const QList<TestServerState::RunReport> reports = routes.runReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().action, "EndRunForYuePao");
    EXPECT_EQ(reports.first().runId, "6001");
    shot("walk-games-together-run-result");

    // Back from the run, the together run is the same one: no second run is made on the server.
    EXPECT_EQ(server.receivedTargets().filter("/KX_YuePao/AddYuePao").size(), 1);
}

} // namespace
