#include "PlayerWalk.h"
#include "account/CheckCodeViewController.h"
#include "account/ConfigViewController.h"
#include "account/OfflineMapViewController.h"
#include "account/UserInfoModel.h"
#include "account/UserInfoTableViewCell.h"
#include "account/UserInfoViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "model/User.h"
#include "platform/location/GpxTrack.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/RowList.h"
#include "run/ChooseMeterViewController.h"
#include "run/CombinePowerViewController.h"
#include "run/FinishGameViewController.h"
#include "run/MeterButton.h"
#include "run/ViewController.h"
#include "run/ViewControllerModel.h"
#include "services/RunReporter.h"
#include "session/LoginViewController.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "util/ConfigTableViewCell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace {

const QString oldToken = "t0k3n-local";

// The player's settings and account, reached from the profile: the music switch, the offline maps row, the
// log-out back to the login screen, and a new mobile number proved with the code the server sent.
class SettingsWalk : public PlayerWalk
{
protected:
    // The profile, opened from the menu's head button.
    UserInfoViewController *openProfile(HomeViewController *menu)
    {
        tap(menu->findChild<QWidget *>("userInfoBtn"));
        return waitForTop<UserInfoViewController>();
    }

    QString mobileShown(UserInfoViewController *profile) const
    {
        return profile->tableView()
            ->rows<UserInfoTableViewCell>()
            .value(UserInfoModel::Mobile)
            ->itemLabel()
            ->text();
    }

    // Taps the alert's button of that title.
    void answer(const QString &button)
    {
        ASSERT_TRUE(waitUntil([] { return !platform::Alert::visibleAlerts().isEmpty(); }));
        platform::Alert *alert = platform::Alert::visibleAlerts().last();
        const qsizetype index = alert->buttonTitles().indexOf(button);
        ASSERT_GE(index, 0) << button.toStdString();
        shot(QStringLiteral("walk-settings-alert-%1").arg(index));
        alert->tapButton(int(index));
    }

    // From the menu's start, a run of the sample lap's first fixes, finished from the option panel: its
    // result.
    FinishGameViewController *runAndFinish(HomeViewController *menu)
    {
        tap(menu->findChild<QWidget *>("startButton"));
        auto *chooseMeter = waitForTop<ChooseMeterViewController>();
        if (!chooseMeter)
            return nullptr;
        tap(chooseMeter->findChild<MeterButton *>("buttons"));
        tap(chooseMeter->findChild<QWidget *>("nextBtn"));
        auto *combine = waitForTop<CombinePowerViewController>();
        if (!combine)
            return nullptr;
        tap(combine->findChild<QWidget *>("startBtn"));
        auto *run = waitForTop<ViewController>();
        if (!run)
            return nullptr;
        const std::vector<platform::GpxTrack::Point> track =
            platform::GpxTrack::fromFile(QStringLiteral(":/resources/tracks/sample.gpx")).points();
        size_t next = 0;
        const auto second = [&] {
            const platform::GpxTrack::Point &point = track[next++];
            services->positions()->deliver(point.coordinate.latitude, point.coordinate.longitude,
                                           point.horizontalAccuracy);
            if (run->model()->isTimerRunning(RunEvent::Timer::Countdown))
                run->model()->countdownStep();
            if (run->model()->isTimerRunning(RunEvent::Timer::Tick))
                run->model()->tick();
        };
        while (!run->model()->snapshot().gpsReady && next < track.size())
            second();
        tap(run->findChild<QWidget *>("buttonPlay"));
        EXPECT_TRUE(waitUntil([&] { return run->model()->isTimerRunning(RunEvent::Timer::Countdown); }));
        for (int seconds = 0; seconds < 40 && next < track.size(); ++seconds)
            second();
        QWidget *options = run->findChild<QWidget *>("gameOptionLayout");
        tap(run->findChild<QWidget *>("buttonOption"));
        EXPECT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(options).isEmpty(); }));
        tap(run->findChild<QWidget *>("gamOver"));
        answer(QStringLiteral("确定"));
        return waitForTop<FinishGameViewController>();
    }

    // From the menu through the profile and the settings to the login screen.
    LoginViewController *logOut(HomeViewController *menu)
    {
        UserInfoViewController *profile = openProfile(menu);
        if (!profile)
            return nullptr;
        tap(profile->findChild<QWidget *>("configButton"));
        auto *settings = waitForTop<ConfigViewController>();
        if (!settings)
            return nullptr;
        tap(settings->logOutButton());
        answer(QStringLiteral("确定"));
        return waitForTop<LoginViewController>();
    }

    // The WeChat login of the login screen on top, to the menu once it shows a player.
    HomeViewController *signInWithWeChat(LoginViewController *login)
    {
        auto *weChat = login->findChild<QAbstractButton *>("loginButon");
        EXPECT_TRUE(waitUntil(
            [&] { return isSeen(weChat) && platform::Animations::animationsOf(weChat).isEmpty(); }));
        tap(weChat);
        auto *menu = waitForTop<HomeViewController>();
        if (menu)
            EXPECT_TRUE(waitUntil([&] { return menu->model()->user() && menu->model()->userStatic(); }));
        return menu;
    }

    QStringList reportsSent() const { return server.receivedTargets().filter("/KX_Runs/EndRun?"); }
};

