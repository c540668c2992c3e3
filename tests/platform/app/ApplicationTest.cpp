/*
 * Tests platform::Application, a process-wide singleton that turns Qt's application state into
 * lifecycle signals, hands URLs to installed handlers and keeps background tasks until they end or
 * expire. LifecycleRecorder listens to five of those signals only while it exists, so each case
 * creates one just before the call it checks and sees only that call's signals. The instance
 * outlives every test, so the fixture clears both URL handlers in TearDown, and the state-change
 * cases set a starting state before they start recording.
 */
#include "platform/app/Application.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using platform::Application;

namespace {

// Records the lifecycle signals by name while it lives.
class LifecycleRecorder
{
public:
    LifecycleRecorder()
    {
        record(&Application::becameActive, "becameActive");
        record(&Application::willResignActive, "willResignActive");
        record(&Application::didEnterBackground, "didEnterBackground");
        record(&Application::willEnterForeground, "willEnterForeground");
        record(&Application::willTerminate, "willTerminate");
    }

    std::vector<std::string> names;

private:
    void record(void (Application::*signal)(), const char *name)
    {
        // Using m_context as the receiver ties each connection to the recorder: when it is
        // destroyed, Qt drops the connections, so a later signal never pushes into a vector that
        // is gone.
        QObject::connect(&Application::instance(), signal, &m_context,
                         [this, name] { names.push_back(name); });
    }

    // This is declared after names, so it is destroyed first and its connections are cut before
    // names is.
    QObject m_context;
};

class ApplicationTest : public ::testing::Test
{
protected:
    // The singleton keeps handlers between tests, and clearing them stops a lambda that captured a
    // finished test's locals from being called later.
    void TearDown() override
    {
        Application::instance().setOpenUrlHandler(nullptr);
        Application::instance().setExternalUrlOpener(nullptr);
    }

