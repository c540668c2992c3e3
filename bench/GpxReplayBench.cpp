// What a 1,000,000-point track (RUNQUEST_TRACK) costs at the start of a replayed run: start() itself, which
// is all the window waits for, against reading and parsing the track, which a worker thread does before the
// first fix comes.
#include "platform/location/GpxReplaySource.h"
#include "platform/location/GpxTrack.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using platform::GpxReplaySource;
using platform::GpxTrack;

namespace {

constexpr int kPoints = 1000000;
constexpr int kRounds = 3;

// A track of kPoints points a second apart, each with its time and hdop as a receiver records them, written
// once (about 100 MB).
QString largeTrack()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("large.gpx"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file));
        out.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
)");
        const QDateTime start(QDate(2024, 5, 18), QTime(7, 0), Qt::UTC);
        for (int i = 0; i < kPoints; ++i) {
            out.write(QStringLiteral(R"(<trkpt lat="%1" lon="%2"><time>%3</time><hdop>1.2</hdop></trkpt>
)")
                          .arg(22.5 + (i % 1000) * 1e-5, 0, 'f', 6)
                          .arg(113.9 + (i / 1000) * 1e-5, 0, 'f', 6)
                          .arg(start.addSecs(i).toString(Qt::ISODate))
                          .toLatin1());
        }
        out.write("</trkseg></trk></gpx>\n");
        return file;
    }();
    return path;
}

// Reading and parsing the whole track, as the worker does.
void ParseTrack(benchmark::State &state)
{
    const QString path = largeTrack();
    for (auto _ : state) {
        const GpxTrack track = GpxTrack::fromFile(path);
        if (int(track.points().size()) != kPoints)
            state.SkipWithError("the track did not read whole");
    }
    state.counters["points"] = kPoints;
}
BENCHMARK(ParseTrack)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

// start() alone, timed; the first fix is waited for outside the timing, and its wall time from start() given
// as first_fix_ms.
void StartReplay(benchmark::State &state)
{
    const QString path = largeTrack();
    double firstFixMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<GpxReplaySource>(path);
        QEventLoop loop;
        QObject::connect(source.get(), &GpxReplaySource::positionUpdated, &loop, &QEventLoop::quit);
        QElapsedTimer sinceStart;
        sinceStart.start();
        state.ResumeTiming();
        source->start();
        state.PauseTiming();
        loop.exec();
        firstFixMs += double(sinceStart.nsecsElapsed()) / 1e6;
        source.reset();
        state.ResumeTiming();
    }
    state.counters["first_fix_ms"] = firstFixMs / double(state.iterations());
}
BENCHMARK(StartReplay)->Iterations(kRounds)->Unit(benchmark::kMicrosecond);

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
