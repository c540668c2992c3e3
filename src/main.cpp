#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/MainStoryboard.h"
#include "platform/app/Application.h"
#include "platform/http/NetworkAccess.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QUrl>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("runquest");
    QCoreApplication::setApplicationName("runquest");
    platform::Application::installQtTranslations();
    platform::Application::installChineseLocale();
    // The network stack loads once the window is up: requests made before its first frame (the login
    // screen's, the offline maps' launch work) leave right after that frame.
    platform::NetworkAccess::holdStarts();

    AppServices services;
    MainStoryboard::install(services);
    AppDelegate delegate(services);
    if (!delegate.didFinishLaunching())
        return 1;
    delegate.window()->setRootScreen(services.storyboard().instantiateInitial());
    QObject::connect(delegate.window(), &platform::Window::firstFrameDrawn,
                     &platform::NetworkAccess::releaseStarts);
    delegate.window()->show();

    // On the desktop another program opens the app with a URL by starting it with that URL (WeChat's answer
    // under the app's own scheme); the URL then takes the same way in as it does into a running app.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        platform::Application::instance().openUrl(QUrl(arguments.at(1), QUrl::StrictMode));

    return app.exec();
}
