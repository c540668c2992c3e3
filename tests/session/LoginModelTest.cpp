/*
 * Drives LoginModel against a local FakeServer and a recording WeChat client through every path a
 * login can take. start() runs the device-code login, and becoming active runs the WeChat-code
 * login. The tests also cover retries on empty replies, how each reply value is stored, the WeChat
 * authorisation request, the identifier sent as IMEI, and a reply that arrives after the model is
 * gone. The fixture rebuilds server, services and model for each scenario and records every state,
 * message and signal the model emits. Table rows then compare these recordings with what they
 * expect.
 */
#include "session/LoginModel.h"

#include "LoginReplies.h"
#include "RecordingWeChat.h"
#include "net/ServerValue.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "session/AppInfo.h"
#include "session/DeviceIdentifier.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "util/GameUtil.h"

#include <QJsonObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

using State = LoginModel::State;

namespace {

using namespace loginReplies;

// Shorthand so rows can build a JSON reply from an object literal.
FakeServer::Reply json(const QJsonObject &body)
{
    return FakeServer::jsonReply(body);
}
// A 200 reply with an empty body. The model sends a device-code login again after this, but not a
// WeChat login.
const FakeServer::Reply emptyBody{200, "application/json", "", 0};
// Success without a Data object, and Data without a Token: both count as a reply with no usable
// session.
const FakeServer::Reply withoutData = json({{"Success", 1}});
const FakeServer::Reply withoutToken = json({{"Success", 1}, {"Data", QJsonObject{{"UserId", 5}}}});

// The requests, as the server receives them.
const QString byDeviceCode = "/api/token/KX_Users/Login?IMEICode=dev-1";
// With no stored session the token segment of the path is (null). IMEI carries the identifier each
// scenario stores in the keychain.
const QString byWeChatWithoutSession = "/api/(null)/KX_Users/Login?wxCode=wx-code-1&IMEI=device-1";
// After a refused device-code login, old-token is still in the path, so the refusal did not clear
// the stored session.
const QString byWeChatAfterRefusal = "/api/old-token/KX_Users/Login?wxCode=wx-code-1&IMEI=device-1";

// What the model tells the player, as recorded.
QString info(const QString &text)
{
    // The prefixes let info and error messages share one list, so the order across both kinds is
    // checked too.
    return "info: " + text;
}
QString error(const QString &text)
{
    return "error: " + text;
}

// The server is replaced by each SetUp, and setWeChat replaces services, model and recordings.
// Table tests call SetUp per row, so no queued reply or recorded request carries over between
// rows.
class LoginModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new server starts with no queued replies and no received requests.
        server = std::make_unique<FakeServer>();
        ASSERT_TRUE(server->isListening());
        // WeChat defaults to not installed; tests that need it call setWeChat again after SetUp.
        setWeChat(RecordingWeChat::Mode::NotInstalled);
    }

    // Fresh services with WeChat in that mode, and a fresh model over them that records what it says.
    void setWeChat(RecordingWeChat::Mode mode)
    {
        // The services take ownership of the client, and the raw pointer kept for checks stays
        // valid while they live.
        auto client = std::make_unique<RecordingWeChat>(mode);
        weChat = client.get();
        // The model is destroyed before the services it references are replaced.
        model.reset();
        services = std::make_unique<TestServices>(server->baseUrl(), std::move(client));
        AppServices &a = app();
        model = std::make_unique<LoginModel>(a.server(), a.session(), a.appInfo(), a.playerState(),
                                             a.weChat(), a.weChatAuthState(), a.keychain(), a.settings());
        states.clear();
        messages.clear();
        loggedIn = 0;
        weChatMissing = 0;
        // Connections are made after construction, so only signals emitted from here on are
        // recorded.
        QObject::connect(model.get(), &LoginModel::stateChanged, [this](State state) { states << state; });
        QObject::connect(model.get(), &LoginModel::info, [this](const QString &t) { messages << info(t); });
        QObject::connect(model.get(), &LoginModel::error, [this](const QString &t) { messages << error(t); });
        QObject::connect(model.get(), &LoginModel::loggedIn, [this] { ++loggedIn; });
        QObject::connect(model.get(), &LoginModel::prompt, [this] { ++weChatMissing; });
    }
    AppServices &app() { return services->get(); }

    // A player who logged in on this device before: a session and its device code.
    void storeEarlierSession(const QString &deviceCode)
    {
        // Saved under the keys Token, UserId and IMEICode. earlierSession expects these values to
        // come back wherever a login leaves the session alone.
        app().session().saveToken(QString("old-token"), "Token");
        app().session().saveUserId(7, "UserId");
        app().session().saveImeiCode(deviceCode, "IMEICode");
    }

    // Waits until no login is under way any more.
    bool settle() const
    {
        // Returns false if the model is still loading when waitUntil gives up, and callers assert
        // on that.
        return waitUntil([this] { return !model->isLoading(); });
    }

    QStringList storedSession()
    {
        // Read back as text in the order Token, UserId, IMEICode, so rows can compare against a
        // plain string list such as noSession.
        return {stored(app().session().getToken()), stored(app().session().getUserId()),
                stored(app().session().getIMEICode())};
    }
    static QString stored(QJsonValue value) { return ServerValue::toText(value); }

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<LoginModel> model;
    RecordingWeChat *weChat = nullptr;

    QList<State> states;
    QStringList messages;
    int loggedIn = 0;
    int weChatMissing = 0;
};

