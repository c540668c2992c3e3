/*
 * Tests LoginViewController on a real window, with its services over a FakeServer. It covers what
 * the player sees when each kind of login ends, the button sliding in on a fresh install, and the
 * full-screen spinner turning during a device-code login. It also checks both WeChat button
 * outcomes: an alert offering the store when WeChat is missing, and an authorisation request when
 * it is installed. Screens come from the storyboard's initial screen and are inspected through
 * named child widgets, with screenshots saved along the way.
 */
#include "session/LoginViewController.h"

#include "LoginReplies.h"
#include "RecordingWeChat.h"
#include "app/MainStoryboard.h"
#include "home/HomeViewController.h"
#include "platform/app/Application.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "session/LoginModel.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QAbstractAnimation>
#include <QJsonObject>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

using platform::Application;

namespace {

using namespace loginReplies;

class LoginViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        ASSERT_TRUE(server->isListening());
        setWeChat(RecordingWeChat::Mode::NotInstalled);
    }
    // Open alerts are dismissed before the window goes, so none is left to count in the next
    // test's visibleAlerts.
    void TearDown() override
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        window.reset();
    }

    // Fresh services with WeChat in that mode; before the login screen is opened.
    void setWeChat(RecordingWeChat::Mode mode)
    {
        auto client = std::make_unique<RecordingWeChat>(mode);
        weChat = client.get();
        // The window is destroyed before the services its screens were built over are replaced.
        window.reset();
        services = std::make_unique<TestServices>(server->baseUrl(), std::move(client));
        // Installs the storyboard over the new services, so openLoginScreen builds its screens
        // from them.
        MainStoryboard::install(app());
    }
    AppServices &app() { return services->get(); }

    // A player who logged in on this device before: a session and its device code.
    void storeEarlierSession(const QString &deviceCode)
    {
        app().session().saveToken(QString("old-token"), "Token");
        app().session().saveUserId(7, "UserId");
        app().session().saveImeiCode(deviceCode, "IMEICode");
    }

    LoginViewController *openLoginScreen()
    {
        window = std::make_unique<platform::Window>();
        // The initial screen is the login screen; qobject_cast gives null if the root is anything
        // else.
        window->setRootScreen(app().storyboard().instantiateInitial());
        window->show();
        return qobject_cast<LoginViewController *>(window->rootScreen());
    }

    bool onHomeScreen() const { return qobject_cast<HomeViewController *>(window->rootScreen()) != nullptr; }
    // The main menu is the root and its requests for the user and the statistics, sent as it opens, have
    // reached the server. A request cut off by the window's end before it arrives leaves its connection
    // open, and the server's shutdown then waits for that connection's read timeout.
    bool menuOpened() const
    {
        const QStringList targets = server->receivedTargets();
        // filter matches substrings, so the token segment in each path does not matter.
        return onHomeScreen() && !targets.filter("/KX_Users/GetLoginInfoByUserId").isEmpty() &&
               !targets.filter("/KX_User_Static/GetUserStaticByUserId").isEmpty();
    }
    QWidget *outlet(const char *name) const { return window->rootScreen()->findChild<QWidget *>(name); }
    // Checked for null first, because findChild returns null when the root screen has no child of
    // that name.
    bool buttonVisible() const { return outlet("loginButon") && outlet("loginButon")->isVisible(); }
    bool loadingVisible() const { return outlet("loadingLayout") && outlet("loadingLayout")->isVisible(); }
    // Settled: handed over to the menu, or idle with the spinner gone.
    bool settled() const { return onHomeScreen() ? menuOpened() : !loadingVisible(); }

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<platform::Window> window;
    RecordingWeChat *weChat = nullptr;
};

// What the player sees once a login has ended: the main menu, or the WeChat button with the spinner gone and
// the message the login left. Became-active notifications reach the login.
TEST_F(LoginViewControllerTest, WhatThePlayerSeesWhenALoginEnds)
{
    const struct
    {
        const char *name;
        std::optional<QString> deviceCode; // stored by an earlier login; nullopt: none
        FakeServer::Reply reply;
        bool weChatCode; // a WeChat code waits when the app becomes active after the first phase
        bool home;
    } scenarios[] = {
        {.name = "device code accepted",
         .deviceCode = "dev-1",
         .reply = session,
         .weChatCode = false,
         .home = true},
        {.name = "device code refused",
         .deviceCode = "dev-1",
         .reply = refused,
         .weChatCode = false,
         .home = false},
        {.name = "device code transport failure",
         .deviceCode = "dev-1",
         .reply = serverError,
         .weChatCode = false,
         .home = false},
        {.name = "WeChat accepted",
         .deviceCode = std::nullopt,
         .reply = session,
         .weChatCode = true,
         .home = true},
        {.name = "WeChat refused",
         .deviceCode = std::nullopt,
         .reply = refused,
         .weChatCode = true,
         .home = false},
    };
    for (const auto &s : scenarios) {
        SCOPED_TRACE(s.name);
        SetUp();
        if (s.deviceCode)
            storeEarlierSession(*s.deviceCode);
        server->reply("GET", loginRoute, s.reply);

        // The recorder is attached to the screen's LoginModel before any login ends;
        // expectShownMessage checks it once the row has settled.
        FeedbackRecorder told(openLoginScreen()->findChild<LoginModel *>());
        // The spinner shows at once only when a stored device code starts a login; otherwise the
        // button is waiting.
        EXPECT_EQ(loadingVisible(), s.deviceCode.has_value());
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
        if (s.weChatCode) {
            app().session().saveWXCode(QString("wx-code-1"), "code");
            // The became-active notification reaches the model through the application, which then
            // runs the WeChat login with the saved code.
            Application::instance().postBecameActive();
            EXPECT_TRUE(loadingVisible()) << "the spinner covers the button while WeChat logs in";
            EXPECT_TRUE(buttonVisible());
            ASSERT_TRUE(waitUntil([&] { return settled(); }));
        }

        EXPECT_EQ(onHomeScreen(), s.home);
        if (!s.home) {
            EXPECT_TRUE(buttonVisible());
            EXPECT_FALSE(loadingVisible());
        }
        expectShownMessage(told);
        // Closes alerts and the window before the next row's SetUp replaces server and services.
        TearDown();
    }
}

