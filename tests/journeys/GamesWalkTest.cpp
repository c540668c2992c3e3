#include "PlayerWalk.h"
#include "games/CreateRouteModel.h"
#include "games/CreateRouteViewController.h"
#include "games/GameInfoModel.h"
#include "games/GameInfoViewController.h"
#include "games/GameRankingModel.h"
#include "games/GameRankingViewController.h"
#include "games/JoinRunModel.h"
#include "games/JoinRunViewController.h"
#include "games/TogetherRunViewController.h"
#include "games/TreasureHuntGameModel.h"
#include "games/TreasureHuntGameViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "model/RouteEditorSetup.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/PagingView.h"
#include "platform/ui/RowList.h"
#include "run/FinishGameModel.h"
#include "run/FinishGameViewController.h"
#include "run/RunScreenModel.h"
#include "run/ViewController.h"
#include "session/LoginViewController.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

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
        if (menu) {
            EXPECT_TRUE(waitUntil([&] { return menu->model()->userStatic() != nullptr; }));
        }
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

    // In the route editor of a game without a route: five places 180 m apart tapped on the map near the start
    // of the sample lap, then uploaded place by place under the game's id.
    void layAndUploadFivePlaces(CreateRouteViewController *editor, const QString &gameId)
    {
        ASSERT_TRUE(waitUntil([&] { return !editor->model().isLoading(); }));
        EXPECT_EQ(editor->model().mode(), RouteDrawing::Mode::Editing) << "the game has no route yet";
        const platform::GpxTrack::Point start =
            platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points().front();
        services->positions()->deliver(start.coordinate.latitude(), start.coordinate.longitude(), 5);
        auto *map = editor->findChild<platform::MapView *>("mapView");
        ASSERT_TRUE(waitUntil([&] {
            return platform::MapGeometry::metresBetweenCoordinates(
                       map->centerCoordinate(), {start.coordinate.latitude(), start.coordinate.longitude()}) <
                   1;
        })) << "the first fix centres the map";
        tap(editor->findChild<QWidget *>("zoomOutButton"));

        // Five places, 180 m apart, tapped on the map along three sides of a square.
        const double metresPerPixel =
            platform::MapGeometry::metresBetweenCoordinates(map->coordinateForPoint({100, 300}),
                                                            map->coordinateForPoint({200, 300})) /
            100;
        const double side = 180 / metresPerPixel;
        const QList<QPointF> taps = {
            {60, 150}, {60 + side, 150}, {60 + side, 150 + side}, {60, 150 + side}, {60, 150 + 2 * side}};
        ASSERT_TRUE(isSeen(map));
        for (const QPointF &point : taps) {
            const int before = editor->model().route().count();
            QTest::mouseClick(map, Qt::LeftButton, {}, point.toPoint());
            ASSERT_TRUE(waitUntil([&] { return editor->model().route().count() == before + 1; }))
                << point.x() << "," << point.y();
        }
        EXPECT_TRUE(showsText(editor, "totalDistance", editor->model().lengthText()));
        EXPECT_NEAR(editor->model().route().length(), 720, 4);
        ASSERT_EQ(editor->model().drawing().markers.size(), 5);
        EXPECT_TRUE(editor->model().drawing().markers.last().draggable);
        shot("walk-route-editing");

        // Upload: place by place, then the route as the server holds it.
        server.clearReceived();
        tap(editor->findChild<QWidget *>("sureCreateButton"));
        ASSERT_TRUE(waitUntil([&] {
            return editor->model().progressText() == "上传成功" &&
                   editor->model().mode() == RouteDrawing::Mode::Display && !editor->model().isLoading();
        }));
        const QStringList added = server.receivedTargets().filter("/KX_Games/AddGamePoints?");
        ASSERT_EQ(added.size(), 5);
        for (int place = 0; place < 5; ++place)
            EXPECT_TRUE(added[place].startsWith(
                QStringLiteral("/api/t0k3n-local/KX_Games/AddGamePoints?GameId=%1&OrderId=%2&Lat=22.")
                    .arg(gameId)
                    .arg(place)))
                << added[place].toStdString();
        EXPECT_TRUE(showsText(editor, "pointsUploaded", "上传成功"));
        EXPECT_TRUE(isSeen(editor->findChild<QWidget *>("editButton")));
    }

private:
    const std::vector<platform::GpxTrack::Point> m_track =
        platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points();
    qsizetype m_next = 0;
};

// The list of a page of the games screen.
platform::RowList *gamesList(QWidget *games, int page)
{
    QWidget *cell = games->findChild<QWidget *>(QStringLiteral("collectionViewCell%1").arg(page));
    return cell ? cell->findChild<platform::RowList *>("tableview") : nullptr;
}

