#pragma once
// A window holding a plain root screen, the app's storyboard over fresh services, and a run screen that keeps
// the run data it was made with, so the run set-up can be driven up to the start of a run.

#include "app/MainStoryboard.h"
#include "model/RunStart.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/TestServices.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

class RunSetupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainStoryboard::install(services.get());
        services->storyboard().registerScreen<RunStart>([this](const RunStart &start) {
            runStarts.append(start);
            return new platform::Screen;
        });
        window = std::make_unique<platform::Window>();
        window->setRootScreen(new platform::Screen);
        window->show();
    }
    void TearDown() override { window.reset(); }

    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    // Makes the storyboard's screen for the arguments and pushes it without a slide, so it is on top and
    // loaded at once.
    template <typename T, typename Arguments> T *open(const Arguments &arguments)
    {
        auto *screen =
            qobject_cast<T *>(services->storyboard().instantiate(Arguments::screenIdentifier, arguments));
        stack()->push(screen, false);
        return screen;
    }

    TestServices services;
    // What each run screen made so far was given.
    QList<RunStart> runStarts;
    std::unique_ptr<platform::Window> window;
};