    Application &application = Application::instance();
};

TEST_F(ApplicationTest, PostedNotificationsEmitTheirSignal)
{
    const struct
    {
        std::function<void(Application &)> post;
        std::string signal;
    } cases[] = {
        {[](Application &a) { a.postBecameActive(); }, "becameActive"},
        {[](Application &a) { a.postWillResignActive(); }, "willResignActive"},
        {[](Application &a) { a.postDidEnterBackground(); }, "didEnterBackground"},
        {[](Application &a) { a.postWillEnterForeground(); }, "willEnterForeground"},
        {[](Application &a) { a.postWillTerminate(); }, "willTerminate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.signal);
        LifecycleRecorder recorder;
        c.post(application);
        // Each post call gives exactly its one signal and nothing else.
        EXPECT_EQ(recorder.names, std::vector<std::string>{c.signal});
    }
}

TEST_F(ApplicationTest, StateChangesBecomeNotificationsInOrder)
{
    using S = std::vector<std::string>;
    // Going down from Active passes through willResignActive before didEnterBackground. Coming up
    // from Hidden or Suspended passes through willEnterForeground before becameActive. Hidden to
    // Suspended and a repeated state emit nothing.
    const struct
    {
        Qt::ApplicationState from;
        Qt::ApplicationState to;
        S expected;
    } cases[] = {
        {Qt::ApplicationInactive, Qt::ApplicationActive, S{"becameActive"}},
        {Qt::ApplicationActive, Qt::ApplicationInactive, S{"willResignActive"}},
        {Qt::ApplicationActive, Qt::ApplicationHidden, S{"willResignActive", "didEnterBackground"}},
        {Qt::ApplicationActive, Qt::ApplicationSuspended, S{"willResignActive", "didEnterBackground"}},
        {Qt::ApplicationInactive, Qt::ApplicationHidden, S{"didEnterBackground"}},
        {Qt::ApplicationHidden, Qt::ApplicationInactive, S{"willEnterForeground"}},
        {Qt::ApplicationSuspended, Qt::ApplicationActive, S{"willEnterForeground", "becameActive"}},
        {Qt::ApplicationHidden, Qt::ApplicationSuspended, S{}},
        {Qt::ApplicationActive, Qt::ApplicationActive, S{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The starting state is set before the recorder exists, so only the from-to step's signals
        // are compared.
        application.handleApplicationState(c.from);
        LifecycleRecorder recorder;
        application.handleApplicationState(c.to);
        EXPECT_EQ(recorder.names, c.expected);
    }
}

TEST_F(ApplicationTest, FollowsTheGuiApplicationsState)
{
    application.handleApplicationState(Qt::ApplicationActive);
    LifecycleRecorder recorder;
    // Emitting QGuiApplication's own signal shows that Application follows it. The two steps give
    // the same four signals, in the same order, as the table.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"willResignActive", "didEnterBackground",
                                                        "willEnterForeground", "becameActive"}));
}

TEST_F(ApplicationTest, OpenUrlReturnsWhatTheHandlerReturns)
{
    // The query holds an escaped ampersand, so the comparison below shows the handler gets the URL
    // unchanged.
    const QUrl url("wx0000000000000000://oauth?code=a%26b&state=1");
    EXPECT_FALSE(application.openUrl(url)) << "no handler";

    // Both answers are tried to show that openUrl passes on the handler's own result.
    for (const bool handled : {true, false}) {
        QUrl received;
        application.setOpenUrlHandler([&](const QUrl &u) {
            received = u;
            return handled;
        });
        EXPECT_EQ(application.openUrl(url), handled);
        EXPECT_EQ(received, url);
    }
}

TEST_F(ApplicationTest, ExternalUrlsGoThroughTheOpener)
{
    std::vector<QUrl> opened;
    // The opener reports failure, and openExternalUrl returns that, yet lastExternalUrl still
    // records the URL.
    application.setExternalUrlOpener([&](const QUrl &url) {
        opened.push_back(url);
        return false;
    });
    const QUrl storePage("https://example.com/app/store?id=1");
    EXPECT_FALSE(application.openExternalUrl(storePage));
    EXPECT_EQ(opened, std::vector<QUrl>{storePage});
    EXPECT_EQ(application.lastExternalUrl(), storePage);
}

TEST_F(ApplicationTest, EachBackgroundTaskIsEndedByItsOwnHandlerNewestFirst)
{
    std::vector<std::string> expired;
    int upload = Application::invalidBackgroundTask;
    int save = Application::invalidBackgroundTask;
    // Each handler ends its own task and checks the other one, which pins the order: save expires
    // while upload still runs, and upload finds save already ended.
    upload = application.beginBackgroundTask([&] {
        expired.push_back("upload");
        EXPECT_FALSE(application.isBackgroundTaskRunning(save)) << "the newer task expired first";
        application.endBackgroundTask(upload);
    });
    save = application.beginBackgroundTask([&] {
        expired.push_back("save");
        EXPECT_TRUE(application.isBackgroundTaskRunning(upload));
        application.endBackgroundTask(save);
    });
    // Ids start above invalidBackgroundTask and grow, so the later task has the larger id.
    EXPECT_GT(upload, Application::invalidBackgroundTask);
    EXPECT_GT(save, upload);
    EXPECT_FALSE(application.isBackgroundTaskRunning(Application::invalidBackgroundTask));

    application.expireBackgroundTasks();

    EXPECT_EQ(expired, (std::vector<std::string>{"save", "upload"}));
    EXPECT_FALSE(application.isBackgroundTaskRunning(upload));
    EXPECT_FALSE(application.isBackgroundTaskRunning(save));
}

TEST_F(ApplicationTest, EndingOneBackgroundTaskLeavesTheOthers)
{
    int firstExpired = 0;
    int secondExpired = 0;
    const int first = application.beginBackgroundTask([&] { ++firstExpired; });
    const int second = application.beginBackgroundTask([&] { ++secondExpired; });

    application.endBackgroundTask(first);
    EXPECT_FALSE(application.isBackgroundTaskRunning(first));
    EXPECT_TRUE(application.isBackgroundTaskRunning(second));

    // The second handler does not end its task: expiry ends it anyway, and runs no handler twice.
    application.expireBackgroundTasks();
    application.expireBackgroundTasks();
    // The first task was ended before expiry, so its handler never ran.
    EXPECT_EQ(firstExpired, 0);
    EXPECT_EQ(secondExpired, 1);
    EXPECT_FALSE(application.isBackgroundTaskRunning(second));
}

} // namespace

// Where Qt's translations are installed, Qt's own texts come in Chinese: standard buttons and a text field's
// context menu.
TEST(ApplicationTranslationTest, QtSpeaksChinese)
{
    // The test is skipped rather than failed where the Chinese catalogue is absent from Qt's
    // translations directory.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's translations are not installed here";
    ASSERT_TRUE(Application::installQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
    // Only the start is compared, so any text that follows the translated word does not matter.
    EXPECT_TRUE(QCoreApplication::translate("QLineEdit", "&Copy").startsWith("复制"));
}
