#pragma once
// Drives a RunEngine second by second on a flat test ground where one degree is one metre, measured to the
// nanometre, so a step north by 1.31 is 1.31 m exactly. Ticks run with the app in the background unless a
// test wants the map's part.

#include "run/RunEngine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

inline double flatMetres(platform::Coordinate a, platform::Coordinate b)
{
    return std::round(std::hypot(a.latitude - b.latitude, a.longitude - b.longitude) * 1e9) / 1e9;
}

class RunEngineFixture : public ::testing::Test
{
protected:
    static constexpr quint32 seed = 20240518;

    void make(const RunStart &start, const SchoolRunValues &school = {})
    {
        random = QRandomGenerator(seed);
        seen.clear();
        engine = std::make_unique<RunEngine>(RunData::from(start, school), flatMetres, &random);
        engine->setAppActive(false);
    }

    // Start with the reply's "Data", run the countdown to "Go!" and past it; the runner stands at `at`. A
    // school run's or race's first point must lie within reach of `at`: the first tick finds it there and
    // begins the countdown.
    void start(const QJsonObject &reply = {}, platform::Coordinate at = {})
    {
        engine->locationUpdated(at, 5);
        all(engine->startTapped(true));
        all(engine->startReplied(true, startReply(reply)));
        if (engine->snapshot().routePointCount > 0) {
            engine->setAppActive(true);
            all(engine->tick());
            engine->setAppActive(false);
        }
        for (int step = 0; step < 6; ++step)
            all(engine->countdownStep());
        ASSERT_TRUE(engine->snapshot().gameStart);
    }

    // The start reply of this "Data", read as the run screen reads it.
    static RunStartReply startReply(const QJsonObject &data) { return RunStartReply::fromData(data); }

    // One second: a new fix (when given) and then the tick.
    QList<RunEvent> second(std::optional<platform::Coordinate> fix, double accuracy = 5)
    {
        if (fix)
            engine->locationUpdated(*fix, accuracy);
        return all(engine->tick());
    }

    // Remembers every event, so a test can look back over a whole scenario.
    QList<RunEvent> all(QList<RunEvent> events)
    {
        seen += events;
        return events;
    }

    static QList<RunEvent> ofType(const QList<RunEvent> &events, RunEvent::Type type)
    {
        QList<RunEvent> found;
        std::copy_if(events.cbegin(), events.cend(), std::back_inserter(found),
                     [type](const RunEvent &event) { return event.type == type; });
        return found;
    }

    QRandomGenerator random;
    std::unique_ptr<RunEngine> engine;
    QList<RunEvent> seen;
};
