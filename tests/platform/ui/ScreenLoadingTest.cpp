/*
 * Checks, for each way a screen can reach a Window, that the screen ends on top and the label it
 * builds in viewDidLoad is visible: root set before or after the window is shown, pushed with or
 * without a slide, pushed before the stack is first shown, or pushed by a storyboard segue. Each
 * LoadingPath pairs a readable name with a function that brings the screen on; the test then shows
 * the window and waits for the navigation stack to exist and stop moving before checking.
 */
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <gtest/gtest.h>

using platform::NavigationStack;
using platform::Screen;
using platform::Window;

namespace {

// Builds its only child in viewDidLoad, as every screen of the app does.
class ChildBuildingScreen : public Screen
{
public:
    QLabel *label = nullptr;

protected:
    // The label is created as a child of the screen and never shown explicitly.
    void viewDidLoad() override { label = new QLabel(QStringLiteral("loaded"), this); }
};

struct LoadingPath
{
    // Printed through PrintTo in failure messages; gtest parameter names allow only letters,
    // digits and underscores, so the suite names the paths path0 to path5 instead.
    const char *name;
    // Brings the screen onto `window` one way or another; the window may or may not be shown already.
    std::function<void(Window &window, ChildBuildingScreen *screen)> bringOnScreen;
};

void PrintTo(const LoadingPath &path, std::ostream *out)
{
    *out << path.name;
}

class ScreenLoading : public ::testing::TestWithParam<LoadingPath>
{
};

// Qt keeps a child added to a visible widget hidden, so a view loaded after its screen was shown would show
// only its background. Whatever the path, the child built in viewDidLoad is visible with its screen.
TEST_P(ScreenLoading, ChildrenBuiltOnLoadAreVisible)
{
    Window window;
    auto *screen = new ChildBuildingScreen;
    GetParam().bringOnScreen(window, screen);
    // Some paths already showed the window; showing a visible widget again does nothing.
    window.show();
    // The navigation stack may not exist until a root is set, and a sliding push needs time to
    // finish.
    ASSERT_TRUE(
        waitUntil([&] { return window.navigationStack() && !window.navigationStack()->isTransitioning(); }));

    ASSERT_NE(screen->label, nullptr);
    EXPECT_EQ(window.navigationStack()->topScreen(), screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->label->isVisible());
}

// The two push paths differ only in whether the push slides.
void pushOntoShownStack(Window &window, ChildBuildingScreen *screen, bool animated)
{
    window.setRootScreen(new Screen);
    window.show();
    window.navigationStack()->push(screen, animated);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, ScreenLoading,
    ::testing::Values(LoadingPath{"root before the window is shown",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      // The screen is root before the window is ever shown.
                                      window.setRootScreen(screen);
                                  }},
                      LoadingPath{"root of a window already shown",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      // A placeholder root is shown first, so the screen is loaded
                                      // into a window already visible.
                                      window.setRootScreen(new Screen);
                                      window.show();
                                      window.setRootScreen(screen);
                                  }},
                      LoadingPath{"pushed onto a shown stack",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      pushOntoShownStack(window, screen, false);
                                  }},
                      LoadingPath{"pushed onto a shown stack with a slide",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      pushOntoShownStack(window, screen, true);
                                  }},
                      LoadingPath{"pushed before the stack is first shown",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      window.setRootScreen(new Screen);
                                      window.navigationStack()->push(screen, false);
                                  }},
                      LoadingPath{"pushed by a storyboard segue",
                                  [](Window &window, ChildBuildingScreen *screen) {
                                      // Outlives the screens it makes, as the app's does.
                                      static platform::Storyboard board;
                                      // The static board keeps its registrations between parameter
                                      // runs, so it is emptied before registering.
                                      board.clear();
                                      board.registerScreen("source", [] { return new Screen; });
                                      // Returns the test's own screen, so the segue pushes the
                                      // screen the test checks.
                                      board.registerScreen("loaded", [screen] { return screen; });
                                      board.registerSegue("toLoaded", "loaded");
                                      Screen *source = board.instantiate("source");
                                      window.setRootScreen(source);
                                      window.show();
                                      // The segue has the board make "loaded" and pushes it onto
                                      // the stack of source.
                                      source->performSegue("toLoaded");
                                      // Drops this run's factories, including the one that
                                      // captured this run's screen.
                                      board.clear();
                                  }}),
    [](const ::testing::TestParamInfo<LoadingPath> &info) { return "path" + std::to_string(info.index); });

} // namespace
