#include "session/LoginViewController.h"

#include "app/MainStoryboard.h"
#include "home/HomeViewController.h"
#include "net/ServerValue.h"
#include "platform/app/Application.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "session/AppInfo.h"
#include "session/DeviceIdentifier.h"
#include "session/TokenManage.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "util/GameUtil.h"

#include <QAbstractAnimation>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

using platform::Application;
using platform::ProgressHud;
using Kind = platform::ProgressHud::Kind;

namespace {

const QString loginRoute = "/api/*/KX_Users/Login";
const QString loginFailed = "登陆失败，请重试...";

const QJsonObject sessionData{{"Token", "tok-1"},    {"UserId", 10001},   {"IMEICode", "dev-2"},
                              {"AndroidVer", "2.0"}, {"AppleVer", "2.1"}, {"WinVer", "2.2"},
                              {"RewardMsgCount", 3}, {"SingleReward", 1}};

FakeServer::Reply json(const QJsonObject &body)
{
    return FakeServer::jsonReply(body);
}
const FakeServer::Reply session = json({{"Success", 1}, {"Data", sessionData}});
const FakeServer::Reply refused = json({{"Success", 0}, {"ErrMsg", "设备未登记"}});
const FakeServer::Reply emptyBody{200, "application/json", "", 0};
const FakeServer::Reply serverError{500, "application/json", R"({"Success":1})", 0};
const FakeServer::Reply withoutData = json({{"Success", 1}});
const FakeServer::Reply withoutToken = json({{"Success", 1}, {"Data", QJsonObject{{"UserId", 5}}}});

// The requests, as the server receives them.
const QString byDeviceCode = "/api/token/KX_Users/Login?IMEICode=dev-1";
const QString byWeChatWithoutSession = "/api/(null)/KX_Users/Login?wxCode=wx-code-1&IMEI=device-1";
const QString byWeChatAfterRefusal = "/api/old-token/KX_Users/Login?wxCode=wx-code-1&IMEI=device-1";

// A simulated WeChat that keeps the requests it was given and never answers by itself.
class RecordingWeChat : public platform::SimulatedWeChatClient
{
public:
    explicit RecordingWeChat(Mode mode) : SimulatedWeChatClient(mode, "wxtest", 3600 * 1000) {}
    bool sendAuthRequest(const QString &scope, const QString &state) override
    {
        requests.push_back({scope, state});
        return SimulatedWeChatClient::sendAuthRequest(scope, state);
    }
    QList<std::pair<QString, QString>> requests;
};

class LoginViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        ASSERT_TRUE(server->isListening());
        setWeChat(RecordingWeChat::Mode::NotInstalled);
    }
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
        window.reset();
        services = std::make_unique<TestServices>(server->baseUrl(), std::move(client));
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
        window->setRootScreen(app().storyboard().instantiateInitial());
        window->show();
        return qobject_cast<LoginViewController *>(window->rootScreen());
    }

    // The login requests among everything sent; the main menu sends its own once it is shown.
    QStringList loginTargets() const { return server->receivedTargets().filter("/KX_Users/Login"); }
    bool onHomeScreen() const { return qobject_cast<HomeViewController *>(window->rootScreen()) != nullptr; }
    QWidget *outlet(const char *name) const { return window->rootScreen()->findChild<QWidget *>(name); }
    bool buttonVisible() const { return outlet("loginButon") && outlet("loginButon")->isVisible(); }
    bool loadingVisible() const { return outlet("loadingLayout") && outlet("loadingLayout")->isVisible(); }
    // Settled: handed over to the menu, or idle with the spinner gone.
    bool settled() const { return onHomeScreen() || !loadingVisible(); }

    static QString stored(QJsonValue value) { return ServerValue::toText(value); }

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<platform::Window> window;
    RecordingWeChat *weChat = nullptr;
};

struct Scenario
{
    const char *name;
    std::optional<QString> deviceCode; // stored by an earlier login; nullopt: none
    QList<FakeServer::Reply> replies;  // answers to the login requests, in order
    bool weChatCode; // a WeChat code waits when the app becomes active after the first phase
    QStringList requests;
    bool home;
    const char *hudText;
    Kind hudKind;
    // The session afterwards: Token, UserId, IMEICode.
    QStringList session;
};

const QStringList newSession{"tok-1", "10001", "dev-2"};
const QStringList earlierSession{"old-token", "7", "dev-1"};
const QStringList noSession{"", "", ""};

