/*
 * Connects the application object to the rest of the app. The constructor takes the open-URL entry
 * and the background and termination signals, and the destructor hands the entry back empty, so
 * the application cannot call into a destroyed delegate. URLs go to the WeChat client with this
 * delegate as receiver, and WeChat's answers come back through onResponse. The data store is built
 * lazily by persistentStoreCoordinator and reached through managedObjectContext, which saveContext
 * uses at termination.
 */
#include "app/AppDelegate.h"

#include "app/AppServices.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/app/LogText.h"
#include "platform/map/OfflineMapService.h"
#include "platform/storage/DataStore.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Window.h"
#include "platform/wechat/WeChatAuthResponse.h"
#include "platform/wechat/WeChatClient.h"
#include "platform/wechat/WeChatShareResponse.h"

#include <QDebug>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

using platform::Application;

namespace {

// Any code other than success and user cancellation gets the general failure message.
QString shareOutcomeText(int errorCode)
{
    switch (errorCode) {
    case platform::WeChatResponse::success:
        return QStringLiteral("恭喜您分享朋友圈成功!");
    case platform::WeChatResponse::userCancelled:
        return QStringLiteral("您取消了分享!");
    default:
        return QStringLiteral("分享失败!");
    }
}

} // namespace

AppDelegate::AppDelegate(AppServices &services, QObject *parent)
    : QObject(parent), m_services(services), m_window(std::make_unique<platform::Window>()),
      m_backgroundTask(Application::invalidBackgroundTask)
{
    Application &application = Application::instance();
    application.setOpenUrlHandler([this](const QUrl &url) { return openUrl(url); });
    connect(&application, &Application::didEnterBackground, this, &AppDelegate::didEnterBackground);
    connect(&application, &Application::willTerminate, this, &AppDelegate::willTerminate);
}

AppDelegate::~AppDelegate()
{
    Application::instance().setOpenUrlHandler({});
}

bool AppDelegate::didFinishLaunching()
{
    // The desktop has no status bar to show.
    qInfo().noquote() << QString::asprintf("------%f", platform::Scale::factor());
    m_services.weChat().registerApp(platform::BuildSettings::appId(), QStringLiteral("runquest"));
    // The map component starts with the app: installed city maps load, dropped ones are imported and
    // unfinished downloads resume, all queued behind the first window.
    platform::OfflineMapService &offlineMaps = m_services.offlineMaps();
    // RUNQUEST_DOWNLOAD_CITY=<city id> starts that city's download, as the offline maps screen would.
    if (const QByteArray city = qgetenv("RUNQUEST_DOWNLOAD_CITY"); !city.isEmpty()) {
        // A value that is not a number, say "abc", leaves isNumber false, and the short-circuit
        // skips start(). A value of "12" calls start(12), and a false answer from it is logged the
        // same way.
        bool isNumber = false;
        const int cityId = city.toInt(&isNumber);
        if (!isNumber || !offlineMaps.start(cityId))
            qWarning().noquote() << "RUNQUEST_DOWNLOAD_CITY: no city"
                                 << platform::escapedForLog(QString::fromLocal8Bit(city));
    }
    // The app goes on whatever happened to the requested download.
    return true;
}

bool AppDelegate::openUrl(const QUrl &url)
{
    return m_services.weChat().handleOpenUrl(url, this);
}

bool AppDelegate::openUrl(const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    Q_UNUSED(sourceApplication)
    Q_UNUSED(annotation)
    return openUrl(url);
}

void AppDelegate::onResponse(const platform::WeChatResponse &response)
{
    // Share answers are checked first and end here, so they never reach the authorisation check.
    if (dynamic_cast<const platform::WeChatShareResponse *>(&response)) {
        platform::Alert::show(QStringLiteral("提示"), shareOutcomeText(response.errorCode()),
                              {platform::Prompt::okTitle()});
        return;
    }
    const auto *auth = dynamic_cast<const platform::WeChatAuthResponse *>(&response);
    // Any app may open ours with a made-up answer: only the answer to the login screen's own request counts,
    // and only once.
    if (!auth || !m_services.weChatAuthState().take(auth->state()))
        return;
    // A matched but refused request has already had its state taken above, so a later answer
    // carrying the same state is ignored.
    if (auth->errorCode() == platform::WeChatResponse::success)
        m_services.session().saveWXCode(auth->code(), QStringLiteral("code"));
}

void AppDelegate::didEnterBackground()
{
    Application &application = Application::instance();
    // Each handler ends the task it was made for; a shared id would let the second entry's handler end the
    // first entry's task and leave its own running.
    auto task = std::make_shared<int>(Application::invalidBackgroundTask);
    *task = application.beginBackgroundTask([task, self = QPointer<AppDelegate>(this)] {
        // The QPointer turns null if the delegate was destroyed before the task expired, and the
        // member is then not touched.
        Application::instance().endBackgroundTask(*task);
        // The member is cleared only while it still holds this task. After entries with tasks 1
        // and then 2, the member holds 2, and task 1's handler leaves it at 2.
        if (self && self->m_backgroundTask == *task)
            self->m_backgroundTask = Application::invalidBackgroundTask;
        *task = Application::invalidBackgroundTask;
    });
    m_backgroundTask = *task;
}

void AppDelegate::willTerminate()
{
    saveContext();
    qInfo().noquote() << "----------程序已退出----------";
}

QString AppDelegate::managedObjectModel() const
{
    return QStringLiteral("Tavren");
}

platform::DataStore *AppDelegate::persistentStoreCoordinator()
{
    // When open() fails the store is kept anyway. Later calls return the same unopened store
    // without retrying, and managedObjectContext answers nullptr.
    if (!m_store) {
        m_store = std::make_unique<platform::DataStore>(applicationDocumentsDirectory());
        if (!m_store->open())
            qWarning().noquote() << "Unresolved error" << m_store->filePath() + "," << m_store->lastError();
    }
    return m_store.get();
}

platform::DataStore *AppDelegate::managedObjectContext()
{
    platform::DataStore *store = persistentStoreCoordinator();
    return store->isOpen() ? store : nullptr;
}

void AppDelegate::saveContext()
{
    platform::DataStore *context = managedObjectContext();
    // A store that did not open, or has nothing changed, is passed over silently; only a failed
    // save is logged.
    if (context && context->hasChanges() && !context->save())
        qWarning().noquote() << "Unresolved error" << context->filePath() + "," << context->lastError();
}

QString AppDelegate::applicationDocumentsDirectory() const
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    // The last of the standard documents locations is used; when the platform lists none, the
    // writable location is used instead.
    return folders.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : folders.last();
}
