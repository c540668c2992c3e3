/*
 * Runs the app end to end against a fake server built from fixture routes, with a simulated WeChat
 * client that approves. It waits for the login button's slide-in to settle and taps it. It then
 * checks that a single code-based login is sent, followed by the menu's own requests. The token
 * and device code must land in the keychain, and the settings file may hold the user id only. A
 * second instantiation of the initial screen stands for the next start and must log in with the
 * stored device code alone. The environment variable and the shared WeChat client set at the start
 * are reset at the end.
 */
#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "home/HomeViewController.h"
#include "platform/storage/Keychain.h"
#include "platform/ui/Animations.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "session/LoginViewController.h"
#include "session/TokenManage.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "testserver/TestServerRoutes.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::SimulatedWeChatClient;

namespace {

// The login requests among everything sent; the main menu sends its own once it is shown.
QStringList loginTargets(const FakeServer &server)
{
    // QStringList::filter keeps targets containing the substring, which leaves out the menu's
    // other requests.
    return server.receivedTargets().filter("/KX_Users/Login");
}

// From a fresh start, as a new player on this machine: the app against the local server's routes, with
// WeChat installed and approving.
TEST(LoginJourneyTest, NewPlayerSignsInThroughWeChatAndNextStartUsesTheDeviceCode)
{
    FakeServer server;
    TestServerRoutes routes;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    routes.install(server);
    // The base URL must be set before launch so the app's requests reach the fake server.
    qputenv("RUNQUEST_BASE_URL", server.baseUrl().toUtf8());
    platform::WeChatClient::setShared(
        std::make_unique<SimulatedWeChatClient>(SimulatedWeChatClient::Mode::Approving));

    MainStoryboard::install();
    AppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching());
    platform::Window *window = delegate.window();
    window->setRootScreen(platform::Storyboard::main().instantiateInitial());
    window->show();

    auto *login = qobject_cast<LoginViewController *>(window->rootScreen());
    ASSERT_NE(login, nullptr);
    auto *button = login->findChild<QPushButton *>("loginButon");
    ASSERT_TRUE(button && button->isVisible());
    // An animation must be running right after show, and it must end with zero translation, so the
    // button rests at its laid-out place.
    ASSERT_FALSE(platform::Animations::animationsOf(button).isEmpty()) << "the button slides in";
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(button).isEmpty(); }));
    EXPECT_EQ(platform::Animations::translation(button), QPointF(0, 0));
    // Nothing may be sent before the player taps.
    EXPECT_TRUE(server.receivedTargets().isEmpty());

    button->click();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HomeViewController *>(window->rootScreen()); }));
    const QStringList sent = loginTargets(server);
    ASSERT_EQ(sent.size(), 1);
    // The first login carries the WeChat code, with "(null)" in the path where a token goes, since
    // no session exists yet.
    EXPECT_TRUE(sent.first().startsWith("/api/(null)/KX_Users/Login?wxCode=")) << sent.first().toStdString();
    // The menu then loads the player's world with the new session.
    EXPECT_TRUE(server.waitForRequests(3));
    // The token from the login reply now appears in the request path.
    EXPECT_TRUE(server.receivedTargets().contains("/api/t0k3n-local/KX_Users/GetLoginInfoByUserId"));

    platform::KeychainStore &keychain = platform::Keychain::shared();
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "Token"), "t0k3n-local");
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "IMEICode"), "imei-local-0001");
    // After the login the code is no longer stored, so reading it yields nothing.
    EXPECT_FALSE(keychain.read(TokenManage::keychainService, "code")) << "the WeChat code was used up";
    QFile settings(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
                   "/runquest/runquest.conf");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settings.readAll();
    EXPECT_TRUE(settingsText.contains("UserId=10001"));
    // Neither the key names nor the values may appear in the plain settings file.
    for (const char *secret : {"Token", "IMEICode", "t0k3n-local", "imei-local-0001"})
        EXPECT_FALSE(settingsText.contains(secret)) << secret;

    // The next start logs in at once with the device code the server handed out.
    server.clearReceived();
    // A fresh initial screen stands for the next start, and it logs in without any tap.
    window->setRootScreen(platform::Storyboard::main().instantiateInitial());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HomeViewController *>(window->rootScreen()); }));
    // Exactly one login is sent, carrying the device code stored by the first login.
    EXPECT_EQ(loginTargets(server), QStringList{"/api/token/KX_Users/Login?IMEICode=imei-local-0001"});

    // The shared client and the base URL are reset so that later tests start without them.
    platform::WeChatClient::setShared(nullptr);
    qunsetenv("RUNQUEST_BASE_URL");
}

} // namespace
