/*
 * Tests the simulated chat client. Its mode, read from the RUNQUEST_WECHAT environment variable,
 * decides whether it reports itself installed and whether requests are approved, denied or
 * cancelled. Sending an auth or share request makes the app resign active at once. Later the
 * client opens an answer URL through the Application's open-URL handler and then makes the app
 * active again. AppSide installs that handler, passes each URL to handleOpenUrl with itself as
 * receiver, and writes lifecycle signals and parsed responses into one ordered list.
 */
#include "platform/wechat/SimulatedWeChatClient.h"

#include "platform/app/Application.h"
#include "platform/wechat/WeChatAnswerUrl.h"
#include "platform/wechat/WeChatAuthResponse.h"
#include "platform/wechat/WeChatResponseReceiver.h"
#include "platform/wechat/WeChatShareResponse.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using platform::Application;
using platform::SimulatedWeChatClient;
using Mode = platform::SimulatedWeChatClient::Mode;

namespace {

// The client builds its answer URLs with this scheme and accepts only URLs that use it.
const QString scheme = "wxtest";

// What came back to the app, in order: lifecycle notifications, and the responses of the URLs it was opened
// with, handed to the client as the app's open-URL entry does.
class AppSide : public platform::WeChatResponseReceiver
{
public:
    // The handler holds the client by reference, so an AppSide must not outlive its client. The
    // destructor clears the handler so that no later URL reaches a destroyed AppSide.
    explicit AppSide(SimulatedWeChatClient &client)
    {
        Application &application = Application::instance();
        application.setOpenUrlHandler(
            [this, &client](const QUrl &url) { return client.handleOpenUrl(url, this); });
        // `m_context` is the connection context, so both connections drop when the AppSide is
        // destroyed and their lambdas never run on a dead object.
        QObject::connect(&application, &Application::willResignActive, &m_context,
                         [this] { events << "willResignActive"; });
        QObject::connect(&application, &Application::becameActive, &m_context,
                         [this] { events << "becameActive"; });
    }
    ~AppSide() override { Application::instance().setOpenUrlHandler({}); }

    void onResponse(const platform::WeChatResponse &response) override
    {
        // Only auth and share responses are logged, and any other response type is ignored.
        if (const auto *auth = dynamic_cast<const platform::WeChatAuthResponse *>(&response)) {
            events << QString("auth %1").arg(auth->errorCode());
            codes << auth->code();
            // The code and state are logged even when empty, so a refusal still adds one entry.
            states << auth->state();
        } else if (dynamic_cast<const platform::WeChatShareResponse *>(&response)) {
            events << QString("share %1").arg(response.errorCode());
        }
    }

    QStringList events;
    QStringList codes;
    QStringList states;

private:
    QObject m_context;
};

// A real 8×8 PNG, encoded in memory, gives an approved share an image that can be decoded without
// writing a file.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList sharedFiles()
{
    // Only files are counted, so a share test can compare the count before and after one request.
    return QDir(SimulatedWeChatClient::sharedImagesFolder()).entryList(QDir::Files);
}

TEST(SimulatedWeChatClientTest, ModeComesFromTheEnvironment)
{
    const struct
    {
        const char *setting;
        Mode mode;
    } cases[] = {
        {nullptr, Mode::NotInstalled},         {"", Mode::NotInstalled},
        {"not installed", Mode::NotInstalled}, {"installed", Mode::Approving},
        {"installed-deny", Mode::Denying},     {"installed-cancel", Mode::Cancelling},
        {"yes please", Mode::NotInstalled},
    };
    // Unset, empty and unknown settings all give NotInstalled. Only the exact "installed" forms
    // select a responding mode.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        if (c.setting)
            qputenv("RUNQUEST_WECHAT", c.setting);
        else
            qunsetenv("RUNQUEST_WECHAT");
        EXPECT_EQ(SimulatedWeChatClient::modeFromEnvironment(), c.mode);
    }
    // Unsetting again keeps the variable from leaking into later tests.
    qunsetenv("RUNQUEST_WECHAT");
}

TEST(SimulatedWeChatClientTest, NotInstalledSendsNothing)
{
    SimulatedWeChatClient client(Mode::NotInstalled, scheme, 0);
    AppSide app(client);
    EXPECT_FALSE(client.isInstalled());
    EXPECT_FALSE(client.sendAuthRequest("snsapi_userinfo", "abc"));
    EXPECT_FALSE(client.sendImageToTimeline({}, pngBytes()));
    // Processing events gives any wrongly queued answer a chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.events.isEmpty());
}

