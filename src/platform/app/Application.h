#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <map>

namespace platform {

// The process's one application object: lifecycle notifications, the entry for URLs that open the app, URLs
// the app hands to other programs, and background tasks that ask for time before the app is put away.
class Application : public QObject
{
    Q_OBJECT

public:
    enum class LifecycleEvent
    {
        BecameActive,
        WillResignActive,
        DidEnterBackground,
        WillEnterForeground,
        WillTerminate,
    };

    static constexpr int invalidBackgroundTask = 0;

    // Made on first use; needs the QCoreApplication to exist.
    static Application &instance();

    // Qt's own texts (standard buttons, context menus, dialogs) in Chinese, as the rest of the interface is,
    // whatever the machine's locale: installs Qt's zh_CN translations from Qt's translations folder. Called
    // once at start, before the first window. Where they are not installed, logs one warning and returns
    // false; Qt's texts then stay English.
    static bool installQtTranslations();
    // Dates, day and month names and numbers as the widgets show them, in Chinese too, whatever the machine's
    // locale: zh_CN becomes the default locale, which every widget made afterwards takes. Called once at
    // start, before the first window.
    static void installChineseLocale();

    // Emits the matching signal. The platform's notifications arrive through here; tests and the desktop
    // simulation post them the same way.
    void post(LifecycleEvent event);
    void postBecameActive() { post(LifecycleEvent::BecameActive); }
    void postWillResignActive() { post(LifecycleEvent::WillResignActive); }
    void postDidEnterBackground() { post(LifecycleEvent::DidEnterBackground); }
    void postWillEnterForeground() { post(LifecycleEvent::WillEnterForeground); }
    void postWillTerminate() { post(LifecycleEvent::WillTerminate); }

    // Turns a change of the GUI application's state into lifecycle notifications: leaving Active resigns,
    // reaching Hidden or Suspended enters the background, coming back from them enters the foreground before
    // becoming active. Connected to QGuiApplication::applicationStateChanged.
    void handleApplicationState(Qt::ApplicationState state);

    // A URL that asks the app to open something (on the desktop: a URL on the command line, handed over by
    // main). Returns what the handler returns, false when there is none.
    using UrlHandler = std::function<bool(const QUrl &)>;
    void setOpenUrlHandler(UrlHandler handler);
    bool openUrl(const QUrl &url);

    // Hands a URL to another program (a store page to the browser). The opener is QDesktopServices by
    // default; an empty one restores it.
    void setExternalUrlOpener(UrlHandler opener);
    bool openExternalUrl(const QUrl &url);
    QUrl lastExternalUrl() const { return m_lastExternalUrl; }

    // Work that asks to go on after the app leaves the foreground. When its time is up the expiration handler
    // runs; it should end the task. Main thread only.
    int beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(int id);
    bool isBackgroundTaskRunning(int id) const;
    // Runs the expiration handler of every running task, newest first; a task its handler left running is
    // ended afterwards, since its time is over either way.
    void expireBackgroundTasks();

signals:
    void becameActive();
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void willTerminate();

private:
    Application();

    Qt::ApplicationState m_state = Qt::ApplicationInactive;
    UrlHandler m_openUrlHandler;
    UrlHandler m_externalUrlOpener;
    QUrl m_lastExternalUrl;
    int m_lastBackgroundTask = invalidBackgroundTask;
    std::map<int, std::function<void()>> m_backgroundTasks;
};

} // namespace platform
