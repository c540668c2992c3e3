// The start-up benchmark's second yardstick: a window of the app's 375 × 667 design size laying out one
// Chinese label, linked to Qt's Core, Gui and Widgets only.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(375, 667);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("微信登录")), 0, Qt::AlignCenter);
    window.show();
    return app.exec();
}
