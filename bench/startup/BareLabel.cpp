// The start-up benchmark's lighter yardstick, what a user's first Qt program is: one QLabel as the window,
// showing one Chinese line, linked to Qt's Core, Gui and Widgets only.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("微信登录"));
    label.setWindowTitle(QStringLiteral("label"));
    label.show();
    return app.exec();
}