TEST_F(SettingsWalk, MusicOffThenLogOutBackToTheWeChatLogin)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    UserInfoViewController *profile = openProfile(menu);
    ASSERT_NE(profile, nullptr);
    tap(profile->findChild<QWidget *>("configButton"));
    auto *settings = waitForTop<ConfigViewController>();
    ASSERT_NE(settings, nullptr);
    platform::RowList *rows = settings->tableView();
    ASSERT_TRUE(waitUntil([&] { return rows->count() == 4; }));
    shot("walk-settings");

    // Music on, then off: row 0 follows each answer.
    for (const QString &choice : {QStringLiteral("开"), QStringLiteral("关")}) {
        tap(rows->row(0));
        answer(choice);
        EXPECT_TRUE(waitUntil([&] { return showsText(rows->row(0), "switchTitleLabel", choice); }));
    }
    shot("walk-settings-music-off");

    // The offline maps row leads to the offline maps screen, and back.
    tap(rows->row(2));
    auto *offlineMaps = waitForTop<OfflineMapViewController>();
    ASSERT_NE(offlineMaps, nullptr);
    tap(offlineMaps->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<ConfigViewController>(), settings);

    server.clearReceived();
    tap(settings->logOutButton());
    answer(QStringLiteral("确定"));
    auto *login = waitForTop<LoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(window()->rootScreen(), login);
    auto *weChat = login->findChild<QAbstractButton *>("loginButon");
    EXPECT_TRUE(
        waitUntil([&] { return isSeen(weChat) && platform::Animations::animationsOf(weChat).isEmpty(); }));
    shot("walk-settings-logged-out");

    // The session is gone from the device; the server heard the log-out with the old token, and nothing
    // after it carries that token.
    TokenManage &session = services->get().session();
    EXPECT_TRUE(session.getToken().isUndefined());
    EXPECT_TRUE(session.getUserId().isUndefined());
    EXPECT_TRUE(session.getIMEICode().isUndefined());
    for (const char *key : {"Token", "IMEICode", "UserId"})
        EXPECT_FALSE(services->get().keychain().read(TokenManage::keychainService, key)) << key;
    EXPECT_EQ(services->get().playerState().user(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return server.receivedTargets().contains("/api/" + oldToken + "/KX_Users/Logout"); }));
    tap(weChat);
    auto *again = waitForTop<HomeViewController>();
    ASSERT_NE(again, nullptr);
    // Up to and with the new login, the old token is sent nowhere but in the log-out.
    const QStringList targets = server.receivedTargets();
    const auto isLogin = [](const QString &target) { return target.contains("/KX_Users/Login?wxCode="); };
    const qsizetype loginCall = std::find_if(targets.cbegin(), targets.cend(), isLogin) - targets.cbegin();
    ASSERT_LT(loginCall, targets.size()) << targets.join('\n').toStdString();
    for (const QString &target : targets.mid(0, loginCall + 1)) {
        if (target != "/api/" + oldToken + "/KX_Users/Logout") {
            EXPECT_FALSE(target.contains(oldToken)) << target.toStdString();
        }
    }
}