QString labelIn(QWidget *row, const char *name)
{
    auto *label = row ? row->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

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

// From the menu's "一起跑" to the games: the joined and created ones, a search, a game with a password joined
// after a wrong try, its ranking, and its race over the local server's points, run to the last point and
// reported as the game's.
TEST_F(GamesWalk, FindJoinAndRankAGameThenRunItsRace)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    TogetherRunViewController *hub = openHub(menu);
    ASSERT_NE(hub, nullptr);
    tap(hub->findChild<platform::RowList *>("tableView")->row(3));
    auto *games = waitForTop<TreasureHuntGameViewController>();
    ASSERT_NE(games, nullptr);

    // The games the player has joined, then those the player has made.
    platform::RowList *joined = gamesList(games, 0);
    ASSERT_TRUE(waitUntil([&] { return joined->count() == 3; }));
    EXPECT_TRUE(isSeen(joined->row(0)));
    EXPECT_EQ(labelIn(joined->row(0), "gameNameLabel"), "比赛名称:深圳湾公园寻宝赛");
    EXPECT_EQ(labelIn(joined->row(0), "personsLabel"), "可参赛:50人");
    EXPECT_EQ(labelIn(joined->row(0), "addressLabel"), "地址:深圳市南山区深圳湾公园日出剧场");
    shot("walk-games-joined");
    tap(games->findChild<QWidget *>("createdTabButton"));
    platform::RowList *created = gamesList(games, 1);
    ASSERT_TRUE(waitUntil([&] { return created->count() == 3 && isSeen(created->row(0)); }));
    EXPECT_EQ(labelIn(created->row(0), "gameNameLabel"), "比赛名称:科技园午间快跑");

    // A search by part of a name.
    tap(games->findChild<QWidget *>("searchTabButton"));
    auto *searchBar = games->findChild<QLineEdit *>("searchBar");
    QWidget *searchButton = games->findChild<QWidget *>("searchButton");
    auto *pager = games->findChild<platform::PagingView *>("collectionView");
    ASSERT_TRUE(waitUntil([&] { return pager->contentOffset() == QPoint(2 * pager->width(), 0); }))
        << "the page slides in";
    tap(searchBar);
    // Chinese comes through the input method, as a whole word.
    QInputMethodEvent typed;
    typed.setCommitString("莲花山");
    QCoreApplication::sendEvent(searchBar, &typed);
    server.clearReceived();
    tap(searchButton);
    platform::RowList *found = gamesList(games, 2);
    ASSERT_TRUE(waitUntil([&] { return found->count() == 1; }));
    EXPECT_EQ(server.receivedTargets().filter("/KX_Games/SearchGames"),
              QStringList{"/api/t0k3n-local/KX_Games/SearchGames?GameName=%E8%8E%B2%E8%8A%B1%E5%B1%B1"
                          "&Country=%E4%B8%AD%E5%9B%BD&Province=%E5%B9%BF%E4%B8%9C%E7%9C%81"
                          "&City=%E6%B7%B1%E5%9C%B3%E5%B8%82&PageNum=1"});
    EXPECT_EQ(labelIn(found->row(0), "gameNameLabel"), "比赛名称:莲花山夜跑挑战");
    shot("walk-games-search");

    // The game's information, with its password box.
    tap(found->row(0));
    auto *info = waitForTop<GameInfoViewController>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(showsText(info, "gameNameLabel", "莲花山夜跑挑战"));
    EXPECT_TRUE(showsText(info, "createrLabel", "莲花山夜跑群"));
    auto *password = info->findChild<QLineEdit *>("passwordField");
    ASSERT_TRUE(isSeen(password));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    shot("walk-games-info");

    // A wrong password is refused as such; the right one joins.
    tap(password);
    QTest::keyClicks(password, "1111");
    tap(info->findChild<QWidget *>("joinGameBtn"));
    ASSERT_TRUE(waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->title(), "警告");
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->message(), "密码不正确");
    EXPECT_FALSE(info->model().isJoined());
    platform::Alert::visibleAlerts().first()->tapButton(1);
    password->clear();
    QTest::keyClicks(password, "2468");
    tap(info->findChild<QWidget *>("joinGameBtn"));
    ASSERT_TRUE(
        waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty() && !info->model().isLoading(); }));
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->message(), "加入成功");
    EXPECT_TRUE(info->model().isJoined());
    EXPECT_EQ(server.receivedTargets().filter("/KX_Games/JoinGame").last(),
              "/api/t0k3n-local/KX_Games/JoinGame?GameId=3002&CheckCode=2468");
    shot("walk-games-joined-alert");
    platform::Alert::visibleAlerts().first()->tapButton(1);

    // The ranking: the organiser's runner and now the player, neither finished.
    tap(info->findChild<QWidget *>("gameDetailBtn"));
    auto *ranking = waitForTop<GameRankingViewController>();
    ASSERT_NE(ranking, nullptr);
    auto *rankingRows = ranking->findChild<platform::RowList *>("tableView");
    ASSERT_TRUE(waitUntil([&] { return rankingRows->count() == 2; }));
    EXPECT_TRUE(isSeen(rankingRows->row(1)));
    EXPECT_EQ(labelIn(rankingRows->row(0), "Label2"), "王磊");
    EXPECT_EQ(labelIn(rankingRows->row(1), "Label2"), "林晓峰");
    EXPECT_EQ(labelIn(rankingRows->row(1), "Label3"), "0分");
    EXPECT_EQ(labelIn(rankingRows->row(1), "Label6"), "未完成");
    shot("walk-games-ranking");
    tap(ranking->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<GameInfoViewController>(), info);

    // Joined, the button starts the game's race.
    server.clearReceived();
    tap(info->findChild<QWidget *>("joinGameBtn"));
    auto *run = waitForTop<ViewController>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start().mode, GameMode::Race);
    EXPECT_EQ(run->start().gameId, "3002");
    EXPECT_TRUE(showsText(run, "leftPointsOrMyRanking", "第?名"));
    startRun(run);
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Tick); }))
        << "the route begins with the start reply";
    const QStringList starts = server.receivedTargets().filter("/KX_Runs/StartRun?");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_TRUE(starts.first().contains("&FUserId=0&Level_Length=0&")) << starts.first().toStdString();

    // Point by point: each reached is reported with the game's id and answered with the runner's place.
    const QString firstNumber = run->model()->snapshot().nextNumberText;
    while (topScreen() == run && trackLeft()) {
        runSecond(run);
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->tapButton(0);
        if (run->model()->snapshot().nextNumberText != firstNumber &&
            run->model()->snapshot().leftPointsText == "第?名") {
            ASSERT_TRUE(waitUntil([&] { return run->model()->snapshot().leftPointsText == "第1名"; }));
            EXPECT_TRUE(showsText(run, "leftPointsOrMyRanking", "第1名"));
            shot("walk-games-race");
        }
    }
    const QStringList progress = server.receivedTargets().filter("/KX_Runs/KX_Games/UpdateLastPoint?");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.first().startsWith("/api/t0k3n-local/KX_Runs/KX_Games/UpdateLastPoint?IIDD=3002&"))
        << progress.first().toStdString();

    // The last point wins the race; the result reports the run and the game's finish.
    auto *result = waitForTop<FinishGameViewController>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->model()->winGame());
    ASSERT_TRUE(
        waitUntil([&] { return !server.receivedTargets().filter("/KX_Games/FinishGame?").isEmpty(); }));
    EXPECT_TRUE(server.receivedTargets()
                    .filter("/KX_Games/FinishGame?")
                    .first()
                    .startsWith("/api/t0k3n-local/KX_Games/FinishGame?IIDD=3002&"));
    ASSERT_EQ(routes.runReports().size(), 1);
    EXPECT_EQ(routes.runReports().first().action, "EndRun");
    shot("walk-games-race-result");
}