// newSession matches sessionData in LoginReplies.h; earlierSession matches storeEarlierSession
// called with dev-1.
const QStringList newSession{"tok-1", "10001", "dev-2"};
const QStringList earlierSession{"old-token", "7", "dev-1"};
const QStringList noSession{"", "", ""};

// Each row starts the model, lets the device-code login (if any) end, then lets the app become active, with a
// WeChat code stored or not, and lets that login end too.
TEST_F(LoginModelTest, LoginScenarios)
{
    const struct
    {
        const char *name;
        std::optional<QString> deviceCode; // stored by an earlier login; nullopt: none
        QList<FakeServer::Reply> replies;  // answers to the login requests, in order
        bool weChatCode; // a WeChat code waits when the app becomes active after the first phase
        // Targets the server received, in order, including a repeated request after an empty
        // reply.
        QStringList requests;
        // Every stateChanged value emitted, in order; needLoginWX and loggedIn are checked against
        // its last entry.
        QList<State> states;
        QStringList messages;
        QStringList session; // Token, UserId, IMEICode afterwards
    } scenarios[] = {
        {.name = "device code accepted",
         .deviceCode = "dev-1",
         .replies = {session},
         .weChatCode = false,
         .requests = {byDeviceCode},
         .states = {State::DeviceCodeLogin, State::LoggedIn},
         .messages = {},
         .session = newSession},
        {.name = "device code refused",
         .deviceCode = "dev-1",
         .replies = {refused},
         .weChatCode = false,
         .requests = {byDeviceCode},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat},
         .messages = {},
         .session = earlierSession},
        {.name = "empty reply is sent again",
         .deviceCode = "dev-1",
         .replies = {emptyBody, session},
         .weChatCode = false,
         .requests = {byDeviceCode, byDeviceCode},
         .states = {State::DeviceCodeLogin, State::LoggedIn},
         .messages = {},
         .session = newSession},
        {.name = "empty replies stop after three tries",
         .deviceCode = "dev-1",
         .replies = {emptyBody, emptyBody, emptyBody, session},
         .weChatCode = false,
         .requests = {byDeviceCode, byDeviceCode, byDeviceCode},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat},
         .messages = {},
         .session = earlierSession},
        {.name = "device code transport failure",
         .deviceCode = "dev-1",
         .replies = {serverError},
         .weChatCode = false,
         .requests = {byDeviceCode},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat},
         .messages = {info(loginFailed)},
         .session = earlierSession},
        {.name = "device code Success 1 without Data",
         .deviceCode = "dev-1",
         .replies = {withoutData},
         .weChatCode = false,
         .requests = {byDeviceCode},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat},
         .messages = {},
         .session = earlierSession},
        {.name = "device code Success 1 without Token",
         .deviceCode = "dev-1",
         .replies = {withoutToken},
         .weChatCode = false,
         .requests = {byDeviceCode},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat},
         .messages = {},
         .session = earlierSession},
        {.name = "device code refused, then WeChat",
         .deviceCode = "dev-1",
         .replies = {refused, session},
         .weChatCode = true,
         .requests = {byDeviceCode, byWeChatAfterRefusal},
         .states = {State::DeviceCodeLogin, State::WaitingForWeChat, State::WeChatLogin, State::LoggedIn},
         .messages = {},
         .session = newSession},
        {.name = "empty device code is none",
         .deviceCode = "",
         .replies = {},
         .weChatCode = false,
         .requests = {},
         .states = {State::WaitingForWeChat},
         .messages = {},
         .session = {"old-token", "7", ""}},
        {.name = "no device code, active without a WeChat code",
         .deviceCode = std::nullopt,
         .replies = {},
         .weChatCode = false,
         .requests = {},
         .states = {State::WaitingForWeChat},
         .messages = {},
         .session = noSession},
        {.name = "WeChat accepted",
         .deviceCode = std::nullopt,
         .replies = {session},
         .weChatCode = true,
         .requests = {byWeChatWithoutSession},
         .states = {State::WaitingForWeChat, State::WeChatLogin, State::LoggedIn},
         .messages = {},
         .session = newSession},
        {.name = "WeChat refused",
         .deviceCode = std::nullopt,
         .replies = {refused},
         .weChatCode = true,
         .requests = {byWeChatWithoutSession},
         .states = {State::WaitingForWeChat, State::WeChatLogin, State::WaitingForWeChat},
         .messages = {error(loginFailed)},
         .session = noSession},
        {.name = "WeChat empty reply is not sent again",
         .deviceCode = std::nullopt,
         .replies = {emptyBody, session},
         .weChatCode = true,
         .requests = {byWeChatWithoutSession},
         .states = {State::WaitingForWeChat, State::WeChatLogin, State::WaitingForWeChat},
         .messages = {error(loginFailed)},
         .session = noSession},
        {.name = "WeChat transport failure",
         .deviceCode = std::nullopt,
         .replies = {serverError},
         .weChatCode = true,
         .requests = {byWeChatWithoutSession},
         .states = {State::WaitingForWeChat, State::WeChatLogin, State::WaitingForWeChat},
         .messages = {info(loginFailed)},
         .session = noSession},
        {.name = "WeChat Success 1 without Data",
         .deviceCode = std::nullopt,
         .replies = {withoutData},
         .weChatCode = true,
         .requests = {byWeChatWithoutSession},
         .states = {State::WaitingForWeChat, State::WeChatLogin, State::WaitingForWeChat},
         .messages = {error(loginFailed)},
         .session = noSession},
    };
    for (const auto &s : scenarios) {
        SCOPED_TRACE(s.name);
        // SetUp rebuilds server, services and model, so each row starts from nothing.
        SetUp();
        if (s.deviceCode)
            storeEarlierSession(*s.deviceCode);
        // Every row stores device-1 as the keychain identifier, which a WeChat login sends as
        // IMEI.
        DeviceIdentifier::store(app().keychain(), "device-1");
        // What an earlier player left in the player's state.
        PlayerState &player = app().playerState();
        // Filled so the checks at the end can tell whether a login reset the player's state or
        // left it.
        player.setUser(std::make_shared<User>());
        player.setWallet(std::make_shared<UserStatic>());
        player.setFriends({std::make_shared<FriendInfo>()});
        // Queued replies are used once each, in order. After them every login request is refused,
        // so spare replies show the model stopped asking: in the three-tries row the fourth reply,
        // a session, is never requested.
        for (const FakeServer::Reply &reply : s.replies)
            server->replyOnce("GET", loginRoute, reply);
        server->reply("GET", loginRoute, refused);

        // Logs in by device code only when an IMEICode is stored. The empty-code row expects no
        // request and goes straight to WaitingForWeChat.
        model->start();
        ASSERT_TRUE(settle());
        // The code is saved only after the first phase has settled, so the device-code login
        // cannot take it.
        if (s.weChatCode)
            app().session().saveWXCode(QString("wx-code-1"), "code");
        // Becoming active starts a WeChat login only when a code waits; otherwise the state stays
        // where the first phase left it.
        model->AppDidBecomeActive();
        ASSERT_TRUE(settle());

        EXPECT_EQ(server->receivedTargets(), s.requests);
        EXPECT_EQ(states, s.states);
        // needLoginWX must be true exactly when the last state is WaitingForWeChat.
        EXPECT_EQ(model->needLoginWX(), s.states.last() == State::WaitingForWeChat);
        EXPECT_EQ(loggedIn, s.states.last() == State::LoggedIn ? 1 : 0);
        EXPECT_EQ(messages, s.messages);
        EXPECT_EQ(storedSession(), s.session);
        // Holds for every row, whether the WeChat login succeeded, failed or never had a code to
        // use.
        EXPECT_TRUE(app().session().getWXCode().isUndefined()) << "a WeChat code is used once";
        const AppInfo &appInfo = app().appInfo();
        const QStringList infoFields{stored(appInfo.Token()),          stored(appInfo.UserId()),
                                     stored(appInfo.IMEICode()),       stored(appInfo.AndroidVer()),
                                     stored(appInfo.AppleVer()),       stored(appInfo.WinVer()),
                                     stored(appInfo.RewardMsgCount()), stored(appInfo.SingleReward())};
        // On success AppInfo holds each Data field as text: RewardMsgCount 3 becomes "3" and
        // UserId 10001 becomes "10001". On any failure all eight fields stay empty, even where the
        // earlier session remains stored.
        EXPECT_EQ(infoFields, loggedIn
                                  ? QStringList({"tok-1", "10001", "dev-2", "2.0", "2.1", "2.2", "3", "1"})
                                  : QStringList(8, QString()));
        // A login starts the player's state afresh with the reward messages waiting; a failure leaves it.
        EXPECT_EQ(player.rewardCount(), loggedIn ? 3 : 0);
        // A successful login drops the user and wallet and empties the friends list; a failed one
        // keeps what the earlier player left.
        EXPECT_EQ(player.user() == nullptr, loggedIn == 1);
        EXPECT_EQ(player.wallet() == nullptr, loggedIn == 1);
        EXPECT_EQ(player.friends().size(), loggedIn ? 0 : 1);
    }
}

