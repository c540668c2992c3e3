// Cost of one second of a free run on the run screen, early in a run and two hours into one: a new fix, the
// model's tick and a frame of the whole window; and the same second with only what the screen's budget covers
// drawn (the map with its markers and the line to the treasure, the labels, the life bar and the digit
// panels). Also how far the process's peak memory grows over a two-hour run.
//
// With RUNQUEST_BENCH_FRAMES set to a folder, each tick benchmark saves its last frame there as a PNG, so a
// change to the drawing can be checked by eye.
#include "BenchTrack.h"
#include "app/AppServices.h"
#include "platform/location/LocationService.h"
#include "platform/location/ScriptedPositionSource.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/ui/Animations.h"
#include "platform/ui/Window.h"
#include "platform/wechat/SimulatedWeChatClient.h"
#include "run/ViewController.h"
#include "run/ViewControllerModel.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <utility>

using platform::Coordinate;

using benchTrack::route;
using benchTrack::runnerAt;

namespace {

constexpr int kTwoHours = 7200;

// A field of /proc/self/status in kB: VmHWM is the peak resident size so far, VmRSS the present one.
double statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// The run screen of a free run over fresh services in a shown 375 × 667 window, started against an
// in-process server and run up to "Go!", fed by a scripted position source.
class RunScreen
{
public:
    RunScreen()
    {
        m_server.replyJson("GET", "/api/*/KX_Runs/*",
                           QJsonObject{{"Success", 1},
                                       {"ErrMsg", ""},
                                       {"Data", QJsonObject{{"RunId", "R-1"},
                                                            {"StartTime", "2026-12-14 08:00:00"},
                                                            {"LifeValue", 10000000},
                                                            {"Points", route()}}}});
        AppServices::Setup setup;
        setup.baseUrl = m_server.baseUrl();
        setup.keychain = std::make_unique<platform::MemoryKeychain>();
        setup.settingsFile = m_folder.filePath(QStringLiteral("runquest.conf"));
        setup.weChat = std::make_unique<platform::SimulatedWeChatClient>(
            platform::SimulatedWeChatClient::Mode::NotInstalled);
        setup.positionSource = [this] { return m_positions = new platform::ScriptedPositionSource; };
        m_services = std::make_unique<AppServices>(std::move(setup));
        m_services->session().saveToken(QStringLiteral("TK"), QStringLiteral("Token"));

        // A length two hours at this pace never reach, so the run goes on to the end.
        const RunStart start{.mode = GameMode::Free, .levelLength = 50000};
        m_model = new ViewControllerModel(start, m_services->server(), m_services->session(),
                                          m_services->playerRefresh(), m_services->playerState(),
                                          m_services->schoolRun(), m_services->location(),
                                          m_services->settings(), nullptr, nullptr, &m_random);
        m_screen = new ViewController(start, m_model);
        // The screen shows a pick-up and the amount won for two to three seconds of timers, which a run
        // played faster than real time never gives it: they end between seconds instead (see settle).
        QObject::connect(m_model, &ViewControllerModel::pickUpStarted, m_model, [this](int, quint64 ticket) {
            m_pickUps.append(ticket);
            m_pickUpShown = true;
            ++m_pickUpCount;
        });
        QObject::connect(m_model, &ViewControllerModel::amountShown, m_model,
                         [this] { m_pickUpShown = true; });
        m_window.resize(375, 667);
        m_window.setRootScreen(m_screen);
        m_window.show();
        settle();

        deliver(0);
        m_model->playBegin();
        m_started = waitUntil([this] { return m_model->isTimerRunning(RunEvent::Timer::Countdown); });
        for (int step = 0; step < 6; ++step)
            m_model->countdownStep();
        // The benchmark is the run's clock: the model's own one-second timers would add seconds of their own.
        for (QTimer *timer : m_model->findChildren<QTimer *>())
            timer->stop();
        settle();
    }

    bool started() const { return m_started && m_model->snapshot().gameStart; }
    int second() const { return m_second; }
    double kilometres() const { return m_model->snapshot().distances / 1000; }
    int pickUps() const { return m_pickUpCount; }

    // One second of the run: the fix of the next second, then the tick.
    void step()
    {
        deliver(++m_second);
        m_model->tick();
    }

    // The window as it looks now.
    void draw()
    {
        QPainter painter(&m_frame);
        m_window.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(m_frame.constBits());
    }

    // Only the map and the shown labels, life bar and digit panels, each where it sits on the screen.
    void drawBudget()
    {
        if (m_budgetParts.isEmpty())
            m_budgetParts = budgetParts();
        QPainter painter(&m_frame);
        for (QWidget *part : std::as_const(m_budgetParts)) {
            if (part->isVisible())
                part->render(&painter, part->mapTo(&m_window, QPoint()), QRegion(), QWidget::DrawChildren);
        }
        painter.end();
        benchmark::DoNotOptimize(m_frame.constBits());
    }

