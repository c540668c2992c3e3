#pragma once

#include "platform/wechat/WeChatResponseReceiver.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class AppServices;
class QUrl;

namespace platform {
class DataStore;
class Window;
} // namespace platform

// The application's delegate: launch, URLs that open the app (every one is a WeChat answer), WeChat's
// answers, time asked for in the background, and the on-device data store saved at termination. main owns
// it for the whole process; it owns the window the storyboard's screens are shown in.
class AppDelegate : public QObject, public platform::WeChatResponseReceiver
{
    Q_OBJECT

public:
    // Takes the application's open-URL entry and follows its background and termination notifications.
    explicit AppDelegate(AppServices &services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The launch steps; true when the app may go on.
    bool didFinishLaunching();

    // Both open-URL entries hand the URL to the WeChat client, with this delegate as the receiver, and
    // answer what it answers; the source application is not looked at.
    bool openUrl(const QUrl &url);
    bool openUrl(const QUrl &url, const QString &sourceApplication, const QVariant &annotation);

    // A share answer shows its outcome; an authorisation answer leaves its code for the login screen, but
    // only when it answers the login screen's own outstanding request and was approved.
    void onResponse(const platform::WeChatResponse &response) override;

    // Asks for a background task of its own each time, ended by its own expiration handler.
    void didEnterBackground();
    // Saves the data store, then says so on the console.
    void willTerminate();

    // The background task of the latest entry into the background while it runs, else the invalid task.
    int backgroundTask() const { return m_backgroundTask; }

    platform::Window *window() const { return m_window.get(); }

    // The data store "Tavren", made on first use: the model's name, the store in the documents folder, and
    // the store for reading and writing when it opened (nullptr otherwise).
    QString managedObjectModel() const;
    platform::DataStore *persistentStoreCoordinator();
    platform::DataStore *managedObjectContext();
    // Saves the store when it has changes.
    void saveContext();
    QString applicationDocumentsDirectory() const;

private:
    AppServices &m_services;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<platform::DataStore> m_store;
    int m_backgroundTask;
};