// Each "Data" of a device-code login reply, written as the server's JSON text so numbers arrive as a real
// reply carries them. A value the reply leaves out or sends as null keeps the stored one; a credential that
// is no exact text, or a user id beyond 64 bits, makes the reply one without a usable session.
TEST_F(LoginModelTest, LoginReplyValues)
{
    const struct
    {
        const char *name;
        QByteArray data;
        bool loggedIn;
        QStringList session; // Token, UserId, IMEICode afterwards
    } replies[] = {
        {.name = "all three",
         .data = R"({"Token":"tok-1","UserId":10001,"IMEICode":"dev-2"})",
         .loggedIn = true,
         .session = newSession},
        {.name = "no IMEICode",
         .data = R"({"Token":"tok-1","UserId":10001})",
         .loggedIn = true,
         .session = {"tok-1", "10001", "dev-1"}},
        {.name = "null IMEICode",
         .data = R"({"Token":"tok-1","UserId":10001,"IMEICode":null})",
         .loggedIn = true,
         .session = {"tok-1", "10001", "dev-1"}},
        {.name = "null UserId",
         .data = R"({"Token":"tok-1","UserId":null,"IMEICode":"dev-2"})",
         .loggedIn = true,
         .session = {"tok-1", "7", "dev-2"}},
        {.name = "exact numbers and an id as text",
         .data = R"({"Token":9007199254740993,"UserId":"10001","IMEICode":123456789012345678})",
         .loggedIn = true,
         .session = {"9007199254740993", "10001", "123456789012345678"}},
        {.name = "Token beyond 64 bits",
         .data = R"({"Token":123456789012345678901234567890,"UserId":10001})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "IMEICode beyond 64 bits",
         .data = R"({"Token":"tok-1","IMEICode":12345678901234567890})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "Token a fraction",
         .data = R"({"Token":12.5})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "Token true", .data = R"({"Token":true})", .loggedIn = false, .session = earlierSession},
        {.name = "IMEICode an object",
         .data = R"({"Token":"tok-1","IMEICode":{"code":"dev-2"}})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "UserId 1e308",
         .data = R"({"Token":"tok-1","UserId":1e308,"IMEICode":"dev-2"})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "UserId text beyond 64 bits",
         .data = R"({"Token":"tok-1","UserId":"99999999999999999999"})",
         .loggedIn = false,
         .session = earlierSession},
        {.name = "UserId not digits",
         .data = R"({"Token":"tok-1","UserId":"7; DROP"})",
         .loggedIn = false,
         .session = earlierSession},
    };
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.name);
        SetUp();
        // Every row starts with old-token, 7 and dev-1 stored, so any value kept shows up as part
        // of earlierSession.
        storeEarlierSession("dev-1");
        // The Data text is spliced into the body unparsed. 9007199254740993 is 2^53 + 1, which no
        // double holds exactly, and the row still expects those exact digits stored.
        server->reply("GET", loginRoute, {.body = R"({"Success":1,"Data":)" + reply.data + "}"});

        model->start();
        ASSERT_TRUE(settle());

        // A reply with no usable session leaves all three stored values as they were, including
        // fields that were valid on their own: the IMEICode-beyond-64-bits row still keeps
        // old-token.
        EXPECT_EQ(model->state(), reply.loggedIn ? State::LoggedIn : State::WaitingForWeChat);
        EXPECT_EQ(loggedIn, reply.loggedIn ? 1 : 0);
        EXPECT_EQ(storedSession(), reply.session);
    }
}

