/*
 * Builds the fixture behind every walk. SetUp loads the fixture routes into the fake server and
 * makes test services against its address, with a simulated WeChat client that approves. It seeds
 * the maps folder before the delegate launches. The helpers act only through the delegate's
 * window: isSeen decides whether a player could see a widget, showsText and tap build on it, and
 * tap clicks the very point it has just checked. signIn chains startApp, the login tap and
 * waitForTop. TearDown destroys the delegate before the services it was made from.
 */
#include "PlayerWalk.h"

#include "app/MainStoryboard.h"
#include "games/TogetherRunViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "platform/app/Application.h"
#include "platform/ui/Animations.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "session/LoginViewController.h"
#include "support/Screenshot.h"
#include "support/TestPaths.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// How a failure names a widget: its object name, else its class.
std::string nameOf(const QWidget *widget)
{
    // A widget with no object name is reported by its class name, so every failure message names
    // something.
    return (widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                           : widget->objectName())
        .toStdString();
}

} // namespace

void PlayerWalk::SetUp()
{
    // The routes must be installed before the services are built from the server's base URL.
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    routes.install(server);
    services = std::make_unique<TestServices>(
        server.baseUrl(),
        std::make_unique<platform::SimulatedWeChatClient>(platform::SimulatedWeChatClient::Mode::Approving));
    // The Shenzhen map lies in the maps folder from the first start, as scripts/run leaves it: imported at
    // launch.
    const QString maps = services->dataFolder() + QStringLiteral("/maps");
    ASSERT_TRUE(QDir().mkpath(maps));
    // QFile::copy refuses to overwrite an existing file, so this fails if the data folder already
    // holds the package.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUNQUEST_MAPS_DIR "/440300.rqmap"),
                            maps + QStringLiteral("/440300.rqmap")));
    // In Chinese, as main makes the app before its window.
    platform::Application::installChineseLocale();
    MainStoryboard::install(services->get());
    m_delegate = std::make_unique<AppDelegate>(services->get());
    // The copy above must come first, because the launch is what imports the package.
    ASSERT_TRUE(m_delegate->didFinishLaunching());
}

void PlayerWalk::TearDown()
{
    // Reset in the reverse order of creation, since the delegate was made from services->get().
    m_delegate.reset();
    services.reset();
}

void PlayerWalk::startApp()
{
    window()->setRootScreen(services->get().storyboard().instantiateInitial());
    window()->show();
}

platform::Screen *PlayerWalk::topScreen() const
{
    platform::NavigationStack *stack = window()->navigationStack();
    // Null before startApp has given the window a root screen with a stack.
    return stack ? stack->topScreen() : nullptr;
}

::testing::AssertionResult PlayerWalk::isSeen(QWidget *widget) const
{
    if (!widget)
        return ::testing::AssertionFailure() << "no such widget";
    const std::string name = nameOf(widget);
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << name << " is hidden";
    if (widget->window() != window())
        return ::testing::AssertionFailure() << name << " is not in the app's window";
    // Fails when Qt reports no visible region or when the widget's rectangle, mapped into window
    // coordinates, misses the window entirely.
    if (widget->visibleRegion().isEmpty() ||
        !window()->rect().intersects(QRect(widget->mapTo(window(), QPoint()), widget->size())))
        return ::testing::AssertionFailure() << name << " lies outside the window";
    const QPoint centre = widget->mapTo(window(), widget->rect().center());
    QWidget *onTop = window()->childAt(centre);
    // childAt returns the deepest child at the centre. The widget passes if that child is itself,
    // one of its own parts, or a container holding it. A null result also passes.
    if (onTop && onTop != widget && !widget->isAncestorOf(onTop) && !onTop->isAncestorOf(widget))
        return ::testing::AssertionFailure() << name << " is covered by " << onTop->metaObject()->className()
                                             << " " << onTop->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerWalk::showsText(QWidget *screen, const char *objectName,
                                                 const QString &text) const
{
    // A null screen yields the same "no label" failure as a missing label.
    auto *label = screen ? screen->findChild<QLabel *>(QLatin1String(objectName)) : nullptr;
    if (!label)
        return ::testing::AssertionFailure() << "no label " << objectName;
    // Passes on isSeen's own failure message unchanged.
    if (::testing::AssertionResult seen = isSeen(label); !seen)
        return seen;
    if (label->text() != text)
        return ::testing::AssertionFailure() << objectName << " shows \"" << label->text().toStdString()
                                             << "\", not \"" << text.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

void PlayerWalk::tap(QWidget *widget)
{
    ASSERT_TRUE(isSeen(widget));
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
    // Through the window, as a finger's press comes, on the middle of what is seen of the widget: to what the
    // window finds at that point, which must be the widget or a part of it.
    const QPoint centre = widget->mapTo(window(), widget->visibleRegion().boundingRect().center());
    QWidget *reached = window()->childAt(centre);
    // A null hit fails here too, because isAncestorOf(nullptr) is false.
    ASSERT_TRUE(reached == widget || widget->isAncestorOf(reached))
        << nameOf(widget) << " does not take the press; " << (reached ? nameOf(reached) : "nothing")
        << " does";
    // Any failed assertion above returns from tap before this point, so no click is sent. The
    // click goes to the window handle, so Qt routes it the same way as a real press.
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, centre);
}

void PlayerWalk::type(QLineEdit *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    // Tapping first gives the field focus.
    tap(field);
    QInputMethodEvent typed;
    typed.setCommitString(text);
    // One commit string inserts the whole text at once, the way an input method commits a finished
    // word.
    QCoreApplication::sendEvent(field, &typed);
}

TogetherRunViewController *PlayerWalk::openHub(HomeViewController *menu)
{
    tap(menu->findChild<QWidget *>("togetherRun"));
    auto *hub = waitForTop<TogetherRunViewController>();
    EXPECT_NE(hub, nullptr);
    // The hub counts as ready only once the server has received its fields request for the fixed
    // city and coordinates.
    EXPECT_TRUE(waitUntil([&] {
        return server.receivedTargets().contains(
            "/api/t0k3n-local/KX_Fields/GetFieldsByLngLat?City=%E6%B7%B1%E5%9C%B3%E5%B8%82"
            "&Lng=113.952282&Lat=22.562138");
    }));
    return hub;
}

void PlayerWalk::shot(const QString &name)
{
    // An empty path means the save failed. EXPECT lets the walk go on anyway.
    EXPECT_FALSE(saveScreenshot(window(), name).isEmpty()) << "could not save " << name.toStdString();
}

HomeViewController *PlayerWalk::signIn()
{
    startApp();
    // Returns null, with a failure, when the first screen is not the login.
    auto *login = qobject_cast<LoginViewController *>(topScreen());
    EXPECT_NE(login, nullptr);
    if (!login)
        return nullptr;
    auto *loginButton = login->findChild<QAbstractButton *>("loginButon");
    // Waits for the button's slide-in to finish, so tap checks and presses the button in its final
    // place.
    EXPECT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(loginButton).isEmpty(); }));
    tap(loginButton);
    auto *menu = waitForTop<HomeViewController>();
    EXPECT_NE(menu, nullptr);
    if (menu) {
        // Both the statistics and the user record must have arrived, because they come in separate
        // replies.
        EXPECT_TRUE(waitUntil(
            [&] { return menu->model()->userStatic() != nullptr && menu->model()->user() != nullptr; }));
    }
    return menu;
}
