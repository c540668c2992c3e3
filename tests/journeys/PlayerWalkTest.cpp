#include "PlayerWalk.h"

#include "home/HomeModel.h"
#include "home/HomeTableViewCell.h"
#include "home/HomeViewController.h"
#include "platform/http/ImageLoader.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMapService.h"
#include "platform/media/PhotoPicker.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "run/ChooseMeterViewController.h"
#include "run/CombinePowerViewController.h"
#include "run/FinishGameModel.h"
#include "run/FinishGameViewController.h"
#include "run/MeterButton.h"
#include "run/RunMapMarkers.h"
#include "run/RunTexts.h"
#include "run/ViewController.h"
#include "run/ViewControllerModel.h"
#include "session/LoginViewController.h"
#include "session/TokenManage.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace {

std::vector<platform::GpxTrack::Point> sampleTrack()
{
    return platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points();
}

QStringList loginTargets(const FakeServer &server)
{
    return server.receivedTargets().filter("/KX_Users/Login");
}

class NewPlayerWalk : public PlayerWalk
{
protected:
    // The menu as the fixture player 林晓峰 sees it once the server has answered: wallet (with these
    // coins), head, name, character, friends ranking with their heads, and the start button.
    void expectMenu(HomeViewController *menu, const QString &coins = QStringLiteral("12800"))
    {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->model()->userStatic() && !menu->cells().isEmpty(); }));
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("walletBar")));
        EXPECT_TRUE(showsText(menu, "goldLabel", coins));
        EXPECT_TRUE(showsText(menu, "diamondLabel", "520"));
        EXPECT_TRUE(showsText(menu, "powerLabel", "12"));
        EXPECT_TRUE(showsText(menu, "nickNameLabel", "林晓峰"));
        EXPECT_TRUE(showsText(menu, "rankingTitle", "好友排行"));

        // The heads come from the server, not the placeholder.
        const QString ownHead = server.baseUrl() + "/heads/10001.png";
        ASSERT_TRUE(waitUntil([&] { return !platform::ImageLoader::cachedImage(ownHead).isNull(); }));
        auto *head = menu->findChild<QAbstractButton *>("userInfoBtn");
        EXPECT_TRUE(isSeen(head));
        EXPECT_EQ(head->icon().pixmap(48).toImage().pixel(24, 24),
                  platform::ImageLoader::cachedImage(ownHead).scaled(48, 48).toImage().pixel(24, 24));

        auto *character = menu->findChild<platform::ImageView *>("personImageView");
        EXPECT_TRUE(isSeen(character));
        EXPECT_FALSE(character->pixmap().isNull());
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("selectPersonButton")));

        HomeTableViewCell *first = menu->cells().first();
        EXPECT_TRUE(isSeen(first));
        EXPECT_TRUE(isSeen(first->nameLabel()));
        EXPECT_FALSE(first->nameLabel()->text().isEmpty());
        const QString firstHead = menu->model()->userFriendsArr().first()->HeadImgUrl();
        EXPECT_TRUE(firstHead.startsWith(server.baseUrl())) << firstHead.toStdString();
        EXPECT_TRUE(waitUntil([&] {
            const QPixmap downloaded = platform::ImageLoader::cachedImage(firstHead);
            return !downloaded.isNull() &&
                   first->headPhotoImageview()->pixmap().cacheKey() == downloaded.cacheKey();
        }));
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("startButton")));
    }
};

