/*
 * Implements the process-wide Application singleton. It mirrors the GUI application's state and
 * turns each change into an ordered series of lifecycle signals, and it turns the core
 * application's aboutToQuit into WillTerminate. URLs go through replaceable handlers. Background
 * tasks live in a map from increasing ids to expiration handlers, and expiring them runs each
 * handler and then ends any task still left. Translation and locale setup are static and touch
 * only Qt's global state.
 */
#include "platform/app/Application.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <vector>

namespace platform {

namespace {

// Hidden and Suspended count as background; Active and Inactive do not, so going from Active to
// Inactive resigns without entering the background.
bool isBackground(Qt::ApplicationState state)
{
    return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

} // namespace

Application &Application::instance()
{
    // A function-local static, built once on the first call even when callers race, and destroyed
    // at exit.
    static Application application;
    return application;
}

Application::Application()
{
    Q_ASSERT(QCoreApplication::instance());
    // Without a QGuiApplication no state is tracked and m_state keeps its Inactive default; only
    // the terminate signal is wired.
    if (auto *guiApplication = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Starts from the current state, so the first change is compared against the real state
        // rather than the default.
        m_state = QGuiApplication::applicationState();
        connect(guiApplication, &QGuiApplication::applicationStateChanged, this,
                &Application::handleApplicationState);
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { post(LifecycleEvent::WillTerminate); });
}

bool Application::installQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the core application so it outlives its installation; it is deleted below if
    // neither catalogue takes.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // "qt" gathers every module's catalogue; "qtbase" alone still covers the widgets' texts.
    for (const QString &catalogue : {QStringLiteral("qt_zh_CN"), QStringLiteral("qtbase_zh_CN")}) {
        // The first catalogue that both loads and installs wins, and qt_zh_CN is tried first.
        if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    qWarning().noquote() << "Application: Qt's Chinese translations are missing from" << folder
                         << "- Qt's own texts stay English";
    return false;
}

void Application::installChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
}

void Application::post(LifecycleEvent event)
{
    // Each event maps to exactly one signal; receivers connected directly run before post returns.
    switch (event) {
    case LifecycleEvent::BecameActive:
        emit becameActive();
        break;
    case LifecycleEvent::WillResignActive:
        emit willResignActive();
        break;
    case LifecycleEvent::DidEnterBackground:
        emit didEnterBackground();
        break;
    case LifecycleEvent::WillEnterForeground:
        emit willEnterForeground();
        break;
    case LifecycleEvent::WillTerminate:
        emit willTerminate();
        break;
    }
}

void Application::handleApplicationState(Qt::ApplicationState state)
{
    const Qt::ApplicationState previous = m_state;
    // A repeated report of the same state is ignored, so one transition never sends its signals
    // twice.
    if (state == previous)
        return;
    m_state = state;

    // The checks run in a fixed order: resign, background, foreground, active. Active to Hidden
    // gives WillResignActive then DidEnterBackground. Suspended to Active gives
    // WillEnterForeground then BecameActive. Hidden to Suspended gives nothing.
    if (previous == Qt::ApplicationActive)
        post(LifecycleEvent::WillResignActive);
    if (isBackground(state) && !isBackground(previous))
        post(LifecycleEvent::DidEnterBackground);
    if (isBackground(previous) && !isBackground(state))
        post(LifecycleEvent::WillEnterForeground);
    if (state == Qt::ApplicationActive)
        post(LifecycleEvent::BecameActive);
}

void Application::setOpenUrlHandler(UrlHandler handler)
{
    m_openUrlHandler = std::move(handler);
}

// With no handler set, the URL is reported as not opened.
bool Application::openUrl(const QUrl &url)
{
    // The URL is not logged: an authorisation reply carries its code in the query.
    return m_openUrlHandler ? m_openUrlHandler(url) : false;
}

void Application::setExternalUrlOpener(UrlHandler opener)
{
    m_externalUrlOpener = std::move(opener);
}

bool Application::openExternalUrl(const QUrl &url)
{
    // Recorded before opening and whatever the outcome, so lastExternalUrl is the last attempt.
    m_lastExternalUrl = url;
    // A non-empty opener replaces QDesktopServices entirely; only an empty function falls back to
    // it.
    return m_externalUrlOpener ? m_externalUrlOpener(url) : QDesktopServices::openUrl(url);
}

int Application::beginBackgroundTask(std::function<void()> expirationHandler)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Pre-incrementing from invalidBackgroundTask (0) makes the first id 1, so 0 is never handed
    // out.
    const int id = ++m_lastBackgroundTask;
    // A null handler is accepted; on expiry the task is then simply ended.
    m_backgroundTasks.emplace(id, std::move(expirationHandler));
    return id;
}

void Application::endBackgroundTask(int id)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Erasing an unknown or already ended id does nothing.
    m_backgroundTasks.erase(id);
}

bool Application::isBackgroundTaskRunning(int id) const
{
    return m_backgroundTasks.contains(id);
}

void Application::expireBackgroundTasks()
{
    // Called off the owning thread, it queues itself there and returns at once, so handlers and
    // the map are only touched on that thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &Application::expireBackgroundTasks, Qt::QueuedConnection);
        return;
    }
    // Handlers end tasks and may begin new ones while this runs, so walk a snapshot of the ids.
    std::vector<int> ids;
    for (const auto &task : m_backgroundTasks)
        ids.push_back(task.first);
    // The snapshot is walked from the highest id down, so the newest task expires first; std::map
    // keeps the ids sorted.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const auto task = m_backgroundTasks.find(*id);
        // A task that an earlier handler already ended is skipped.
        if (task == m_backgroundTasks.end())
            continue;
        // Copied because the handler may end its own task, erasing the map entry that holds it.
        const std::function<void()> handler = task->second;
        if (handler)
            handler();
        // A task begun by a handler during this walk is not in the snapshot and stays running.
        if (isBackgroundTaskRunning(*id)) {
            qInfo().noquote() << "Application: background task" << *id
                              << "was not ended by its expiration handler; ending it";
            endBackgroundTask(*id);
        }
    }
}

} // namespace platform