// Becoming active while the device-code login is still running neither starts a WeChat login nor
// uses up the waiting code.
TEST_F(LoginModelTest, BecomingActiveWhileTheDeviceCodeLogsInTakesNoWeChatCode)
{
    storeEarlierSession("dev-1");
    server->replyOnce("GET", loginRoute, emptyBody);
    server->reply("GET", loginRoute, session);
    app().session().saveWXCode(QString("wx-code-1"), "code");

    model->start();
    // Called before any request has arrived, while the model is still starting the device-code
    // login.
    model->AppDidBecomeActive();
    ASSERT_TRUE(server->waitForRequests(1));
    // Called again after the first request, while the empty reply is being handled and the retry
    // sent.
    model->AppDidBecomeActive();
    ASSERT_TRUE(settle());

    EXPECT_EQ(model->state(), State::LoggedIn);
    EXPECT_EQ(server->receivedTargets(), QStringList({byDeviceCode, byDeviceCode}));
    // The WeChat code stays stored for a later activation.
    EXPECT_EQ(stored(app().session().getWXCode()), "wx-code-1");
}

// With WeChat not installed, a login request emits prompt once, sends no authorisation request and
// stays WaitingForWeChat.
TEST_F(LoginModelTest, WithoutWeChatTheLoginSaysSoAndAsksNothing)
{
    model->start();
    model->requestWeChatLogin();
    EXPECT_EQ(weChatMissing, 1);
    EXPECT_TRUE(weChat->requests.isEmpty());
    EXPECT_EQ(model->state(), State::WaitingForWeChat);
}