// From a fresh start, as a new player on this machine: WeChat login, the menu, the way to the start of a run,
// a minute of running and its result, the set-up again and back, then the next start by device code.
TEST_F(NewPlayerWalk, FromLoginThroughTheRunSetUpAndBack)
{
    startApp();

    // Login
    auto *login = qobject_cast<LoginViewController *>(topScreen());
    ASSERT_NE(login, nullptr);
    auto *loginButton = login->findChild<QAbstractButton *>("loginButon");
    ASSERT_TRUE(isSeen(loginButton));
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(loginButton).isEmpty(); }))
        << "the button slides in";
    // Nothing but the offline maps' catalogue, fetched at launch, is asked of the server before the login.
    QStringList beforeLogin = server.receivedTargets();
    beforeLogin.removeAll("/maps/catalogue");
    EXPECT_TRUE(beforeLogin.isEmpty());
    shot("walk-01-login");
    tap(loginButton);

    // Main menu, the root of a window already shown
    auto *menu = waitForTop<HomeViewController>();
    ASSERT_NE(menu, nullptr) << "the WeChat login leads to the main menu";
    EXPECT_EQ(window()->rootScreen(), menu);
    const QStringList sent = loginTargets(server);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith("/api/(null)/KX_Users/Login?wxCode=")) << sent.first().toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return server.receivedTargets().contains("/api/t0k3n-local/KX_Users/GetLoginInfoByUserId"); }));
    expectMenu(menu);
    shot("walk-02-menu");

    // The session is kept where it belongs: credentials in the keychain, never in the settings file.
    platform::KeychainStore &keychain = services->get().keychain();
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "Token"), "t0k3n-local");
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "IMEICode"), "imei-local-0001");
    EXPECT_FALSE(keychain.read(TokenManage::keychainService, "code")) << "the WeChat code was used up";
    QFile settings(services->get().settings().filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settings.readAll();
    EXPECT_TRUE(settingsText.contains("UserId=10001"));
    for (const char *secret : {"Token", "IMEICode", "t0k3n-local", "imei-local-0001"})
        EXPECT_FALSE(settingsText.contains(secret)) << secret;

    // Distance choice
    tap(menu->findChild<QWidget *>("startButton"));
    auto *chooseMeter = waitForTop<ChooseMeterViewController>();
    ASSERT_NE(chooseMeter, nullptr);
    EXPECT_TRUE(showsText(chooseMeter, "ChallengeDistantLabel", "挑战距离"));
    EXPECT_TRUE(isSeen(chooseMeter->findChild<QWidget *>("backBtn")));
    const QList<MeterButton *> distances = chooseMeter->findChildren<MeterButton *>("buttons");
    ASSERT_FALSE(distances.isEmpty());
    MeterButton *firstDistance = distances.first();
    EXPECT_TRUE(isSeen(firstDistance));
    EXPECT_FALSE(firstDistance->meter().isEmpty());
    tap(firstDistance);
    EXPECT_TRUE(firstDistance->isSelected());
    shot("walk-03-choose-meter");

    // Friend's power
    tap(chooseMeter->findChild<QWidget *>("nextBtn"));
    auto *combine = waitForTop<CombinePowerViewController>();
    ASSERT_NE(combine, nullptr);
    EXPECT_TRUE(showsText(combine, "friendCombineLabel", "好友助力"));
    EXPECT_TRUE(showsText(combine, "goldLabel", "12800"));
    auto *friends = combine->findChild<platform::RowList *>("tableView");
    ASSERT_TRUE(isSeen(friends));
    ASSERT_GT(friends->count(), 0);
    QWidget *firstFriend = friends->row(0);
    ASSERT_TRUE(isSeen(firstFriend));
    auto *friendName = firstFriend->findChild<QLabel *>("nickNameLabel");
    EXPECT_TRUE(isSeen(friendName));
    EXPECT_FALSE(friendName->text().isEmpty());
    tap(firstFriend);
    EXPECT_EQ(friends->currentRow(), 0);
    shot("walk-04-combine-power");

    // The run screen, with the run data the set-up handed on, waiting for a good fix
    tap(combine->findChild<QWidget *>("startBtn"));
    auto *run = waitForTop<ViewController>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start().mode, GameMode::Free);
    EXPECT_EQ(QString::number(run->start().levelLength), firstDistance->meter());
    EXPECT_NE(run->start().friendId, 0) << "the friend's power joins the run";
    EXPECT_TRUE(isSeen(run->mapView()));
    const std::vector<platform::GpxTrack::Point> track = sampleTrack();
    ASSERT_GT(track.size(), 70u);
    qsizetype next = 0;
    const auto deliverNext = [&] {
        const platform::GpxTrack::Point &point = track[size_t(next++)];
        services->positions()->deliver(point.coordinate.latitude, point.coordinate.longitude,
                                       point.horizontalAccuracy);
    };
    while (next < 3)
        deliverNext(); // the receiver settles: 60 m, 45 m, then 38 m
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("buttonPlay")));
    EXPECT_EQ(run->model()->signalImage(), "gps_signal1.png");
    EXPECT_FALSE(run->model()->startButtonPulsing());
    while (!run->model()->snapshot().gpsReady && next < qsizetype(track.size()))
        deliverNext();
    EXPECT_TRUE(run->model()->startButtonPulsing());
    EXPECT_EQ(run->mapView()->userLocation(), run->model()->snapshot().myLocation);
    for (const char *label : {"timeLabel", "distanceLabel", "avgSpeedLabel", "currentSpeedLabel"})
        EXPECT_TRUE(isSeen(run->findChild<QWidget *>(label))) << label;
    EXPECT_TRUE(showsText(run, "timeLabel", "00:00:00"));
    EXPECT_TRUE(showsText(run, "userName", "林晓峰"));
    shot("walk-05-run-ready");

    // Start, and the countdown to "Go!"
    server.clearReceived();
    tap(run->findChild<QWidget *>("buttonPlay"));
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
    const QStringList starts = server.receivedTargets().filter("/KX_Runs/StartRun?");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_TRUE(starts.first().startsWith("/api/t0k3n-local/KX_Runs/StartRun?Lat=22.5"))
        << starts.first().toStdString();
    EXPECT_FALSE(run->findChild<QWidget *>("buttonPlay")->isVisible());
    run->model()->countdownStep();
    EXPECT_TRUE(showsText(run, "readyLabel", "Ready"));
    for (int step = 0; step < 4; ++step)
        run->model()->countdownStep();
    EXPECT_TRUE(showsText(run, "readyLabel", "Go!"));
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("awardTreasureLayout")));
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("lifeProgress")));
    shot("walk-06-run-go");
    run->model()->countdownStep();
    EXPECT_FALSE(run->findChild<QWidget *>("readyLabel")->isVisible());

    // A minute of the sample lap, a fix and a tick each second
    for (int second = 0; second < 60 && next < qsizetype(track.size()); ++second) {
        deliverNext();
        run->model()->tick();
    }
    const RunSnapshot mid = run->model()->snapshot();
    EXPECT_TRUE(showsText(run, "timeLabel", "00:00:59"));
    EXPECT_GT(mid.distances, 100);
    EXPECT_TRUE(showsText(run, "distanceLabel", mid.distanceText));
    EXPECT_TRUE(showsText(run, "avgSpeedLabel", mid.averageSpeedText));
    EXPECT_GT(mid.scores, 300);
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("scoreView")));
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("coinView")));
    EXPECT_FALSE(run->markers()->shownItems().isEmpty()) << "an item set is out";
    EXPECT_NE(run->markers()->treasure(), nullptr);
    EXPECT_NE(run->markers()->treasureLine(), nullptr) << "the line to the treasure";
    EXPECT_TRUE(showsText(run, "treasureLabel", mid.treasureText));
    // The run goes on at its own pace, a fix from the track each second, until the chest opened for an item
    // eaten has gone and the needle has turned.
    QWidget *chest = run->findChild<QWidget *>("treasureView");
    QWidget *needle = run->findChild<QWidget *>("speedIndex");
    int lastTick = run->model()->snapshot().times;
    EXPECT_TRUE(waitUntil([&] {
        if (run->model()->snapshot().times != lastTick && next < qsizetype(track.size())) {
            lastTick = run->model()->snapshot().times;
            deliverNext();
        }
        return !chest->isVisible() && !platform::Animations::isAnimating(needle);
    }));
    EXPECT_TRUE(needle->isVisible());
    // The lap runs on the streets of the Shenzhen map, imported at launch and drawn under the run.
    EXPECT_NE(services->get().offlineMaps().library().package(440300), nullptr);
    EXPECT_EQ(run->mapView()->attributionText(), "© OpenStreetMap contributors");
    shot("walk-07-run-mid");

    // Finish from the option panel, to the result
    QWidget *options = run->findChild<QWidget *>("gameOptionLayout");
    tap(run->findChild<QWidget *>("buttonOption"));
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(options).isEmpty(); }));
    EXPECT_TRUE(isSeen(options));
    tap(run->findChild<QWidget *>("gamOver"));
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
    platform::Alert *confirm = platform::Alert::visibleAlerts().first();
    EXPECT_EQ(confirm->message(), "您确定要提前结束跑步吗?");
    shot("walk-08-run-finish");
    const RunSnapshot ended = run->model()->snapshot();
    const int seconds = ended.times;
    confirm->tapButton(1);
    auto *result = waitForTop<FinishGameViewController>();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(services->get().location().isRunning()) << "the run is over";
    EXPECT_EQ(result->model()->timeText(), RunTexts::timeText(seconds));
    EXPECT_TRUE(showsText(result, "gameTimes", RunTexts::timeText(seconds)));
    EXPECT_TRUE(showsText(result, "gameDistance", RunTexts::distanceText(ended.distances)));
    EXPECT_TRUE(showsText(result, "winGolds", result->model()->goldsText()));
    for (const char *figure : {"gameSpeedSecond", "gameTimesForOneKm", "gameCalorie", "ScoresIV"})
        EXPECT_TRUE(isSeen(result->findChild<QWidget *>(figure))) << figure;
    // The friend's power joined the run: the friend's head beside the player's.
    for (const char *head : {"userHead1", "userAnd", "userHead2"})
        EXPECT_TRUE(isSeen(result->findChild<QWidget *>(head))) << head;
    EXPECT_FALSE(result->findChild<QWidget *>("userHead")->isVisible());

    // The local server reads the report back through its key and answers the best score and level.
    ASSERT_TRUE(waitUntil([&] { return !result->model()->bestScoresText().isEmpty(); }))
        << "the report is accepted";
    EXPECT_TRUE(showsText(result, "bestScores", result->model()->bestScoresText()));
    EXPECT_TRUE(showsText(result, "userLevel", result->model()->levelText()));
    const QList<TestServerState::RunReport> reports = routes.runReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().action, "EndRun");
    EXPECT_EQ(reports.first().seconds, seconds);
    EXPECT_NEAR(reports.first().metres, ended.distances, 0.5);
    EXPECT_EQ(reports.first().scores, result->model()->scores());
    EXPECT_EQ(QString::number(reports.first().coins), result->model()->goldsText());
    EXPECT_FALSE(reports.first().again);
    EXPECT_TRUE(services->get().runReporter().waitingKeys().isEmpty());
    shot("walk-09-result");

    // The result goes back to the menu, whose wallet is asked for again and holds the run's coins
    const QString coinsAfterRun = QString::number(12800 + reports.first().coins);
    server.clearReceived();
    tap(result->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(waitUntil(
        [&] { return !server.receivedTargets().filter("/KX_User_Static/GetUserStaticByUserId").isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return showsText(menu, "goldLabel", coinsAfterRun); }));

    // And the set-up again, then back, screen by screen
    tap(menu->findChild<QWidget *>("startButton"));
    chooseMeter = waitForTop<ChooseMeterViewController>();
    ASSERT_NE(chooseMeter, nullptr);
    tap(chooseMeter->findChild<MeterButton *>("buttons"));
    tap(chooseMeter->findChild<QWidget *>("nextBtn"));
    combine = waitForTop<CombinePowerViewController>();
    ASSERT_NE(combine, nullptr);

    // And back, screen by screen, to a menu that shows the wallet again
    server.clearReceived();
    tap(combine->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<ChooseMeterViewController>(), chooseMeter);
    tap(chooseMeter->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(waitUntil([&] {
        return !server.receivedTargets().filter("/KX_User_Static/GetUserStaticByUserId").isEmpty();
    })) << "the menu asks for the wallet each time it is shown";
    EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("startButton")));
    EXPECT_TRUE(showsText(menu, "goldLabel", coinsAfterRun));

    // The next start logs in at once with the device code the server handed out, and the new menu is whole.
    server.clearReceived();
    window()->setRootScreen(services->get().storyboard().instantiateInitial());
    auto *nextMenu = waitForTop<HomeViewController>();
    ASSERT_NE(nextMenu, nullptr);
    EXPECT_EQ(loginTargets(server), QStringList{"/api/token/KX_Users/Login?IMEICode=imei-local-0001"});
    expectMenu(nextMenu, coinsAfterRun);
    shot("walk-10-menu-after-device-code-login");
}

