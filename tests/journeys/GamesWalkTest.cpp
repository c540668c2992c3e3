#include "PlayerWalk.h"
#include "games/CreateGameModel.h"
#include "games/CreateGameViewController.h"
#include "games/CreateRouteModel.h"
#include "games/CreateRouteViewController.h"
#include "games/GameDetailViewController.h"
#include "games/GameInfoModel.h"
#include "games/GameInfoViewController.h"
#include "games/GameRankingModel.h"
#include "games/GameRankingViewController.h"
#include "games/JoinRunModel.h"
#include "games/JoinRunViewController.h"
#include "games/LevelViewController.h"
#include "games/SetRouteViewController.h"
#include "games/SettingStatusViewController.h"
#include "games/TogetherRunViewController.h"
#include "games/TreasureHuntGameModel.h"
#include "games/TreasureHuntGameViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/PagingView.h"
#include "platform/ui/RowList.h"
#include "run/FinishGameModel.h"
#include "run/FinishGameViewController.h"
#include "run/ViewController.h"
#include "run/ViewControllerModel.h"
#include "session/LoginViewController.h"
#include "util/CustomAlertView.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The way from the main menu to the games and together runs, played against the local server's world.
class GamesWalk : public PlayerWalk
{
protected:
    // Fixes of the sample lap, one per call, and the run screen's timers stepped once.
    void runSecond(ViewController *run)
    {
        const platform::GpxTrack::Point &point = m_track[size_t(m_next++)];
        services->positions()->deliver(point.coordinate.latitude, point.coordinate.longitude,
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
        auto *map = editor->findChild<platform::MapView *>("mapView");
        EXPECT_TRUE(
            (*services)->offlineMaps().library().package(440300)->bounds().contains(map->centerCoordinate()))
            << "before any fix the map shows the game's city";
        services->positions()->deliver(start.coordinate.latitude, start.coordinate.longitude, 5);
        ASSERT_TRUE(waitUntil([&] {
            return platform::MapGeometry::metresBetweenCoordinates(
                       map->centerCoordinate(), {start.coordinate.latitude, start.coordinate.longitude}) < 1;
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

// The text field of the game form's row.
QLineEdit *formField(QWidget *form, int row)
{
    QWidget *cell = form->findChild<QWidget *>(QStringLiteral("createGamecell%1").arg(row));
    return cell ? cell->findChild<QLineEdit *>("textfield") : nullptr;
}

QString buttonText(QWidget *screen, const char *button)
{
    auto *found = screen->findChild<QAbstractButton *>(button);
    return found ? found->text() : QStringLiteral("<no button %1>").arg(button);
}

// Every text a player can read in the window: the labels and buttons shown.
QStringList textsShown(QWidget *window)
{
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            texts.append(button->text());
    }
    return texts;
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

    // A wrong password is refused in the screen's words, whatever code the server gives; the right one joins.
    server.replyOnce("GET", "/api/*/KX_Games/JoinGame",
                     FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "WrongCheckCode"}}));
    server.clearReceived();
    tap(password);
    QTest::keyClicks(password, "1111");
    tap(info->findChild<QWidget *>("joinGameBtn"));
    ASSERT_TRUE(
        waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty() && !info->model().isLoading(); }));
    platform::Alert *refusal = platform::Alert::visibleAlerts().first();
    EXPECT_TRUE(showsText(refusal, "alertTitle", "警告"));
    EXPECT_TRUE(showsText(refusal, "alertMessage", "密码不正确"));
    EXPECT_EQ(refusal->buttonTitles(), QStringList({"取消", "确定"}));
    EXPECT_FALSE(textsShown(window()).join("\n").contains("WrongCheckCode"));
    EXPECT_EQ(server.receivedTargets().filter("/KX_Games/JoinGame"),
              QStringList{"/api/t0k3n-local/KX_Games/JoinGame?GameId=3002&CheckCode=1111"});
    EXPECT_FALSE(info->model().isJoined());
    shot("walk-games-join-refused");
    refusal->tapButton(1);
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
    EXPECT_EQ(run->start().gameId, 3002);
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
    // The finish says when the run ended, in the form of its start.
    for (const FakeServer::Request &finish : server.receivedRequests()) {
        if (!finish.target.contains("/KX_Games/FinishGame?"))
            continue;
        const QString form = "yyyy-MM-dd HH:mm:ss";
        const QDateTime started = QDateTime::fromString(finish.queryValue("StartTime"), form);
        const QDateTime ended = QDateTime::fromString(finish.queryValue("EndTime"), form);
        ASSERT_TRUE(started.isValid() && ended.isValid()) << finish.target.toStdString();
        EXPECT_GE(ended, started);
    }
    ASSERT_EQ(routes.runReports().size(), 1);
    EXPECT_EQ(routes.runReports().first().action, "EndRun");
    shot("walk-games-race-result");
}