    void saveFrame(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("RUNQUEST_BENCH_FRAMES");
        if (!folder.isEmpty())
            m_frame.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // What happens between seconds: a pick-up shown ends and its prize is handed over, then what the event
    // loop does with posted events, due timers, repaints and objects deleted later.
    void settle()
    {
        for (const quint64 ticket : std::exchange(m_pickUps, {}))
            m_model->prizeAnimationEnded(ticket);
        if (std::exchange(m_pickUpShown, false)) {
            for (const char *name : {"treasureBg", "treasureIV", "addAmountView"})
                platform::Animations::removeAll(m_screen->findChild<QWidget *>(QLatin1String(name)));
            m_screen->findChild<QWidget *>(QStringLiteral("treasureView"))->hide();
            m_screen->findChild<QWidget *>(QStringLiteral("addAmountView"))->hide();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void advanceTo(int second)
    {
        while (m_second < second) {
            step();
            settle();
        }
    }

private:
    QList<QWidget *> budgetParts() const
    {
        QList<QWidget *> parts{m_screen->findChild<QWidget *>(QStringLiteral("mapView"))};
        for (QLabel *label : m_screen->findChildren<QLabel *>())
            parts.append(label);
        for (const char *name : {"lifeProgress", "scoreView", "coinView"})
            parts.append(m_screen->findChild<QWidget *>(QLatin1String(name)));
        parts.removeAll(nullptr);
        return parts;
    }

    void deliver(int second)
    {
        const Coordinate at = runnerAt(second);
        m_positions->deliver(at.latitude, at.longitude, 5);
    }

    FakeServer m_server;
    QTemporaryDir m_folder;
    platform::ScriptedPositionSource *m_positions = nullptr;
    std::unique_ptr<AppServices> m_services;
    QRandomGenerator m_random{11};
    platform::Window m_window;
    ViewControllerModel *m_model = nullptr;
    ViewController *m_screen = nullptr;
    QImage m_frame{375, 667, QImage::Format_ARGB32_Premultiplied};
    QList<QWidget *> m_budgetParts;
    bool m_started = false;
    int m_second = 0;
    QList<quint64> m_pickUps;
    bool m_pickUpShown = false;
    int m_pickUpCount = 0;
};

// Peak and present resident memory when the run has started and after two hours of seconds, each drawn.
// Once only: the peak never falls, so a second repetition would measure nothing.
void RunMemory(benchmark::State &state)
{
    for (auto _ : state) {
        RunScreen screen;
        if (!screen.started()) {
            state.SkipWithError("the run did not start");
            return;
        }
        const double peakAtStart = statusKb("VmHWM");
        const double residentAtStart = statusKb("VmRSS");
        while (screen.second() < kTwoHours) {
            screen.step();
            screen.draw();
            screen.settle();
        }
        const double peakAfter = statusKb("VmHWM");
        state.counters["peak_start_kB"] = peakAtStart;
        state.counters["peak_2h_kB"] = peakAfter;
        state.counters["peak_growth_kB"] = peakAfter - peakAtStart;
        state.counters["rss_growth_kB"] = statusKb("VmRSS") - residentAtStart;
        state.counters["km"] = screen.kilometres();
        state.counters["pick_ups"] = screen.pickUps();
    }
}
BENCHMARK(RunMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

// Argument: the second the measured ticks start at; each iteration is the next second of the run, drawn by
// `draw`.
void runSeconds(benchmark::State &state, void (RunScreen::*draw)(), const char *frameName)
{
    RunScreen screen;
    if (!screen.started()) {
        state.SkipWithError("the run did not start");
        return;
    }
    screen.advanceTo(int(state.range(0)));
    for (auto _ : state) {
        screen.step();
        (screen.*draw)();
        state.PauseTiming();
        screen.settle();
        state.ResumeTiming();
    }
    state.counters["km"] = screen.kilometres();
    state.counters["pick_ups"] = screen.pickUps();
    screen.saveFrame(QStringLiteral("%1-tick%2").arg(QLatin1String(frameName)).arg(state.range(0)));
}

void RunScreenTick(benchmark::State &state)
{
    runSeconds(state, &RunScreen::draw, "window");
}

void RunScreenBudgetTick(benchmark::State &state)
{
    runSeconds(state, &RunScreen::drawBudget, "budget");
}

// The fastest repetition beside the median: on a shared machine other work only ever adds to a repetition,
// so the minimum is the steadier figure for comparing two rows.
double fastest(const std::vector<double> &repetitions)
{
    return *std::min_element(repetitions.begin(), repetitions.end());
}

// A fixed count, so the ticks measured stay near the second asked for.
BENCHMARK(RunScreenTick)
    ->ArgName("tick")
    ->Arg(100)
    ->Arg(7000)
    ->Iterations(500)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RunScreenBudgetTick)
    ->ArgName("tick")
    ->Arg(100)
    ->Arg(7000)
    ->Iterations(500)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Widgets need an application; offscreen unless told otherwise, so the benchmark runs headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screen logs as it runs; thousands of seconds of that would bury the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