// The server fails the menu's first load: the player is told once, and the empty menu fills as soon as the
// server answers again, here when the player taps start.
TEST_F(NewPlayerWalk, AMenuThatFailedToLoadFillsWhenThePlayerTapsStart)
{
    const FakeServer::Reply badGateway{502, "text/html", "bad gateway", 0};
    server.replyOnce("GET", "/api/*/KX_Users/GetLoginInfoByUserId", badGateway);
    server.replyOnce("GET", "/api/*/KX_User_Static/GetUserStaticByUserId", badGateway);
    startApp();
    auto *login = qobject_cast<LoginViewController *>(topScreen());
    ASSERT_NE(login, nullptr);
    auto *loginButton = login->findChild<QAbstractButton *>("loginButon");
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(loginButton).isEmpty(); }));
    tap(loginButton);

    auto *menu = waitForTop<HomeViewController>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return server.receivedTargets().filter("/KX_User_Static/GetUserStaticByUserId").size() == 1 &&
               !menu->model()->isLoading();
    }));
    ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1) << "one alert, however many requests failed";
    EXPECT_EQ(platform::Alert::visibleAlerts().first()->message(), "加载失败");
    EXPECT_EQ(menu->findChild<QLabel *>("nickNameLabel")->text(), "") << "an empty menu";
    shot("walk-menu-load-failed");
    platform::Alert::visibleAlerts().first()->tapButton(0);

    tap(menu->findChild<QWidget *>("startButton"));
    EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("progressView"))) << "the menu shows that it loads";
    expectMenu(menu);
    EXPECT_FALSE(menu->findChild<QWidget *>("progressView")->isVisible());
    EXPECT_EQ(topScreen(), menu) << "the tap made while the menu was empty opens nothing";
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    shot("walk-menu-loaded-again");
}