TEST_F(LoginModelTest, WithWeChatEachRequestAsksForUserInfoWithAFreshState)
{
    setWeChat(RecordingWeChat::Mode::Approving);
    model->start();
    model->requestWeChatLogin();
    model->requestWeChatLogin();
    ASSERT_EQ(weChat->requests.size(), 2);
    // Each request asks for the userinfo scope and carries its own 32-character state.
    for (const auto &[scope, state] : weChat->requests) {
        EXPECT_EQ(scope, "snsapi_userinfo");
        EXPECT_EQ(state.size(), 32) << "128 random bits";
    }
    EXPECT_NE(weChat->requests[0].second, weChat->requests[1].second);
    EXPECT_EQ(weChatMissing, 0);
    // Only the latest state is kept. The first request's state is rejected, and the current one is
    // accepted on its first take only.
    EXPECT_FALSE(app().weChatAuthState().take(weChat->requests[0].second)) << "superseded";
    EXPECT_TRUE(app().weChatAuthState().take(weChat->requests[1].second));
    EXPECT_FALSE(app().weChatAuthState().take(weChat->requests[1].second)) << "taken once";
    EXPECT_FALSE(app().weChatAuthState().take(""));
}

// Runs once with the keychain accepting writes and once refusing them. Either way the first WeChat
// login sends the settings UUID as IMEI, and it is stored in the keychain only when writes
// succeed.
TEST_F(LoginModelTest, FirstWeChatLoginKeepsTheDeviceUuidAsTheIdentifier)
{
    for (const bool keychainRefuses : {false, true}) {
        SCOPED_TRACE(keychainRefuses);
        SetUp();
        // Set on the fresh services from SetUp, before the model stores anything.
        services->keychain()->setFailWrites(keychainRefuses);
        // A refusal keeps this to one request; only the IMEI it carried is checked.
        server->reply("GET", loginRoute, refused);
        model->start();
        app().session().saveWXCode(QString("wx-code-1"), "code");
        model->AppDidBecomeActive();
        ASSERT_TRUE(settle());

        const QString uuid = GameUtil::getUUID(app().settings());
        ASSERT_EQ(server->receivedRequests().size(), 1);
        EXPECT_EQ(server->receivedRequests().first().queryValue("IMEI"), uuid);
        EXPECT_EQ(DeviceIdentifier::read(app().keychain()),
                  keychainRefuses ? std::nullopt : std::optional(uuid));
    }
}

