#pragma once
// The window over the app's storyboard and a FakeServer, for the tests of a game's information and ranking
// screens: a plain root screen, a stand-in together-run hub that can be put under them, and a run screen that
// keeps what it was started with.

#include "app/MainStoryboard.h"
#include "model/RunStart.h"
#include "model/TogetherRunHub.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

class GameInfoScreensFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services->session().saveToken("tok-1", "Token");
        MainStoryboard::install(services.get());
        services->storyboard().registerScreen<RunStart>([this](const RunStart &start) {
            runStarts.append(start);
            return new platform::Screen;
        });
        services->storyboard().registerScreen<TogetherRunHub>(
            [](const TogetherRunHub &) { return new platform::Screen; });
        window = std::make_unique<platform::Window>();
        window->setRootScreen(new platform::Screen);
        window->show();
    }
    void TearDown() override
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        window.reset();
    }

    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    bool settled() const
    {
        return waitUntil([this] { return !stack()->isTransitioning(); });
    }

    // The stand-in hub, pushed without a slide.
    platform::Screen *pushHub()
    {
        platform::Screen *hub =
            services->storyboard().instantiate(TogetherRunHub::screenIdentifier, TogetherRunHub());
        stack()->push(hub, false);
        return hub;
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
    // What each run screen made so far was given.
    QList<RunStart> runStarts;
    std::unique_ptr<platform::Window> window;
};