// A school run from the distance choice's school button, over the local server's points along the sample lap:
// the countdown at the first point, the points counted down, the photo at the last one, the run on to 2000 m
// and its result, reported as a school run.
TEST_F(NewPlayerWalk, ASchoolRunFromPointToPointWithThePhoto)
{
    startApp();
    tap(qobject_cast<LoginViewController *>(topScreen())->findChild<QAbstractButton *>("loginButon"));
    auto *menu = waitForTop<HomeViewController>();
    ASSERT_NE(menu, nullptr);
    // The school run is offered by the user record, which comes with the login information, a reply apart
    // from the statistics.
    ASSERT_TRUE(waitUntil(
        [&] { return menu->model()->userStatic() != nullptr && menu->model()->user() != nullptr; }));
    tap(menu->findChild<QWidget *>("startButton"));
    auto *chooseMeter = waitForTop<ChooseMeterViewController>();
    ASSERT_NE(chooseMeter, nullptr);
    ASSERT_TRUE(isSeen(chooseMeter->findChild<QWidget *>("schoolRunView")));
    tap(chooseMeter->findChildren<MeterButton *>("buttons").last());

    auto *run = waitForTop<ViewController>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start().mode, GameMode::School);
    EXPECT_TRUE(showsText(run, "leftPointsOrMyRanking", "剩?个点"));
    const std::vector<platform::GpxTrack::Point> track = sampleTrack();
    qsizetype next = 0;
    // A fix each second, and whatever of the screen's timers runs stepped once.
    const auto second = [&] {
        const platform::GpxTrack::Point &point = track[size_t(next++)];
        services->positions()->deliver(point.coordinate.latitude, point.coordinate.longitude,
                                       point.horizontalAccuracy);
        if (run->model()->isTimerRunning(RunEvent::Timer::Countdown))
            run->model()->countdownStep();
        if (run->model()->isTimerRunning(RunEvent::Timer::Tick))
            run->model()->tick();
    };
    while (!run->model()->snapshot().gpsReady && next < qsizetype(track.size()))
        second();
    tap(run->findChild<QWidget *>("buttonPlay"));
    ASSERT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Tick); }))
        << "the route begins with the start reply";
    EXPECT_EQ(server.receivedTargets().filter("/KX_Runs/startRunForSchool?").size(), 1);
    second();
    EXPECT_NE(run->markers()->nextPoint(), nullptr) << "the points are on the map";

    // To the first point: the countdown starts there, then the points are counted down.
    while (!run->model()->snapshot().gameStart && next < qsizetype(track.size()))
        second();
    ASSERT_TRUE(run->model()->snapshot().routeStarted);
    QStringList labels;
    while (!run->model()->photoButtonVisible() && next < qsizetype(track.size())) {
        second();
        const QString label = run->model()->snapshot().leftPointsText;
        if (labels.isEmpty() || labels.last() != label) {
            labels.append(label);
            if (label == "剩2个点")
                shot("walk-school-route");
        }
    }
    EXPECT_TRUE(labels.contains("剩2个点")) << labels.join(", ").toStdString();
    EXPECT_TRUE(labels.contains("剩1个点")) << labels.join(", ").toStdString();

    // The last point asks for the photo, which goes to the server.
    QWidget *photoButton = run->findChild<QWidget *>("takePhotoButton");
    ASSERT_TRUE(isSeen(photoButton));
    EXPECT_FALSE(run->model()->isTimerRunning(RunEvent::Timer::Tick)) << "the run waits for the photo";
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(70, 130, 90));
    platform::PhotoPicker::setSourceForTesting([photo] { return platform::PickedPhoto{photo}; });
    for (platform::Alert *info : platform::Alert::visibleAlerts())
        info->tapButton(0);
    tap(photoButton);
    ASSERT_TRUE(waitUntil([&] {
        const QList<platform::Alert *> alerts = platform::Alert::visibleAlerts();
        return !alerts.isEmpty() && alerts.last()->message() == "已上传照片成功，请点击继续按钮继续跑步!";
    }));
    platform::PhotoPicker::setSourceForTesting({});
    shot("walk-school-photo");
    ASSERT_EQ(routes.uploads().received().size(), 1);
    EXPECT_EQ(routes.uploads().received().first().imageSize, QSize(200, 150));
    platform::Alert::visibleAlerts().last()->tapButton(0);
    EXPECT_TRUE(run->model()->isTimerRunning(RunEvent::Timer::Tick)) << "继续";

    // On to 2000 m, where the run ends by itself and is won.
    while (topScreen() == run && next < qsizetype(track.size())) {
        second();
        for (platform::Alert *info : platform::Alert::visibleAlerts())
            info->tapButton(0);
    }
    auto *result = waitForTop<FinishGameViewController>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->model()->winGame());
    ASSERT_TRUE(waitUntil([&] { return !result->model()->bestScoresText().isEmpty(); }));
    const QList<TestServerState::RunReport> reports = routes.runReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().action, "EndRunForSchool");
    EXPECT_GE(reports.first().metres, 2000);
    shot("walk-school-result");
}

} // namespace
