/*
 * Tests AppDelegate against TestServices built around a QuietWeChat, whose recorded states let a
 * test answer the exact authorisation request the login sent. Each test builds its own delegate on
 * those services. It drives the delegate through launch, openUrl and the Application's posted
 * lifecycle events, then checks the WeChat client, the session's stored code, visible alerts, the
 * log and the documents folder. Alerts are listed globally, so TearDown dismisses any still
 * showing before the next test runs.
 */
#include "app/AppDelegate.h"

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/map/OfflineMapService.h"
#include "platform/storage/DataStore.h"
#include "platform/ui/Alert.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "platform/wechat/WeChatAnswerUrl.h"
#include "session/LoginModel.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "testserver/CityMapRoutes.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::Alert;
using platform::Application;
using platform::SimulatedWeChatClient;
using platform::WeChatAnswerUrl;

namespace {

// A simulated WeChat that never answers by itself, so each test opens the app with the answer it needs; it
// keeps the states the login sent.
class QuietWeChat : public SimulatedWeChatClient
{
public:
    QuietWeChat() : SimulatedWeChatClient(Mode::Approving, platform::BuildSettings::urlScheme(), 3600 * 1000)
    {}
    bool sendAuthRequest(const QString &scope, const QString &state) override
    {
        // The state is recorded before forwarding, so requestAuthorisation can read the newest one
        // from states.
        states << state;
        return SimulatedWeChatClient::sendAuthRequest(scope, state);
    }
    QStringList states;
};

class AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw pointer is kept before ownership moves into TestServices, which holds the client
        // for the rest of the test.
        auto client = std::make_unique<QuietWeChat>();
        weChat = client.get();
        services = std::make_unique<TestServices>(QString(), std::move(client));
    }
    void TearDown() override
    {
        // Alert::visibleAlerts is global, so an alert left open here would make a later test's
        // no-alert check fail.
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismissWithoutAction();
    }

    static QString scheme() { return platform::BuildSettings::urlScheme(); }
    // toString gives an empty string when the stored value is not a string, so an undefined code
    // compares unequal to any named code.
    QString storedCode() { return services->get().session().getWXCode().toString(); }

    // The state of a real authorisation request: the login's, with WeChat installed.
    QString requestAuthorisation()
    {
        AppServices &app = services->get();
        // The LoginModel is built from the same services the delegate uses, so the state it
        // registers in weChatAuthState is the one the delegate's answers are checked against.
        LoginModel login(app.server(), app.session(), app.appInfo(), app.playerState(), app.weChat(),
                         app.weChatAuthState(), app.keychain(), app.settings());
        login.requestWeChatLogin();
        // If nothing was sent, the index is -1 and value returns an empty QString instead of
        // failing.
        return weChat->states.value(weChat->states.size() - 1);
    }

    QuietWeChat *weChat = nullptr;
    std::unique_ptr<TestServices> services;
};

TEST_F(AppDelegateTest, LaunchRegistersTheAppIdWithWeChat)
{
    LogCapture console;
    AppDelegate delegate(services->get());
    EXPECT_TRUE(delegate.didFinishLaunching());
    EXPECT_EQ(weChat->registeredAppId(), platform::BuildSettings::appId());
    // The id is also checked to be non-empty, so an empty build setting cannot pass on equality
    // alone.
    EXPECT_FALSE(weChat->registeredAppId().isEmpty());
    EXPECT_TRUE(console.lines().contains("------1.000000"));
}

// The offline maps start with the app, behind its first frame, and RUNQUEST_DOWNLOAD_CITY downloads a city.
TEST_F(AppDelegateTest, LaunchStartsTheOfflineMapsAndTheDownloadAskedFor)
{
    FakeServer server;
    CityMapRoutes().install(server);
    TestServices withMaps(server.baseUrl());
    AppDelegate delegate(withMaps.get());
    // The variable is removed right after launch and before the assertion, so only the launch
    // could have read it, and it cannot leak into later tests if the launch fails.
    qputenv("RUNQUEST_DOWNLOAD_CITY", "440300");
    const bool launched = delegate.didFinishLaunching();
    qunsetenv("RUNQUEST_DOWNLOAD_CITY");
    ASSERT_TRUE(launched);
    const platform::OfflineMapService &maps = withMaps->offlineMaps();
    // Just after launch the service has not started yet. The package then appears asynchronously,
    // and its file is written under the test's data folder.
    EXPECT_FALSE(maps.isStarted());
    ASSERT_TRUE(waitUntil([&] { return maps.library().package(440300) != nullptr; }));
    EXPECT_TRUE(QFileInfo::exists(withMaps.dataFolder() + "/maps/cities/440300.rqmap"));
}