// A game made from scratch: its level, its form, its detail with the join code, its route laid in the editor
// the route step opens, then found in the created list, edited, its route shown again from the server, and
// started; the ranking of one of the player's games under way.
TEST_F(GamesWalk, CreateAGameLayItsRouteEditAndStartIt)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    TogetherRunViewController *hub = openHub(menu);
    ASSERT_NE(hub, nullptr);
    tap(hub->findChild<platform::RowList *>("tableView")->row(3));
    auto *games = waitForTop<TreasureHuntGameViewController>();
    ASSERT_NE(games, nullptr);

    // The levels: bronze, for thirty runners.
    tap(games->findChild<QWidget *>("addGameBtn"));
    auto *levels = waitForTop<LevelViewController>();
    ASSERT_NE(levels, nullptr);
    QWidget *bronze = levels->findChild<QWidget *>("levelCell1");
    ASSERT_TRUE(isSeen(bronze));
    EXPECT_EQ(labelIn(bronze, "rankingLabel"), "第1名奖60钻,第2名奖30钻,第3名奖15钻,完成比赛奖5钻");
    EXPECT_EQ(labelIn(bronze, "diamondsLabel"), "300");
    shot("walk-games-levels");
    tap(bronze->findChild<QWidget *>("createButton"));

    // The form, filled as a player would; the date box opens a week ahead.
    auto *form = waitForTop<CreateGameViewController>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formField(form, 4)->text(), "铜  赛");
    const QString name = QStringLiteral("后海夜跑&寻宝#1");
    type(formField(form, 0), name);
    type(formField(form, 1), "精英组");
    tap(form->findChild<QWidget *>("createGamecell2")->findChild<QWidget *>("textButton"));
    auto *dateBox = window()->findChild<CustomAlertView *>();
    ASSERT_NE(dateBox, nullptr);
    EXPECT_EQ(dateBox->titleLabel()->text(), "请选择比赛时间");
    tap(dateBox->findChild<QWidget *>("confirmButton"));
    const QString day = QDateTime::currentDateTime().addSecs(604800).toString("yyyy-MM-dd");
    EXPECT_TRUE(form->model().value(CreateGameModel::Row::Date).startsWith(day + " "));
    tap(formField(form, 3));
    QTest::keyClicks(formField(form, 3), "0012");
    tap(form->findChild<QWidget *>("createGamecell5")->findChild<QWidget *>("noButton"));
    type(formField(form, 6), "后海跑团");
    type(formField(form, 8), "深圳市南山区后海滨海步道");
    type(formField(form, 9), "沿海边跑过五个点标");
    shot("walk-games-form");

    // Created: once, with the name whole, the password's zeros and the level's count.
    server.clearReceived();
    tap(form->findChild<QWidget *>("nextBtn"));
    auto *detail = waitForTop<GameDetailViewController>();
    ASSERT_NE(detail, nullptr);
    const QStringList added = server.receivedTargets().filter("/KX_Games/AddGame?");
    ASSERT_EQ(added.size(), 1);
    const FakeServer::Request addGame = server.receivedRequests().first();
    EXPECT_EQ(addGame.queryValue("GameName"), name);
    EXPECT_EQ(addGame.queryValue("CheckCode"), "0012");
    EXPECT_EQ(addGame.queryValue("IsLimited"), "1");
    EXPECT_EQ(addGame.queryValue("PCount"), "30");
    const qint64 gameId = detail->model().wizard()->gameInfo().GameId();
    ASSERT_GT(gameId, 0);
    const QString id = QString::number(gameId);
    EXPECT_EQ(labelIn(detail->findChild<QWidget *>("summaryRow0"), "valueLabel"), name);
    EXPECT_EQ(labelIn(detail->findChild<QWidget *>("summaryRow4"), "valueLabel"), "0012");
    shot("walk-games-detail");
    QWidget *qrButton = detail->findChild<QWidget *>("summaryRow2")->findChild<QWidget *>("QRCodeImageView");
    tap(qrButton);
    auto *overlay = detail->findChild<QWidget *>("qrOverlay");
    ASSERT_TRUE(isSeen(overlay));
    shot("walk-games-detail-qr");
    tap(overlay);
    ASSERT_TRUE(waitUntil([&] { return !detail->findChild<QWidget *>("qrOverlay"); }));

    // The route step opens the editor for the new game; the route is laid and uploaded.
    tap(detail->findChild<QWidget *>("nextButton"));
    auto *editor = waitForTop<CreateRouteViewController>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->model().gameId(), gameId);
    layAndUploadFivePlaces(editor, id);
    const QList<platform::Coordinate> laid = editor->model().route().places();
    tap(editor->findChild<QWidget *>("backButton"));
    auto *routeStep = waitForTop<SetRouteViewController>();
    ASSERT_NE(routeStep, nullptr);
    EXPECT_TRUE(isSeen(routeStep->findChild<QWidget *>("previousButton")))
        << "a game begun here goes back step by step";
    shot("walk-games-route-step");

    // The status step, then back to the games: the new game is among the player's.
    tap(routeStep->findChild<QWidget *>("nextButton"));
    auto *status = waitForTop<SettingStatusViewController>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(buttonText(status, "nextStepButton"), "设置开始");
    EXPECT_TRUE(showsText(status, "settingStatusCell0", name));
    tap(status->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<TreasureHuntGameViewController>(), games);
    tap(games->findChild<QWidget *>("createdTabButton"));
    platform::RowList *created = gamesList(games, 1);
    ASSERT_TRUE(waitUntil([&] { return created->count() == 4 && isSeen(created->row(0)); }));
    EXPECT_EQ(labelIn(created->row(3), "gameNameLabel"), "比赛名称:" + name);
    shot("walk-games-created-list");

    // Opened from the list while it is being set up, the game is edited.
    ASSERT_TRUE(waitUntil([&] { return isSeen(created->row(3)); }));
    tap(created->row(3));
    auto *edit = waitForTop<CreateGameViewController>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(formField(edit, 0)->text(), name);
    formField(edit, 9)->clear();
    type(formField(edit, 9), "沿海边跑过五个点标，终点有补给");
    server.clearReceived();
    tap(edit->findChild<QWidget *>("nextBtn"));
    ASSERT_TRUE(waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    const QStringList edited = server.receivedTargets().filter("/KX_Games/EditGame?");
    ASSERT_EQ(edited.size(), 1);
    EXPECT_TRUE(edited.first().startsWith("/api/t0k3n-local/KX_Games/EditGame?GameId=" + id + "&"));
    EXPECT_EQ(server.receivedRequests().first().queryValue("CheckCode"), "0012");
    EXPECT_EQ(server.receivedRequests().first().queryValue("PCount"), "30");
    platform::Alert::visibleAlerts().first()->tapButton(1);
    auto *editedDetail = waitForTop<GameDetailViewController>();
    ASSERT_NE(editedDetail, nullptr);
    EXPECT_EQ(labelIn(editedDetail->findChild<QWidget *>("summaryRow10"), "valueLabel"),
              "沿海边跑过五个点标，终点有补给");
    EXPECT_TRUE(isSeen(editedDetail->findChild<QWidget *>("backButton"))) << "opened from the list";

    // Its route step shows the route the server holds.
    tap(editedDetail->findChild<QWidget *>("stepsView")->findChild<QWidget *>("step3Button"));
    auto *again = waitForTop<CreateRouteViewController>();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(waitUntil([&] { return again->model().mode() == RouteDrawing::Mode::Display; }));
    EXPECT_EQ(again->model().route().places(), laid);
    ASSERT_EQ(again->model().drawing().markers.size(), 5);
    EXPECT_EQ(again->model().drawing().markers.last().title, "第5个点");
    // Every flag in view, and the player's fix some 780 m away does not take the map from them.
    auto *againMap = again->findChild<platform::MapView *>("mapView");
    const platform::Coordinate away{laid.first().latitude - 0.007, laid.first().longitude};
    services->positions()->deliver(away.latitude, away.longitude, 5);
    ASSERT_TRUE(waitUntil([&] { return againMap->userLocation() == away; }));
    for (const platform::Coordinate &place : laid) {
        const QPoint at = againMap->mapTo(window(), againMap->pointForCoordinate(place)).toPoint();
        EXPECT_TRUE(window()->rect().contains(at)) << at.x() << "," << at.y();
        EXPECT_EQ(window()->childAt(at), againMap) << "a flag under a button at " << at.x() << "," << at.y();
    }
    shot("walk-route-reopened");
    // "完成路线" leads back to the route step.
    tap(again->findChild<QWidget *>("sureCreateButton"));
    routeStep = waitForTop<SetRouteViewController>();
    ASSERT_NE(routeStep, nullptr);

    // Started by a double tap, answered once: the start goes at once, and neither the tap while it runs nor
    // one after it does more.
    tap(routeStep->findChild<QWidget *>("nextButton"));
    status = waitForTop<SettingStatusViewController>();
    ASSERT_NE(status, nullptr);
    server.clearReceived();
    QWidget *statusButton = status->findChild<QWidget *>("nextStepButton");
    tap(statusButton);
    tap(statusButton);
    ASSERT_TRUE(waitUntil([&] { return buttonText(status, "nextStepButton") == "设置结束"; }));
    tap(statusButton);
    EXPECT_FALSE(server.waitForRequests(2, 300));
    EXPECT_EQ(server.receivedTargets(),
              QStringList{"/api/t0k3n-local/KX_Games/SetGameStation?GameId=" + id + "&Station=2"});
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    EXPECT_EQ(buttonText(status, "nextStepButton"), "设置结束");
    shot("walk-games-started");

    // Nobody has joined yet: no ranking.
    tap(status->findChild<QWidget *>("previousButton"));
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->message(), "无法获得比赛详情");
    platform::Alert::visibleAlerts().first()->tapButton(0);

    // Back in the list, the started game opens its status; so does the player's game under way, whose ranking
    // shows its runners.
    tap(status->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<TreasureHuntGameViewController>(), games);
    ASSERT_TRUE(waitUntil([&] { return created->count() == 4 && isSeen(created->row(2)); }));
    EXPECT_EQ(labelIn(created->row(2), "gameNameLabel"), "比赛名称:后海晨跑挑战");
    tap(created->row(2));
    status = waitForTop<SettingStatusViewController>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(buttonText(status, "nextStepButton"), "设置中") << "a game under way";
    tap(status->findChild<QWidget *>("previousButton"));
    auto *ranking = waitForTop<GameRankingViewController>();
    ASSERT_NE(ranking, nullptr);
    auto *rankingRows = ranking->findChild<platform::RowList *>("tableView");
    ASSERT_TRUE(waitUntil([&] { return rankingRows->count() == 2; }));
    EXPECT_TRUE(isSeen(rankingRows->row(0)));
    shot("walk-games-own-ranking");
}

} // namespace
