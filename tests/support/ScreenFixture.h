#pragma once
// A window whose root is a plain screen, with the app's storyboard over fresh services on a fake server and a
// signed-in session, so that a screen of the storyboard can be pushed, driven and its navigation read back.

#include "app/MainStoryboard.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <memory>

class ScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services->session().saveToken("tok-1", "Token");
        MainStoryboard::install(services.get());
        openWindow();
    }
    void TearDown() override { closeWindow(); }

    // A new window, phone-sized, with a plain root screen; the one before is closed.
    void openWindow()
    {
        closeWindow();
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        window->setRootScreen(new platform::Screen);
        window->show();
    }
    // Closes the window with whatever alert or progress overlay is still up.
    void closeWindow()
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        platform::ProgressHud::dismiss();
        window.reset();
    }

    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    bool settled() const
    {
        return waitUntil([&] { return !stack()->isTransitioning(); });
    }
    // Makes the storyboard's screen for the arguments and pushes it without a slide, so it is on top and
    // loaded at once.
    template <typename T, typename Arguments> T *open(const Arguments &arguments)
    {
        auto *screen =
            qobject_cast<T *>(services->storyboard().instantiate(Arguments::screenIdentifier, arguments));
        stack()->push(screen, false);
        return screen;
    }

    FakeServer server;
    TestServices services{server.baseUrl()};
    std::unique_ptr<platform::Window> window;
};