TEST_F(AppDelegateTest, ShareAnswerShowsItsOutcome)
{
    const struct
    {
        int errorCode;
        const char *message;
    } cases[] = {{0, "恭喜您分享朋友圈成功!"}, {-2, "您取消了分享!"}, {5, "分享失败!"}};
    // One delegate takes all three answers in turn, so each alert must be tapped away before the
    // next answer, or the check for exactly one visible alert would fail.
    AppDelegate delegate(services->get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errorCode);
        ASSERT_TRUE(delegate.openUrl(WeChatAnswerUrl::share(scheme(), c.errorCode)));
        ASSERT_EQ(Alert::visibleAlerts().size(), 1);
        Alert *alert = Alert::visibleAlerts().first();
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});
        alert->tapButton(0);
        EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    }
}

TEST_F(AppDelegateTest, AuthorisationCodeIsKeptOnlyForTheLoginScreensOwnApprovedRequest)
{
    enum class Answer
    {
        ApprovedWithExpectedState,
        ApprovedWithOtherState,
        ApprovedWithoutState,
        DeniedWithExpectedState,
        CancelledWithExpectedState,
    };
    // Only an approval whose state matches the login's outstanding request replaces the stored
    // code, and every other row keeps oldcode. In the row with no request, an empty answer state
    // meets an empty expected state, and still nothing is stored.
    const struct
    {
        const char *name;
        Answer answer;
        bool requestOutstanding;
        const char *storedCode;
    } cases[] = {
        {"approved, expected state", Answer::ApprovedWithExpectedState, true, "newcode"},
        {"approved, another state", Answer::ApprovedWithOtherState, true, "oldcode"},
        {"approved, no state", Answer::ApprovedWithoutState, true, "oldcode"},
        {"approved, no state, nothing asked", Answer::ApprovedWithoutState, false, "oldcode"},
        {"denied, expected state", Answer::DeniedWithExpectedState, true, "oldcode"},
        {"cancelled, expected state", Answer::CancelledWithExpectedState, true, "oldcode"},
    };
    AppDelegate delegate(services->get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from oldcode, so a row that wrongly stored newcode cannot make a later
        // row pass.
        services->get().session().saveWXCode(QString("oldcode"), "code");
        // A request answered in an earlier row must not leave its state behind.
        services->get().weChatAuthState().take(weChat->states.value(weChat->states.size() - 1));
        // With no outstanding request the state stays empty and is never sent to the answer
        // builders.
        const QString state = c.requestOutstanding ? requestAuthorisation() : QString();
        QUrl answer;
        switch (c.answer) {
        case Answer::ApprovedWithExpectedState:
            answer = WeChatAnswerUrl::approvedAuth(scheme(), "newcode", state);
            break;
        case Answer::ApprovedWithOtherState:
            answer = WeChatAnswerUrl::approvedAuth(scheme(), "newcode", "0123456789abcdef");
            break;
        case Answer::ApprovedWithoutState:
            answer = WeChatAnswerUrl::approvedAuth(scheme(), "newcode", "");
            break;
        case Answer::DeniedWithExpectedState:
            answer = WeChatAnswerUrl::refusedAuth(scheme(), -4, state);
            break;
        case Answer::CancelledWithExpectedState:
            answer = WeChatAnswerUrl::refusedAuth(scheme(), -2, state);
            break;
        }
        EXPECT_TRUE(delegate.openUrl(answer)) << "a well-formed answer is WeChat's, taken or not";
        EXPECT_EQ(storedCode(), c.storedCode);
        // None of these authorisation answers shows an alert, unlike the share answers.
        EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    }
}

TEST_F(AppDelegateTest, ReplayedApprovalIsIgnored)
{
    AppDelegate delegate(services->get());
    // The request is made first, and the approval carries its state.
    const QUrl answer = WeChatAnswerUrl::approvedAuth(scheme(), "firstcode", requestAuthorisation());
    ASSERT_TRUE(delegate.openUrl(answer));
    ASSERT_EQ(storedCode(), "firstcode");

    services->get().session().saveWXCode(QJsonValue(), "code"); // the login used it
    // Opening the same URL again is still claimed as WeChat's, but it must store nothing, so the
    // code stays undefined rather than becoming firstcode again.
    EXPECT_TRUE(delegate.openUrl(answer));
    EXPECT_TRUE(services->get().session().getWXCode().isUndefined());
}

