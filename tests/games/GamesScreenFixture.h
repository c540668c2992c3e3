#pragma once
// The screen fixture with stand-ins for the screens a screen of this area opens, so that its navigation can
// be read back.

#include "model/RunStart.h"
#include "model/TogetherRunHub.h"
#include "support/ScreenFixture.h"

#include <QList>
#include <any>

// Stands in for a screen of the storyboard: it keeps the values it was made with.
class StandInScreen : public platform::Screen
{
public:
    explicit StandInScreen(std::any arguments) : arguments(std::move(arguments)) {}
    const std::any arguments;
};

class GamesScreenFixture : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services->storyboard().registerScreen<RunStart>([this](const RunStart &start) {
            runStarts.append(start);
            return new platform::Screen;
        });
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

    // What each run screen made so far was given.
    QList<RunStart> runStarts;
    // The values of every stand-in screen made so far, in order.
    QList<std::any> opened;
};