TEST_F(LoginViewControllerTest, FreshInstallSlidesTheButtonIn)
{
    // No session is stored, so no login starts and the button slides in straight away.
    openLoginScreen();
    QWidget *button = outlet("loginButon");
    ASSERT_TRUE(buttonVisible());
    EXPECT_FALSE(loadingVisible());
    const QList<QAbstractAnimation *> slide = platform::Animations::animationsOf(button);
    ASSERT_EQ(slide.size(), 1);
    EXPECT_EQ(slide.first()->duration(), 1000);
    EXPECT_NEAR(platform::Animations::translation(button).y(), 100, 1) << "starts 100 points below";
    // Taken while the slide is still at its start.
    ASSERT_TRUE(saveScreenshot(window.get(), "login-sliding-in").size());

    // Jumps the slide to its end, so the resting position can be checked without waiting a second.
    platform::Animations::finishAll(button);
    EXPECT_EQ(platform::Animations::translation(button), QPointF(0, 0));
    EXPECT_EQ(button->geometry(), QRect(62, 533, 250, 50)) << "centred near the bottom, and it stays there";
    ASSERT_TRUE(saveScreenshot(window.get(), "login-button").size());
}

TEST_F(LoginViewControllerTest, SpinnerCoversTheScreenAndTurnsWhileTheDeviceCodeLogsIn)
{
    storeEarlierSession("dev-1");
    FakeServer::Reply slowSession = session;
    // Delayed 300 ms so the spinner can be inspected before the reply arrives.
    slowSession.delayMs = 300;
    server->reply("GET", loginRoute, slowSession);
    LoginViewController *screen = openLoginScreen();

    ASSERT_TRUE(loadingVisible());
    EXPECT_FALSE(buttonVisible());
    EXPECT_EQ(outlet("loadingLayout")->geometry(), window->rect());
    auto *ring = screen->findChild<platform::ImageView *>("loadingImage");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(platform::Animations::animationsOf(ring).size(), 1);
    // Within 2 points of the window's centre, measured as a Manhattan distance.
    EXPECT_LE((ring->geometry().center() - window->rect().center()).manhattanLength(), 2) << "in the middle";
    ASSERT_TRUE(saveScreenshot(window.get(), "login-loading").size());

    // Waiting for the menu keeps the window open until its requests reach the server.
    ASSERT_TRUE(waitUntil([&] { return menuOpened(); }));
}

TEST_F(LoginViewControllerTest, TheTurnStopsWhenTheLoginEnds)
{
    storeEarlierSession("dev-1");
    FakeServer::Reply slowRefusal = refused;
    slowRefusal.delayMs = 300;
    server->reply("GET", loginRoute, slowRefusal);
    LoginViewController *screen = openLoginScreen();
    auto *ring = screen->findChild<platform::ImageView *>("loadingImage");
    ASSERT_TRUE(loadingVisible());
    EXPECT_EQ(platform::Animations::animationsOf(ring).size(), 1);

    // After the refusal the button returns, the spinner hides and its rotation is removed.
    ASSERT_TRUE(waitUntil([&] { return buttonVisible(); }));
    EXPECT_FALSE(loadingVisible());
    EXPECT_TRUE(platform::Animations::animationsOf(ring).isEmpty());
}

TEST_F(LoginViewControllerTest, WithoutWeChatTheButtonOffersTheAppStore)
{
    QList<QUrl> opened;
    // Taps record the URL instead of opening it; the opener is reset to empty at the end of the
    // test.
    Application::instance().setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    openLoginScreen();
    // Each pass shows the same alert. Tapping the first button opens nothing and the second opens
    // the store link, so exactly one URL is recorded after both.
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        qobject_cast<QPushButton *>(outlet("loginButon"))->click();
        ASSERT_EQ(platform::Alert::visibleAlerts().size(), 1);
        platform::Alert *alert = platform::Alert::visibleAlerts().first();
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "检测到您未安装微信，现在就到AppStore下载微信?");
        EXPECT_EQ(alert->buttonTitles(), QStringList({"取消", "确定"}));
        alert->tapButton(button);
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://itunes.apple.com/cn/app/id414478124")});
    // Neither tap sent an authorisation request to the missing WeChat client.
    EXPECT_TRUE(weChat->requests.isEmpty());
    Application::instance().setExternalUrlOpener({});
}

TEST_F(LoginViewControllerTest, WithWeChatTheButtonAsksForAuthorisation)
{
    setWeChat(RecordingWeChat::Mode::Approving);
    openLoginScreen();
    qobject_cast<QPushButton *>(outlet("loginButon"))->click();
    EXPECT_EQ(weChat->requests.size(), 1);
    // With WeChat installed, the tap sends one request and shows no alert.
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
}

} // namespace