TEST_F(LoginViewControllerTest, LoginScenarios)
{
    const Scenario scenarios[] = {
        {"device code accepted", "dev-1", {session}, false, {byDeviceCode}, true, "", Kind::None, newSession},
        {"device code refused",
         "dev-1",
         {refused},
         false,
         {byDeviceCode},
         false,
         "",
         Kind::None,
         earlierSession},
        {"empty reply is sent again",
         "dev-1",
         {emptyBody, session},
         false,
         {byDeviceCode, byDeviceCode},
         true,
         "",
         Kind::None,
         newSession},
        {"empty replies stop after three tries",
         "dev-1",
         {emptyBody, emptyBody, emptyBody, session},
         false,
         {byDeviceCode, byDeviceCode, byDeviceCode},
         false,
         "",
         Kind::None,
         earlierSession},
        {"device code transport failure",
         "dev-1",
         {serverError},
         false,
         {byDeviceCode},
         false,
         "登陆失败，请重试...",
         Kind::Info,
         earlierSession},
        {"device code Success 1 without Data",
         "dev-1",
         {withoutData},
         false,
         {byDeviceCode},
         false,
         "",
         Kind::None,
         earlierSession},
        {"device code Success 1 without Token",
         "dev-1",
         {withoutToken},
         false,
         {byDeviceCode},
         false,
         "",
         Kind::None,
         earlierSession},
        {"device code refused, then WeChat",
         "dev-1",
         {refused, session},
         true,
         {byDeviceCode, byWeChatAfterRefusal},
         true,
         "",
         Kind::None,
         newSession},
        {"empty device code is none", "", {}, false, {}, false, "", Kind::None, {"old-token", "7", ""}},
        {"no device code, active without a WeChat code",
         std::nullopt,
         {},
         false,
         {},
         false,
         "",
         Kind::None,
         noSession},
        {"WeChat accepted",
         std::nullopt,
         {session},
         true,
         {byWeChatWithoutSession},
         true,
         "",
         Kind::None,
         newSession},
        {"WeChat refused",
         std::nullopt,
         {refused},
         true,
         {byWeChatWithoutSession},
         false,
         "登陆失败，请重试...",
         Kind::Error,
         noSession},
        {"WeChat empty reply is not sent again",
         std::nullopt,
         {emptyBody, session},
         true,
         {byWeChatWithoutSession},
         false,
         "登陆失败，请重试...",
         Kind::Error,
         noSession},
        {"WeChat transport failure",
         std::nullopt,
         {serverError},
         true,
         {byWeChatWithoutSession},
         false,
         "登陆失败，请重试...",
         Kind::Info,
         noSession},
        {"WeChat Success 1 without Data",
         std::nullopt,
         {withoutData},
         true,
         {byWeChatWithoutSession},
         false,
         "登陆失败，请重试...",
         Kind::Error,
         noSession},
    };
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        SetUp();
        if (s.deviceCode)
            storeEarlierSession(*s.deviceCode);
        DeviceIdentifier::store(app().keychain(), "device-1");
        for (const FakeServer::Reply &reply : s.replies)
            server->replyOnce("GET", loginRoute, reply);
        server->reply("GET", loginRoute, refused);

        LoginViewController *screen = openLoginScreen();
        ASSERT_NE(screen, nullptr);
        const qsizetype deviceCodeRequests = s.requests.filter("IMEICode=").size();
        ASSERT_TRUE(server->waitForRequests(deviceCodeRequests));
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
        if (s.weChatCode)
            app().session().saveWXCode(QString("wx-code-1"), "code");
        Application::instance().postBecameActive();
        ASSERT_TRUE(server->waitForRequests(s.requests.size()));
        ASSERT_TRUE(waitUntil([&] { return settled(); }));

        EXPECT_EQ(loginTargets(), s.requests);
        EXPECT_EQ(onHomeScreen(), s.home);
        if (!s.home) {
            EXPECT_TRUE(buttonVisible());
            EXPECT_FALSE(loadingVisible());
            EXPECT_TRUE(screen->needLoginWX());
        }
        EXPECT_EQ(ProgressHud::currentText(), s.hudText);
        EXPECT_EQ(ProgressHud::currentKind(), s.hudKind);
        EXPECT_EQ(QStringList({stored(app().session().getToken()), stored(app().session().getUserId()),
                               stored(app().session().getIMEICode())}),
                  s.session);
        EXPECT_TRUE(app().session().getWXCode().isUndefined()) << "a WeChat code is used once";
        const AppInfo &info = app().appInfo();
        const QStringList appInfo{stored(info.Token()),          stored(info.UserId()),
                                  stored(info.IMEICode()),       stored(info.AndroidVer()),
                                  stored(info.AppleVer()),       stored(info.WinVer()),
                                  stored(info.RewardMsgCount()), stored(info.SingleReward())};
        EXPECT_EQ(appInfo, s.home ? QStringList({"tok-1", "10001", "dev-2", "2.0", "2.1", "2.2", "3", "1"})
                                  : QStringList(8, QString()));

        TearDown();
    }
}

