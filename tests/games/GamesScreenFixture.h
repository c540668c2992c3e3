#pragma once
// A window whose root is a plain screen, the app's storyboard over fresh services on a fake server with a
// session, and stand-ins for the screens a screen of this area opens, so that it can be driven and its
// navigation read back.

#include "app/MainStoryboard.h"
#include "model/RunStart.h"
#include "model/TogetherRunHub.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QList>
#include <any>
#include <gtest/gtest.h>
#include <memory>

// Stands in for a screen of the storyboard: it keeps the values it was made with.
class StandInScreen : public platform::Screen
{
public:
    explicit StandInScreen(std::any arguments) : arguments(std::move(arguments)) {}
    const std::any arguments;
};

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

    // The screen that takes these arguments becomes a StandInScreen; the values it is made with are kept in
    // `opened` too.
    template <typename Arguments> void standIn()
    {
        services->storyboard().registerScreen<Arguments>([this](const Arguments &arguments) {
            opened.append(arguments);
            return new StandInScreen(arguments);
        });
    }
    // A stand-in together-run hub, pushed without a slide.
    platform::Screen *pushHub()
    {
        standIn<TogetherRunHub>();
        return open<platform::Screen>(TogetherRunHub());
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
    // The values of every stand-in screen made so far, in order.
    QList<std::any> opened;
    std::unique_ptr<platform::Window> window;
};
