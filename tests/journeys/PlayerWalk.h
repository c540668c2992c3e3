#pragma once
// A player's walk through the real app: the window made as main makes it, served by the local server's routes
// and fixtures, tapped only where a player can see and reach, each screen saved as the player sees it.

#include "app/AppDelegate.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "testserver/TestServerRoutes.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

class HomeViewController;
class QLabel;
class QLineEdit;
class TogetherRunViewController;

class PlayerWalk : public ::testing::Test
{
protected:
    // The local server, WeChat installed and approving, the storyboard and the delegate's window; nothing
    // shown.
    void SetUp() override;
    void TearDown() override;

    // Starts the app as main does: the storyboard's first screen as the root of the window, then shown.
    void startApp();
    // Starts the app and signs in with WeChat; the menu once it shows the player.
    HomeViewController *signIn();

    platform::Window *window() const { return m_delegate->window(); }
    platform::Screen *topScreen() const;

    // The screen on top once it is a T and no slide is under way, or nullptr when that does not happen in
    // time.
    template <typename T> T *waitForTop()
    {
        T *found = nullptr;
        waitUntil([&] {
            platform::NavigationStack *stack = window()->navigationStack();
            found = stack && !stack->isTransitioning() ? qobject_cast<T *>(stack->topScreen()) : nullptr;
            return found != nullptr;
        });
        return found;
    }

    // A player sees the widget: it and every ancestor are shown in the window, some of it lies inside the
    // window, and nothing else covers its centre.
    ::testing::AssertionResult isSeen(QWidget *widget) const;
    // The label of that object name on `screen`, seen and showing `text`.
    ::testing::AssertionResult showsText(QWidget *screen, const char *objectName, const QString &text) const;
    // A press and release through the window, at the middle of what is seen of the widget, refused (and
    // failed) unless the widget is seen and enabled and the press lands on it.
    void tap(QWidget *widget);

    // Types into a field the player taps first; Chinese comes through the input method, as a whole word.
    void type(QLineEdit *field, const QString &text);
    // The together-run hub, opened from the menu's button, once it knows its field.
    TogetherRunViewController *openHub(HomeViewController *menu);

    // Saves the whole window as <name>.png among the test screenshots.
    void shot(const QString &name);

    FakeServer server;
    TestServerRoutes routes;
    std::unique_ptr<TestServices> services;

private:
    std::unique_ptr<AppDelegate> m_delegate;
};