// Each "Data" of a device-code login reply, written as the server's JSON text so numbers arrive as a real
// reply carries them. A value the reply leaves out or sends as null keeps the stored one; a credential that
// is no exact text, or a user id beyond 64 bits, makes the reply one without a usable session.
TEST_F(LoginViewControllerTest, LoginReplyValues)
{
    const struct
    {
        const char *name;
        QByteArray data;
        bool home;
        QStringList session; // Token, UserId, IMEICode afterwards
    } replies[] = {
        {"all three", R"({"Token":"tok-1","UserId":10001,"IMEICode":"dev-2"})", true, newSession},
        {"no IMEICode", R"({"Token":"tok-1","UserId":10001})", true, {"tok-1", "10001", "dev-1"}},
        {"null IMEICode",
         R"({"Token":"tok-1","UserId":10001,"IMEICode":null})",
         true,
         {"tok-1", "10001", "dev-1"}},
        {"null UserId",
         R"({"Token":"tok-1","UserId":null,"IMEICode":"dev-2"})",
         true,
         {"tok-1", "7", "dev-2"}},
        {"exact numbers and an id as text",
         R"({"Token":9007199254740993,"UserId":"10001","IMEICode":123456789012345678})",
         true,
         {"9007199254740993", "10001", "123456789012345678"}},
        {"Token beyond 64 bits", R"({"Token":123456789012345678901234567890,"UserId":10001})", false,
         earlierSession},
        {"IMEICode beyond 64 bits", R"({"Token":"tok-1","IMEICode":12345678901234567890})", false,
         earlierSession},
        {"Token a fraction", R"({"Token":12.5})", false, earlierSession},
        {"Token true", R"({"Token":true})", false, earlierSession},
        {"IMEICode an object", R"({"Token":"tok-1","IMEICode":{"code":"dev-2"}})", false, earlierSession},
        {"UserId 1e308", R"({"Token":"tok-1","UserId":1e308,"IMEICode":"dev-2"})", false, earlierSession},
        {"UserId text beyond 64 bits", R"({"Token":"tok-1","UserId":"99999999999999999999"})", false,
         earlierSession},
        {"UserId not digits", R"({"Token":"tok-1","UserId":"7; DROP"})", false, earlierSession},
    };
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.name);
        SetUp();
        storeEarlierSession("dev-1");
        server->reply("GET", loginRoute, {.body = R"({"Success":1,"Data":)" + reply.data + "}"});

        openLoginScreen();
        ASSERT_TRUE(server->waitForRequests(1));
        ASSERT_TRUE(waitUntil([&] { return settled(); }));

        EXPECT_EQ(onHomeScreen(), reply.home);
        EXPECT_EQ(buttonVisible(), !reply.home);
        EXPECT_EQ(QStringList({stored(app().session().getToken()), stored(app().session().getUserId()),
                               stored(app().session().getIMEICode())}),
                  reply.session);
        TearDown();
    }
}

TEST_F(LoginViewControllerTest, FreshInstallSlidesTheButtonInAndSendsNothing)
{
    LoginViewController *screen = openLoginScreen();
    QWidget *button = outlet("loginButon");
    ASSERT_TRUE(buttonVisible());
    EXPECT_FALSE(loadingVisible());
    const QList<QAbstractAnimation *> slide = platform::Animations::animationsOf(button);
    ASSERT_EQ(slide.size(), 1);
    EXPECT_EQ(slide.first()->duration(), 1000);
    EXPECT_NEAR(platform::Animations::translation(button).y(), 100, 1) << "starts 100 points below";
    ASSERT_TRUE(saveScreenshot(window.get(), "login-sliding-in").size());

    platform::Animations::finishAll(button);
    EXPECT_EQ(platform::Animations::translation(button), QPointF(0, 0));
    EXPECT_EQ(button->geometry(), QRect(62, 533, 250, 50)) << "centred near the bottom, and it stays there";
    ASSERT_TRUE(saveScreenshot(window.get(), "login-button").size());

    Application::instance().postBecameActive();
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->receivedTargets().isEmpty());
    EXPECT_TRUE(screen->needLoginWX());
}