TEST(SimulatedWeChatClientTest, AuthorisationLeavesTheAppAndAnswersThroughItsUrlBeforeItIsActiveAgain)
{
    const struct
    {
        Mode mode;
        const char *answer;
        bool hasCode;
    } cases[] = {
        {Mode::Approving, "auth 0", true},
        {Mode::Denying, "auth -4", false},
        {Mode::Cancelling, "auth -2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        SimulatedWeChatClient client(c.mode, scheme, 0);
        AppSide app(client);
        ASSERT_TRUE(client.sendAuthRequest("snsapi_userinfo", "state1"));
        EXPECT_EQ(app.events, QStringList{"willResignActive"})
            << "the answer comes later, never inside the call";
        // The three entries are the resign event, the answer, and becameActive, which arrives
        // after the answer.
        ASSERT_TRUE(waitUntil([&] { return app.events.size() == 3; }));
        EXPECT_EQ(app.events, QStringList({"willResignActive", c.answer, "becameActive"}));
        EXPECT_EQ(app.states, QStringList{"state1"});
        if (c.hasCode)
            EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{32}$").match(app.codes.value(0)).hasMatch());
        else
            EXPECT_EQ(app.codes, QStringList{""});
    }
}

TEST(SimulatedWeChatClientTest, EveryApprovalCarriesAFreshCode)
{
    SimulatedWeChatClient client(Mode::Approving, scheme, 0);
    AppSide app(client);
    client.sendAuthRequest("snsapi_userinfo", "s1");
    client.sendAuthRequest("snsapi_userinfo", "s2");
    ASSERT_TRUE(waitUntil([&] { return app.codes.size() == 2; }));
    // Two pending approvals are answered separately, with distinct codes and with states in
    // request order.
    EXPECT_NE(app.codes[0], app.codes[1]);
    EXPECT_EQ(app.states, QStringList({"s1", "s2"}));
}

TEST(SimulatedWeChatClientTest, ShareSavesTheImageWhenApprovedAndAnswersWithItsOutcome)
{
    const struct
    {
        Mode mode;
        QByteArray png;
        const char *answer;
        int filesAdded;
    } cases[] = {
        {Mode::Approving, pngBytes(), "share 0", 1},
        {Mode::Approving, "not an image", "share -3", 0},
        {Mode::Cancelling, pngBytes(), "share -2", 0},
        {Mode::Denying, pngBytes(), "share -3", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // The shared images folder may hold files from earlier runs, so counts are compared
        // relative to the count before the request.
        const qsizetype before = sharedFiles().size();
        SimulatedWeChatClient client(c.mode, scheme, 0);
        AppSide app(client);
        ASSERT_TRUE(client.sendImageToTimeline(QImage(), c.png));
        ASSERT_TRUE(waitUntil([&] { return app.events.size() == 3; }));
        EXPECT_EQ(app.events, QStringList({"willResignActive", c.answer, "becameActive"}));
        EXPECT_EQ(sharedFiles().size(), before + c.filesAdded);
    }
}

TEST(SimulatedWeChatClientTest, HandlesOnlyItsOwnAnswers)
{
    SimulatedWeChatClient client(Mode::Approving, scheme, 0);
    AppSide app(client);
    EXPECT_TRUE(client.handleOpenUrl(platform::WeChatAnswerUrl::share(scheme, 0), &app));
    // A URL with the right scheme and an unknown parameter, or with a different scheme, is refused
    // and never reaches the receiver.
    EXPECT_FALSE(client.handleOpenUrl(QUrl("wxtest://oauth?code=abc&evil=1"), &app));
    EXPECT_FALSE(client.handleOpenUrl(QUrl("https://example.com/oauth?code=abc"), &app));
    EXPECT_EQ(app.events, QStringList{"share 0"});
    // With a null receiver, a valid answer is still reported as handled.
    EXPECT_TRUE(client.handleOpenUrl(platform::WeChatAnswerUrl::share(scheme, 0), nullptr));
}

TEST(SimulatedWeChatClientTest, AnswerDueAfterTheClientIsGoneIsDropped)
{
    int opened = 0;
    // The comma expression counts the call and then returns true.
    Application::instance().setOpenUrlHandler([&](const QUrl &) { return ++opened, true; });
    {
        SimulatedWeChatClient client(Mode::Approving, scheme, 0);
        client.sendAuthRequest("snsapi_userinfo", "s1");
    }
    // Both requests use the same delay, and the destroyed client's request was sent first. So once
    // the probe's answer arrives, a surviving earlier answer would also have arrived, and a count
    // of exactly 1 shows it was dropped.
    SimulatedWeChatClient probe(Mode::Approving, scheme, 0);
    probe.sendAuthRequest("snsapi_userinfo", "s2");
    EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);
    Application::instance().setOpenUrlHandler({});
}

} // namespace