TEST_F(SettingsWalk, ANewMobileNumberProvedWithTheCodeSent)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    UserInfoViewController *profile = openProfile(menu);
    ASSERT_NE(profile, nullptr);
    tap(profile->tableView()->row(UserInfoModel::Mobile));
    auto *check = waitForTop<CheckCodeViewController>();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(showsText(check, "titleLabel", "电话"));

    const QString mobile = QStringLiteral("13912345678");
    type(check->phoneField(), mobile);
    tap(check->codeButton());
    EXPECT_TRUE(waitUntil([&] { return showsText(check, "countdownLabel", "60秒后重新获取"); }));
    const QString code = routes.smsCodeSentTo(mobile);
    ASSERT_FALSE(code.isEmpty());
    // The code box takes digits only, as a number pad would.
    tap(check->codeField());
    QTest::keyClicks(check->codeField(), "a" + code + "b");
    EXPECT_EQ(check->codeField()->text(), code);
    shot("walk-mobile-check");
    tap(check->nextButton());
    EXPECT_EQ(waitForTop<UserInfoViewController>(), profile);
    EXPECT_TRUE(waitUntil([&] { return mobileShown(profile) == mobile; }));
    shot("walk-mobile-checked");
    ASSERT_NE(services->get().playerState().user(), nullptr);
    EXPECT_EQ(services->get().playerState().user()->Mobile(), 13912345678LL);
    EXPECT_TRUE(routes.smsCodeSentTo(mobile).isEmpty());
}

// A run whose report the server cannot take waits on the device for the player who ran it: another player
// signing in on the same device neither sends it as their own nor sees it counted on their menu, and the
// runner's next login sends it under the runner's session.
TEST_F(SettingsWalk, ARunReportWaitsForItsPlayerAcrossALogOut)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    // The server is down for the report, its two retries and the menu's own try when it shows again.
    const FakeServer::Reply down{.status = 503, .contentType = "", .body = ""};
    for (int reply = 0; reply < 4; ++reply)
        server.replyOnce("GET", "/api/*/KX_Runs/EndRun", down);
    FinishGameViewController *result = runAndFinish(menu);
    ASSERT_NE(result, nullptr);
    for (const QString &button : {QStringLiteral("重试"), QStringLiteral("重试"), QStringLiteral("稍后再试")})
        answer(button);
    ASSERT_TRUE(waitUntil([&] { return showsText(result, "bestScores", "--"); }));
    shot("walk-settings-report-put-off");
    tap(result->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    ASSERT_TRUE(waitUntil([&] { return reportsSent().size() == 4; }));
    EXPECT_TRUE(showsText(menu, "waitingRunsLabel", "1条跑步记录待上传"));
    const QStringList keys = services->get().runReporter().waitingKeys();
    ASSERT_EQ(keys.size(), 1);
    const QString key = "&S8=" + keys.first();
    shot("walk-settings-report-waiting");

    // Another player signs in on this device: their session never carries the first player's run.
    LoginViewController *login = logOut(menu);
    ASSERT_NE(login, nullptr);
    const QString otherToken = "t0k3n-other";
    server.replyOnce("GET", "/api/*/KX_Users/Login",
                     {.body = TestServerRoutes::envelope(QJsonObject{{"Token", otherToken},
                                                                     {"UserId", 10007},
                                                                     {"IMEICode", "imei-local-0007"},
                                                                     {"RewardMsgCount", 0}})});
    HomeViewController *otherMenu = signInWithWeChat(login);
    ASSERT_NE(otherMenu, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return server.receivedTargets().contains("/api/" + otherToken +
                                                 "/KX_User_Static/GetUserStaticByUserId?UserId=10007");
    }));
    EXPECT_FALSE(otherMenu->findChild<QLabel *>("waitingRunsLabel")->isVisible());
    shot("walk-settings-other-player-menu");
    EXPECT_EQ(reportsSent().size(), 4) << reportsSent().join('\n').toStdString();
    EXPECT_TRUE(services->get().runReporter().waitingKeys().isEmpty()) << "none of this player's";

    // The runner signs in again: the menu sends the report under the runner's session, and it is accepted.
    login = logOut(otherMenu);
    ASSERT_NE(login, nullptr);
    menu = signInWithWeChat(login);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return routes.runReports().size() == 1; }));
    const QStringList sent = reportsSent();
    ASSERT_EQ(sent.size(), 5);
    for (const QString &target : sent) {
        EXPECT_TRUE(target.startsWith("/api/" + oldToken + "/KX_Runs/EndRun?")) << target.toStdString();
        EXPECT_TRUE(target.contains(key)) << target.toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return !menu->findChild<QLabel *>("waitingRunsLabel")->isVisible(); }));
    EXPECT_TRUE(services->get().runReporter().waitingKeys().isEmpty());
    shot("walk-settings-report-sent-by-its-player");
}

} // namespace
