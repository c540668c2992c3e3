// Cost of one second of a run in the engine: a new fix and the tick, with an item set, a treasure and a
// 100-point route, early in a run and two hours into one.
#include "platform/map/MapGeometry.h"
#include "run/RunEngine.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

using platform::Coordinate;

namespace {

constexpr Coordinate kCentre{22.5430, 113.9523};
constexpr int kRoutePoints = 100;
constexpr int kTicksPerBatch = 100;

// Laps of a 300 m circle at about 3 m/s.
Coordinate runnerAt(int second)
{
    const double angle = second * 3.0 / 300.0;
    return {kCentre.latitude + 0.0027 * std::sin(angle), kCentre.longitude + 0.0029 * std::cos(angle)};
}

// Route points on a ring 1.5 km out: every treasure is placed by scanning all of them, and none is taken.
QJsonArray route()
{
    QJsonArray points;
    for (int i = 0; i < kRoutePoints; ++i) {
        const double angle = i * 2 * std::numbers::pi / kRoutePoints;
        points.append(QJsonObject{{"Lat", kCentre.latitude + 0.0135 * std::sin(angle)},
                                  {"Lng", kCentre.longitude + 0.0146 * std::cos(angle)}});
    }
    return points;
}

RunEngine runAt(int tick, QRandomGenerator *random)
{
    RunEngine engine(RunData::fromGameData({}, {}), &platform::MapGeometry::metresBetweenCoordinates, random);
    engine.locationUpdated(runnerAt(0), 5);
    engine.startTapped(true);
    engine.startReplied(true, {{"LifeValue", 10000000}, {"Points", route()}});
    for (int step = 0; step < 6; ++step)
        engine.countdownStep();
    for (int second = 1; second <= tick; ++second) {
        engine.locationUpdated(runnerAt(second), 5);
        engine.tick();
    }
    return engine;
}

// Argument: the tick the measured batch starts at. Reported per tick.
void RunSecond(benchmark::State &state)
{
    QRandomGenerator random(11);
    const int from = int(state.range(0));
    const RunEngine prepared = runAt(from, &random);
    for (auto _ : state) {
        state.PauseTiming();
        RunEngine engine = prepared;
        state.ResumeTiming();
        for (int second = from + 1; second <= from + kTicksPerBatch; ++second) {
            engine.locationUpdated(runnerAt(second), 5);
            benchmark::DoNotOptimize(engine.tick());
        }
    }
    state.counters["per_tick"] = benchmark::Counter(
        kTicksPerBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["routes"] = double(prepared.routes().size());
    state.counters["km"] = prepared.snapshot().distances / 1000;
}
BENCHMARK(RunSecond)->ArgName("tick")->Arg(100)->Arg(7000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