// The route of a game the player made, laid on the map place by place, uploaded, and shown again from the
// server when the editor opens anew. The game's route step opens the editor with the game's id.
TEST_F(GamesWalk, LayAndUploadTheRouteOfAGameThePlayerMade)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    const RouteEditorSetup ownGame{.gameId = "3008"};
    ASSERT_NE(menu->pushScreen(ownGame), nullptr);
    auto *editor = waitForTop<CreateRouteViewController>();
    ASSERT_NE(editor, nullptr);
    layAndUploadFivePlaces(editor, "3008");
    const platform::GpxTrack::Point start =
        platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points().front();
    const QList<platform::Coordinate> laid = editor->model().route().places();
    shot("walk-route-uploaded");

    // Opened anew, the editor shows the route the server holds.
    tap(editor->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    ASSERT_NE(menu->pushScreen(ownGame), nullptr);
    auto *again = waitForTop<CreateRouteViewController>();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(waitUntil([&] { return again->model().mode() == RouteDrawing::Mode::Display; }));
    const QList<RouteDrawing::Marker> markers = again->model().drawing().markers;
    ASSERT_EQ(markers.size(), 5);
    for (int place = 0; place < 5; ++place)
        EXPECT_EQ(markers[place].title, QStringLiteral("第%1个点").arg(place + 1));
    EXPECT_EQ(again->model().route().places(), laid);
    // The next fix centres the map where the player stands, beside the route; a step out shows all of it.
    services->positions()->deliver(start.coordinate.latitude(), start.coordinate.longitude(), 5);
    auto *againMap = again->findChild<platform::MapView *>("mapView");
    ASSERT_TRUE(waitUntil([&] {
        return platform::MapGeometry::metresBetweenCoordinates(
                   againMap->centerCoordinate(),
                   {start.coordinate.latitude(), start.coordinate.longitude()}) < 1;
    }));
    tap(again->findChild<QWidget *>("zoomOutButton"));
    for (const RouteDrawing::Marker &marker : markers) {
        EXPECT_TRUE(waitUntil([&] {
            return againMap->rect().contains(againMap->pointForCoordinate(marker.coordinate).toPoint());
        })) << marker.index;
    }
    shot("walk-route-reopened");
}

} // namespace