// The first login stores the identifier. The second login, made after the UUID changed, must still
// send that stored identifier and not the new UUID.
TEST_F(LoginModelTest, LaterWeChatLoginsSendTheStoredIdentifierAfterTheUuidChanges)
{
    server->reply("GET", loginRoute, refused);
    model->start();
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        app().session().saveWXCode(QString("wx-code-1"), "code");
        model->AppDidBecomeActive();
        ASSERT_TRUE(settle());
        // Removing MPUUID from settings makes the next getUUID call produce a different UUID.
        app().settings().remove("MPUUID");
    }
    const QList<FakeServer::Request> requests = server->receivedRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests[0].queryValue("IMEI").isEmpty());
    EXPECT_EQ(requests[1].queryValue("IMEI"), requests[0].queryValue("IMEI"));
    EXPECT_NE(GameUtil::getUUID(app().settings()), requests[0].queryValue("IMEI")) << "a new UUID";
}

TEST_F(LoginModelTest, ReplyAfterTheModelIsGoneDoesNothing)
{
    storeEarlierSession("dev-1");
    FakeServer::Reply slowSession = session;
    // Delayed 300 ms so the model can be destroyed while its request is still waiting for an
    // answer.
    slowSession.delayMs = 300;
    server->reply("GET", loginRoute, slowSession);
    model->start();
    ASSERT_TRUE(server->waitForRequests(1));
    model.reset();

    // A later request on the same route has had its answer, so the first one's would have come too.
    bool probed = false;
    QObject context;
    // The probe hits the same route, so it also gets the 300 ms delayed reply, and it is sent
    // after the first request. Its handler only sets a flag.
    platform::HttpClient::get(&context, QUrl(server->baseUrl() + "/api/token/KX_Users/Login?IMEICode=probe"),
                              {[&](const QJsonValue &) { probed = true; }, {}, {}});
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    // Neither the session nor AppInfo took tok-1 from the delayed reply, and no loggedIn signal
    // was recorded.
    EXPECT_EQ(stored(app().session().getToken()), "old-token");
    EXPECT_TRUE(app().appInfo().Token().isUndefined());
    EXPECT_EQ(loggedIn, 0);
}

} // namespace
