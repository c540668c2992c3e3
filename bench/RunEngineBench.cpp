// Cost of one second of a run in the engine: a new fix and the tick, with an item set, a treasure and a
// 100-point route, early in a run and two hours into one.
#include "BenchTrack.h"
#include "platform/map/MapGeometry.h"
#include "run/RunEngine.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using benchTrack::route;
using benchTrack::runnerAt;

namespace {

constexpr int kTicksPerBatch = 100;

RunEngine runAt(int tick, QRandomGenerator *random)
{
    RunEngine engine(RunData::from({}, {}), &platform::MapGeometry::metresBetweenCoordinates, random);
    engine.locationUpdated(runnerAt(0), 5);
    engine.startTapped(true);
    engine.startReplied(true,
                        RunStartReply::fromData(QJsonObject{{"LifeValue", 10000000}, {"Points", route()}}));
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