TEST_F(AppDelegateTest, OpenUrlAnswersExactlyWhatTheWeChatClientAnswers)
{
    AppDelegate delegate(services->get());
    const struct
    {
        QUrl url;
        bool handled;
    } cases[] = {
        {WeChatAnswerUrl::share(scheme(), 0), true},
        {WeChatAnswerUrl::approvedAuth(scheme(), "abc", "def"), true},
        {QUrl(scheme() + "://oauth?code=abc&redirect=x"), false},
        {QUrl("https://example.com/"), false},
        {QUrl(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        // The client is asked first, with no delegate object. Its answer becomes the expectation
        // for both delegate overloads and for the application's entry point.
        const bool client = weChat->handleOpenUrl(c.url, nullptr);
        EXPECT_EQ(client, c.handled);
        EXPECT_EQ(delegate.openUrl(c.url), client);
        EXPECT_EQ(delegate.openUrl(c.url, "com.example.other", QVariant()), client);
        EXPECT_EQ(Application::instance().openUrl(c.url), client) << "the application's entry leads here";
        // Handled answers can raise alerts, which are dismissed so each row starts with none.
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismissWithoutAction();
    }
}

TEST_F(AppDelegateTest, EachBackgroundEntryRunsATaskEndedByItsOwnHandler)
{
    LogCapture console;
    AppDelegate delegate(services->get());
    Application &application = Application::instance();
    // Two background entries with a foreground in between each start a task. backgroundTask()
    // reports the current one, so reading it after each entry captures both ids.
    application.postDidEnterBackground();
    const int first = delegate.backgroundTask();
    application.postWillEnterForeground();
    application.postDidEnterBackground();
    const int second = delegate.backgroundTask();
    ASSERT_NE(first, Application::invalidBackgroundTask);
    ASSERT_NE(second, first);
    EXPECT_TRUE(application.isBackgroundTaskRunning(first));
    EXPECT_TRUE(application.isBackgroundTaskRunning(second));

    // Newest first: the second task's handler runs before the first's.
    application.expireBackgroundTasks();
    EXPECT_FALSE(application.isBackgroundTaskRunning(first));
    EXPECT_FALSE(application.isBackgroundTaskRunning(second));
    // With both tasks expired, the delegate holds the invalid id, and the log has no warning about
    // a task outliving its handler.
    EXPECT_EQ(delegate.backgroundTask(), Application::invalidBackgroundTask);
    EXPECT_FALSE(console.text().contains("not ended by its expiration handler"))
        << console.text().toStdString();
}

TEST_F(AppDelegateTest, TerminatingTwiceLeavesOneDataStoreAndSavesNothing)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Removing any earlier store makes the existence checks in this test meaningful.
    QFile::remove(documents + "/Tavren.sqlite");
    LogCapture console;
    AppDelegate delegate(services->get());
    EXPECT_EQ(delegate.applicationDocumentsDirectory(), documents);
    delegate.didFinishLaunching();
    EXPECT_FALSE(QFile::exists(documents + "/Tavren.sqlite")) << "the store is made on first use only";

    // Terminating twice must reuse the one store, and the exit line is logged each time, hence the
    // count of 2.
    Application::instance().postWillTerminate();
    Application::instance().postWillTerminate();

    // Hidden files are listed too, so this proves the store is the only file left in the documents
    // folder.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"Tavren.sqlite"});
    ASSERT_NE(delegate.managedObjectContext(), nullptr);
    EXPECT_FALSE(delegate.managedObjectContext()->hasChanges());
    EXPECT_EQ(delegate.managedObjectModel(), "Tavren");
    EXPECT_EQ(console.lines().count("----------程序已退出----------"), 2);
}

// A store the database refuses leaves the app without one: the reason is logged once, and terminating saves
// nothing.
TEST_F(AppDelegateTest, AStoreThatCannotOpenIsLoggedAndLeftOut)
{
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tavren.sqlite";
    QFile::remove(file);
    // A folder at the store's path makes the database refuse to open it. The scope guard removes
    // the folder even when an assertion returns early.
    ASSERT_TRUE(QDir().mkpath(file));
    const auto removeFolder = qScopeGuard([&] { QDir(file).removeRecursively(); });
    LogCapture console;
    AppDelegate delegate(services->get());

    // Asking for the context opens the store, which is where the failure is logged. Terminating
    // afterwards must not log it a second time.
    EXPECT_EQ(delegate.managedObjectContext(), nullptr);
    Application::instance().postWillTerminate();

    const QStringList unresolved = console.lines(QtWarningMsg).filter("Unresolved error");
    ASSERT_EQ(unresolved.size(), 1) << console.text().toStdString();
    // The line is the prefix, the store's path, a comma and a space, then the database's own text.
    EXPECT_TRUE(unresolved.first().startsWith("Unresolved error " + file + ", "));
    EXPECT_GT(unresolved.first().size(), QString("Unresolved error " + file + ", ").size())
        << "the database's reason follows";
}

} // namespace
