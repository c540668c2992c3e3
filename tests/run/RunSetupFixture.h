#pragma once
// A window holding a plain root screen, the app's storyboard, and a run screen maker that keeps the run data
// each run screen would get, so the run set-up can be driven up to the start of a run.

#include "app/MainStoryboard.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "run/RunScreenFactory.h"

#include <QJsonObject>
#include <QList>
#include <gtest/gtest.h>
#include <memory>

class RunSetupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Storyboard::main().clear();
        MainStoryboard::install();
        RunScreenFactory::install([this](const QJsonObject &gameData) {
            runData.append(gameData);
            return new platform::Screen;
        });
        window = std::make_unique<platform::Window>();
        window->setRootScreen(new platform::Screen);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        RunScreenFactory::install({});
        platform::Storyboard::main().clear();
    }

    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    // Pushes without a slide, so the screen is on top and loaded at once.
    template <typename T> T *show(T *screen)
    {
        stack()->push(screen, false);
        return screen;
    }

    // What each run screen made so far was given.
    QList<QJsonObject> runData;
    std::unique_ptr<platform::Window> window;
};
