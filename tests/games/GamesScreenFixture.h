#pragma once
// A 375 × 667 window whose root is a plain screen, the app's storyboard over fresh services on a fake server
// with a session, and stand-ins that record the runs started and the treasure-hunt games opened, so a screen
// of this area can be driven and its navigation read back.

#include "app/MainStoryboard.h"
#include "model/RunStart.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

class GamesScreenFixture : public ::testing::Test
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
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        window->setRootScreen(new platform::Screen);
        window->show();
    }
    void TearDown() override
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        platform::ProgressHud::dismiss();
        window.reset();
    }

    // Stands in for the games screen, which another part of the area builds.
    void registerGamesStandIn()
    {
        services->storyboard().registerScreen<TreasureHuntGames>(
            [](const TreasureHuntGames &) { return new platform::Screen; });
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
    // What each run screen made so far was given.
    QList<RunStart> runStarts;
    std::unique_ptr<platform::Window> window;
};