TEST_F(LoginViewControllerTest, SpinnerCoversTheScreenAndTurnsWhileTheDeviceCodeLogsIn)
{
    storeEarlierSession("dev-1");
    server->replyOnce("GET", loginRoute, {200, "application/json", "", 800});
    server->reply("GET", loginRoute, session);
    app().session().saveWXCode(QString("wx-code-1"), "code");
    LoginViewController *screen = openLoginScreen();

    ASSERT_TRUE(loadingVisible());
    EXPECT_FALSE(buttonVisible());
    EXPECT_EQ(outlet("loadingLayout")->geometry(), window->rect());
    auto *ring = screen->findChild<platform::ImageView *>("loadingImage");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(platform::Animations::animationsOf(ring).size(), 1);
    EXPECT_LE((ring->geometry().center() - window->rect().center()).manhattanLength(), 2) << "in the middle";
    ASSERT_TRUE(saveScreenshot(window.get(), "login-loading").size());

    // Becoming active while the device code logs in takes no WeChat code.
    Application::instance().postBecameActive();
    ASSERT_TRUE(waitUntil([&] { return onHomeScreen(); }));
    EXPECT_EQ(loginTargets(), QStringList({byDeviceCode, byDeviceCode}));
    EXPECT_EQ(stored(app().session().getWXCode()), "wx-code-1");
}

TEST_F(LoginViewControllerTest, HideLoadingStopsTheTurn)
{
    LoginViewController *screen = openLoginScreen();
    auto *ring = screen->findChild<platform::ImageView *>("loadingImage");
    screen->showLoading();
    screen->showLoading();
    EXPECT_EQ(platform::Animations::animationsOf(ring).size(), 1);
    screen->hideLoading();
    EXPECT_FALSE(loadingVisible());
    EXPECT_TRUE(platform::Animations::animationsOf(ring).isEmpty());
}

TEST_F(LoginViewControllerTest, WithoutWeChatTheButtonOffersTheAppStore)
{
    QList<QUrl> opened;
    Application::instance().setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    openLoginScreen();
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
    EXPECT_TRUE(weChat->requests.isEmpty());
    Application::instance().setExternalUrlOpener({});
}

TEST_F(LoginViewControllerTest, WithWeChatEachTapAsksForUserInfoWithAFreshState)
{
    setWeChat(RecordingWeChat::Mode::Approving);
    openLoginScreen();
    auto *button = qobject_cast<QPushButton *>(outlet("loginButon"));
    button->click();
    button->click();
    ASSERT_EQ(weChat->requests.size(), 2);
    for (const auto &[scope, state] : weChat->requests) {
        EXPECT_EQ(scope, "snsapi_userinfo");
        EXPECT_EQ(state.size(), 32) << "128 random bits";
    }
    EXPECT_NE(weChat->requests[0].second, weChat->requests[1].second);
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    EXPECT_FALSE(app().weChatAuthState().take(weChat->requests[0].second)) << "superseded";
    EXPECT_TRUE(app().weChatAuthState().take(weChat->requests[1].second));
    EXPECT_FALSE(app().weChatAuthState().take(weChat->requests[1].second)) << "taken once";
    EXPECT_FALSE(app().weChatAuthState().take(""));
}

TEST_F(LoginViewControllerTest, FirstWeChatLoginKeepsTheDeviceUuidAsTheIdentifier)
{
    for (const bool keychainRefuses : {false, true}) {
        SCOPED_TRACE(keychainRefuses);
        SetUp();
        services->keychain()->setFailWrites(keychainRefuses);
        server->reply("GET", loginRoute, refused);
        openLoginScreen();
        app().session().saveWXCode(QString("wx-code-1"), "code");
        Application::instance().postBecameActive();
        ASSERT_TRUE(server->waitForRequests(1));

        const QString uuid = GameUtil::getUUID(app().settings());
        EXPECT_EQ(server->receivedRequests().first().queryValue("IMEI"), uuid);
        EXPECT_EQ(DeviceIdentifier::read(app().keychain()),
                  keychainRefuses ? std::nullopt : std::optional(uuid));
        TearDown();
    }
}

TEST_F(LoginViewControllerTest, ReplyAfterTheScreenIsGoneDoesNothing)
{
    storeEarlierSession("dev-1");
    FakeServer::Reply slowSession = session;
    slowSession.delayMs = 300;
    server->reply("GET", loginRoute, slowSession);
    QPointer<LoginViewController> screen = openLoginScreen();
    ASSERT_TRUE(server->waitForRequests(1));
    window.reset();
    ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));

    // A later request on the same route has had its answer, so the first one's would have come too.
    bool probed = false;
    QObject context;
    platform::HttpClient::get(&context, QUrl(server->baseUrl() + "/api/token/KX_Users/Login?IMEICode=probe"),
                              {[&](const QJsonValue &) { probed = true; }, {}, {}});
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_EQ(stored(app().session().getToken()), "old-token");
    EXPECT_TRUE(app().appInfo().Token().isUndefined());
}

} // namespace
