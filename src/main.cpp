#include "app/MainStoryboard.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("runquest");
    QCoreApplication::setApplicationName("runquest");

    MainStoryboard::install();
    platform::Window window;
    window.setRootScreen(platform::Storyboard::main().instantiateInitial());
    window.show();
    return app.exec();
}
