// Costs of the map layer: one frame of a busy run-screen map, with and without a city's streets under it, the
// spread of frame times while panning and zooming over a city, one frame of the route editor's map with a
// long route, the metres of a long track, loading a city package, reading a long city catalogue, and the
// longest time the window's thread spends at a start of the offline maps with the longest catalogue allowed.
// With RUNQUEST_BENCH_FRAMES set to a folder, the city map rows save their last frame there as a PNG, for
// checking the street drawing by eye.
#include "games/RouteMapViews.h"
#include "platform/map/CityCatalogue.h"
#include "platform/map/CityMapLibrary.h"
#include "platform/map/CityPackage.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewObserver.h"
#include "platform/map/OfflineMapService.h"
#include "platform/ui/ImageLibrary.h"
#include "run/RunMapMarkers.h"
#include "support/FakeServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>
#include <numbers>

using platform::Coordinate;
using platform::MapGeometry;

namespace {

constexpr Coordinate kCentre{22.5430, 113.9523};
// Where the sample lap runs, inside the Shenzhen package's core.
constexpr Coordinate kLapCentre{22.5450, 113.9450};
constexpr int kAnnotations = 500;
constexpr int kTrackPoints = 10000;

// A run of laps around a centre, about 3 m between fixes, wandering within a kilometre or so.
std::vector<Coordinate> track(Coordinate centre)
{
    std::vector<Coordinate> points;
    points.reserve(kTrackPoints);
    for (int i = 0; i < kTrackPoints; ++i) {
        const double t = i * 2 * std::numbers::pi / 1200;
        points.push_back({centre.latitude + 0.006 * std::sin(t) + 0.002 * std::sin(7.3 * t),
                          centre.longitude + 0.007 * std::cos(1.1 * t) + 0.002 * std::cos(5.1 * t)});
    }
    return points;
}

QString shenzhenPackagePath()
{
    return QStringLiteral(RUNQUEST_MAPS_DIR "/440300.rqmap");
}

class BenchObserver : public platform::MapViewObserver
{
public:
    explicit BenchObserver(bool textured) : m_textured(textured) {}

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *, platform::MapAnnotation *annotation) override
    {
        // Every other marker is an image, the rest are pins.
        if (annotation->tag() % 2)
            return nullptr;
        auto view = std::make_unique<platform::MapAnnotationView>("item");
        view->setImage(m_itemImage);
        return view;
    }

    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *,
                                                             const platform::MapOverlay &) override
    {
        platform::MapOverlayStyle style;
        style.strokeColor = QColor(255, 0, 0);
        style.lineWidth = m_textured ? 15 : 3;
        if (m_textured)
            style.strokeTexture = m_texture;
        return style;
    }

private:
    bool m_textured;
    QPixmap m_itemImage = [] {
        QPixmap image(26, 26);
        image.fill(QColor(255, 200, 0));
        return image;
    }();
    QPixmap m_texture = [] {
        QPixmap image(24, 12);
        image.fill(QColor(255, 255, 255, 120));
        return image;
    }();
};

// The run screen's map: 375 × 667 at zoom 16 around `centre`, the scale bar and the position layer, with
// kAnnotations markers spread over twice the view's area (so culling has work to do) and a kTrackPoints line.
void makeBusyMap(platform::MapView &map, BenchObserver &observer, Coordinate centre)
{
    map.resize(375, 667);
    map.setObserver(&observer);
    map.setCenterCoordinate(centre);
    map.setZoomLevel(16);
    map.setShowsScaleBar(true);
    map.setShowsUserLocation(true);
    map.setUserLocation(centre, 20);

    QRandomGenerator random(7);
    const platform::MapCamera camera = map.camera();
    for (int i = 0; i < kAnnotations; ++i) {
        const QPointF point(random.bounded(750.0) - 187.5, random.bounded(1334.0) - 333.5);
        auto annotation = std::make_shared<platform::MapAnnotation>(
            MapGeometry::coordinateForMapPoint(camera.toMap(point)), QStringLiteral("道具"));
        annotation->setTag(i);
        map.addAnnotation(annotation);
    }
    map.addOverlay(std::make_shared<platform::MapPolyline>(track(centre)));
}

// Draws frames of the map, panning back and forth by `pan` pixels between frames (everything that follows
// the camera is then worked out again each frame). Returns the last frame.
QImage paintFrames(benchmark::State &state, platform::MapView &map, double pan)
{
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    double shift = 0;
    for (auto _ : state) {
        if (pan != 0) {
            shift = shift > 0 ? -pan : pan;
            map.setCenterCoordinate(map.coordinateForPoint(QPointF(187.5 + shift, 333.5)));
        }
        QPainter painter(&frame);
        map.paintFrame(painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    return frame;
}

// Arguments: pan one pixel between frames (the line is rebuilt each frame), textured line.
void MapFrame(benchmark::State &state)
{
    BenchObserver observer(state.range(1) != 0);
    platform::MapView map;
    makeBusyMap(map, observer, kCentre);
    paintFrames(state, map, double(state.range(0)));
    map.setObserver(nullptr);
}
BENCHMARK(MapFrame)
    ->ArgNames({"panning", "textured"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Puts the build's Shenzhen package in `library`; a row that cannot have it is skipped, saying why.
bool loadShenzhen(benchmark::State &state, platform::CityMapLibrary &library)
{
    QString error;
    const auto package = platform::CityPackage::fromFile(shenzhenPackagePath(), &error);
    if (!package) {
        state.SkipWithError(qPrintable(error));
        return false;
    }
    library.insert(package);
    return true;
}

// The same busy map over the Shenzhen package at the sample lap. Arguments: zoom level, pixels panned back
// and forth (300 leaves the streets' cached tiles every frame, so each frame draws most of the view afresh).
void CityMapFrame(benchmark::State &state)
{
    platform::CityMapLibrary library;
    if (!loadShenzhen(state, library))
        return;
    BenchObserver observer(false);
    platform::MapView map;
    makeBusyMap(map, observer, kLapCentre);
    map.setCityMaps(&library);
    map.setZoomLevel(double(state.range(0)));
    const QImage frame = paintFrames(state, map, double(state.range(1)));
    map.setObserver(nullptr);
    const QString folder = qEnvironmentVariable("RUNQUEST_BENCH_FRAMES");
    if (!folder.isEmpty())
        frame.save(QDir(folder).filePath(
            QStringLiteral("city-map-zoom-%1-pan-%2.png").arg(state.range(0)).arg(state.range(1))));
}
BENCHMARK(CityMapFrame)
    ->ArgNames({"zoom", "panning"})
    ->Args({16, 1})
    ->Args({18, 1})
    ->Args({16, 300})
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

// What moves the camera from frame to frame in CityMapSequence.
enum class CameraMove
{
    Pan,
    Zoom
};

// The camera of frame `index`. Panning goes round a 1024 px square at 4 px a frame, so the streets' picture
// is left every few dozen frames in every direction. Zooming goes 16 → 17 → 16 → 15 → 16 in sixteen steps a
// level, as a pinch does, holding still for sixteen frames after each level, as a pinch that pauses does.
void moveCamera(platform::MapView &map, CameraMove move, int index, const platform::MapCamera &start)
{
    if (move == CameraMove::Pan) {
        constexpr int kStep = 4;
        constexpr int kSide = 256; // frames
        const int along = index % (4 * kSide);
        const int side = along / kSide;
        const int step = along % kSide + 1;
        static constexpr QPoint kDirections[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        QPointF offset;
        for (int s = 0; s < side; ++s)
            offset += QPointF(kDirections[s]) * kSide * kStep;
        offset += QPointF(kDirections[side]) * step * kStep;
        const QPointF middle(start.viewSize.width() / 2, start.viewSize.height() / 2);
        map.setCenterCoordinate(platform::MapGeometry::coordinateForMapPoint(start.toMap(middle + offset)));
        return;
    }
    constexpr int kSteps = 16;
    constexpr int kHold = 16;
    static constexpr double kLevels[] = {16, 17, 16, 15, 16};
    const int phase = index % (4 * (kSteps + kHold));
    const int leg = phase / (kSteps + kHold);
    const int step = std::min(phase % (kSteps + kHold) + 1, kSteps);
    map.setZoomLevel(kLevels[leg] + (kLevels[leg + 1] - kLevels[leg]) * step / kSteps);
}

// The run screen's markers on `map` as a free run shows them at the sample lap: a set of eight items around
// the runner, the treasure and the line to it with its distance, the runner with the accuracy circle.
void showRunMarkers(platform::MapView &map, RunMapMarkers &markers)
{
    map.setShowsUserLocation(true);
    platform::MapPositionStyle style;
    style.image = platform::ImageLibrary::named(QStringLiteral("p1_d"));
    style.showsAccuracyCircle = true;
    style.rotatesByHeading = true;
    map.setPositionStyle(style);
    map.setUserLocation(kLapCentre, 20);
    map.setObserver(&markers);
    QList<ViewControllerModel::MapItem> items;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        items.append({i,
                      i % 4,
                      {kLapCentre.latitude + 0.002 * std::sin(angle),
                       kLapCentre.longitude + 0.002 * std::cos(angle)}});
    }
    markers.showItems(items);
    const Coordinate treasure{kLapCentre.latitude + 0.004, kLapCentre.longitude - 0.003};
    markers.showTreasure(treasure);
    markers.showTreasureLine(ViewControllerModel::TreasureLine{treasure, kLapCentre, 530});
}

// Percentiles of frame times, as counters in milliseconds.
void reportFrames(benchmark::State &state, std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     size_t(fraction * double(milliseconds.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = milliseconds.back();
    state.counters["over_8ms"] =
        double(milliseconds.end() - std::upper_bound(milliseconds.begin(), milliseconds.end(), 8.0));
}

// Frame times over the Shenzhen package at the sample lap, each frame drawn as the widget draws itself
// (QWidget::render into an image): the spread matters here, as one slow frame shows as a stutter. Arguments:
// the camera's move (0 pan at zoom 16, 1 zoom), the run screen's markers (0 none, 1 shown). The time shown
// is the whole sequence; the counters are per frame.
void CityMapSequence(benchmark::State &state)
{
    const auto move = CameraMove(state.range(0));
    const int frames = move == CameraMove::Pan ? 3072 : 1024;
    platform::CityMapLibrary library;
    if (!loadShenzhen(state, library))
        return;
    platform::MapView map;
    map.resize(375, 667);
    map.setCenterCoordinate(kLapCentre);
    map.setZoomLevel(16);
    map.setShowsScaleBar(true);
    map.setCityMaps(&library);
    RunMapMarkers markers(&map);
    if (state.range(1) != 0)
        showRunMarkers(map, markers);
    const platform::MapCamera start = map.camera();
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    // The first frames draw the street picture and the markers' images, which a shown map has done long
    // before.
    for (int i = 0; i < 2; ++i)
        map.render(&frame);
    std::vector<double> milliseconds;
    milliseconds.reserve(size_t(frames));
    for (auto _ : state) {
        milliseconds.clear();
        for (int index = 0; index < frames; ++index) {
            QElapsedTimer timer;
            timer.start();
            moveCamera(map, move, index, start);
            map.render(&frame);
            milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
    map.setObserver(nullptr);
    reportFrames(state, milliseconds);
    const QString folder = qEnvironmentVariable("RUNQUEST_BENCH_FRAMES");
    if (!folder.isEmpty())
        frame.save(QDir(folder).filePath(QStringLiteral("city-map-%1-markers-%2.png")
                                             .arg(move == CameraMove::Pan ? "pan" : "zoom")
                                             .arg(state.range(1))));
}
BENCHMARK(CityMapSequence)
    ->ArgNames({"zoom", "markers"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr int kRoutePlaces = 300;
constexpr int kRoutePlacesPerRow = 15;
constexpr double kRouteLegMetres = 200;

// A route of kRoutePlaces places kRouteLegMetres apart around `centre`, as the route editor describes it
// while editing: rows running east and west in turn, one leg apart.
RouteDrawing longRoute(Coordinate centre)
{
    const double latitudePerMetre = 1 / 110750.0;
    const double longitudePerMetre = 1 / (111320.0 * std::cos(centre.latitude * std::numbers::pi / 180));
    const int rows = kRoutePlaces / kRoutePlacesPerRow;
    RouteDrawing drawing;
    for (int index = 0; index < kRoutePlaces; ++index) {
        const int row = index / kRoutePlacesPerRow;
        const int along =
            row % 2 ? kRoutePlacesPerRow - 1 - index % kRoutePlacesPerRow : index % kRoutePlacesPerRow;
        const Coordinate place{centre.latitude + (row - rows / 2.0) * kRouteLegMetres * latitudePerMetre,
                               centre.longitude +
                                   (along - kRoutePlacesPerRow / 2.0) * kRouteLegMetres * longitudePerMetre};
        drawing.markers.append({index, place, QStringLiteral("删除此点标"), index == kRoutePlaces - 1});
        drawing.line.append(place);
    }
    drawing.rings = {{drawing.line.last(), 100}, {drawing.line.last(), 300}};
    return drawing;
}

// Hands the map's questions to the route editor's drawing, as the editor's screen does.
class RouteEditorObserver : public platform::MapViewObserver
{
public:
    explicit RouteEditorObserver(RouteMapViews &views) : m_views(views) {}

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *, platform::MapAnnotation *annotation) override
    {
        return m_views.viewForAnnotation(annotation);
    }
    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *,
                                                             const platform::MapOverlay &overlay) override
    {
        return m_views.styleForOverlay(overlay);
    }

private:
    RouteMapViews &m_views;
};

// The route editor's map over the Shenzhen package: a kRoutePlaces route with its numbered flags, its 15 px
// textured line and the rings, the scale bar and the position layer, panned a pixel each frame. Argument: the
// zoom level (18 as the editor opens, 16 to see more of the route). The flags are drawn before timing starts,
// as the editor keeps them for its life.
void RouteEditorMapFrame(benchmark::State &state)
{
    platform::CityMapLibrary library;
    if (!loadShenzhen(state, library))
        return;
    platform::MapView map;
    RouteMapViews views(&map);
    RouteEditorObserver observer(views);
    map.resize(375, 667);
    map.setObserver(&observer);
    map.setCityMaps(&library);
    map.setCenterCoordinate(kLapCentre);
    map.setZoomLevel(double(state.range(0)));
    map.setShowsScaleBar(true);
    map.setShowsUserLocation(true);
    map.setUserLocation(kLapCentre, 20);
    views.show(longRoute(kLapCentre));
    QImage warmUp(map.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter warmUpPainter(&warmUp);
    map.paintFrame(warmUpPainter);
    warmUpPainter.end();

    const QImage frame = paintFrames(state, map, 1);
    map.setObserver(nullptr);
    const QString folder = qEnvironmentVariable("RUNQUEST_BENCH_FRAMES");
    if (!folder.isEmpty())
        frame.save(QDir(folder).filePath(QStringLiteral("route-editor-zoom-%1.png").arg(state.range(0))));
}
BENCHMARK(RouteEditorMapFrame)
    ->ArgNames({"zoom"})
    ->Args({18})
    ->Args({16})
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

// Reading, checking (SHA-256, every count and index) and indexing the Shenzhen package.
void CityPackageLoad(benchmark::State &state)
{
    for (auto _ : state) {
        const auto package = platform::CityPackage::fromFile(shenzhenPackagePath());
        if (!package) {
            state.SkipWithError("the Shenzhen package does not load");
            return;
        }
        benchmark::DoNotOptimize(package.get());
    }
    state.counters["file bytes"] = double(QFileInfo(shenzhenPackagePath()).size());
}
BENCHMARK(CityPackageLoad)->Unit(benchmark::kMillisecond);

// Heap held by loaded packages against their files' size: ten copies of the Shenzhen package.
void CityPackageMemory(benchmark::State &state)
{
    constexpr int kCopies = 10;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        std::vector<std::shared_ptr<const platform::CityPackage>> held;
        for (int i = 0; i < kCopies; ++i)
            held.push_back(platform::CityPackage::fromFile(shenzhenPackagePath()));
        const size_t after = mallinfo2().uordblks;
        if (!held.front()) {
            state.SkipWithError("the Shenzhen package does not load");
            return;
        }
        state.counters["bytes per file byte"] =
            double(after - before) / (double(kCopies) * double(held.front()->fileSize()));
    }
}
BENCHMARK(CityPackageMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void TrackMetres(benchmark::State &state)
{
    const std::vector<Coordinate> points = track(kCentre);
    for (auto _ : state)
        benchmark::DoNotOptimize(MapGeometry::pathLength(points));
    state.counters["metres"] = MapGeometry::pathLength(points);
}
BENCHMARK(TrackMetres)->Unit(benchmark::kMillisecond);

// A catalogue of that many cities, each a small box of its own, as the map server lists them.
QByteArray catalogueOf(int cities)
{
    std::vector<platform::CityCatalogue::Entry> entries;
    entries.reserve(std::size_t(cities));
    for (int i = 0; i < cities; ++i) {
        platform::CityCatalogue::Entry entry;
        entry.cityId = i + 1;
        entry.cityName = QStringLiteral("城市%1").arg(i);
        entry.pinyin = QStringLiteral("chengshi");
        entry.initials = QStringLiteral("cs");
        const double latitude = 20 + (i % 200) * 0.1;
        const double longitude = 100 + (i / 200) * 0.1;
        entry.bounds = {latitude, longitude, latitude + 0.05, longitude + 0.05};
        entry.centre = {latitude + 0.02, longitude + 0.02};
        entry.version = 1 + i % 5;
        entry.size = 1000000 + i;
        entry.sha256 = QByteArray(64, 'a');
        entry.path = QStringLiteral("/maps/%1-%2.rqmap").arg(entry.cityId).arg(entry.version);
        entries.push_back(entry);
    }
    return platform::CityCatalogue::toJson(entries);
}

// Reading a catalogue, on whichever thread: up to the entry limit, and a list five times longer, which is
// refused for its size.
void CatalogueParse(benchmark::State &state)
{
    const QByteArray json = catalogueOf(int(state.range(0)));
    std::size_t read = 0;
    for (auto _ : state) {
        const platform::CityCatalogue catalogue = platform::CityCatalogue::fromJson(json);
        read = catalogue.entries().size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["document bytes"] = double(json.size());
    state.counters["entries read"] = double(read);
}
BENCHMARK(CatalogueParse)
    ->Arg(2000)
    ->Arg(platform::CityCatalogue::kMaxEntries)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The longest the window's thread goes without returning to its event loop while the offline maps start with
// the longest catalogue allowed saved in their folder and fetched again from the server: a timer ticking on
// that thread measures the gaps. The time shown is that longest gap.
void CatalogueStartLongestSlice(benchmark::State &state)
{
    const QByteArray json = catalogueOf(platform::CityCatalogue::kMaxEntries);
    FakeServer server;
    server.route(QStringLiteral("GET"), QStringLiteral("/maps/catalogue"),
                 [json](const FakeServer::Request &) { return FakeServer::Reply{.body = json}; });
    for (auto _ : state) {
        QTemporaryDir folder;
        QFile saved(QDir(folder.path()).filePath(QStringLiteral("catalogue.json")));
        if (!saved.open(QIODevice::WriteOnly) || saved.write(json) != json.size()) {
            state.SkipWithError("cannot write the saved catalogue");
            return;
        }
        saved.close();
        platform::OfflineMapService::Options options;
        options.folder = folder.path();
        options.serverBase = QUrl(server.baseUrl());
        int catalogues = 0;
        qint64 longestNs = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        sinceTick.start();
        ticker.start();
        deadline.start(30000);
        // The saved catalogue, then the fetched one.
        platform::OfflineMapService maps(options);
        QObject::connect(&maps, &platform::OfflineMapService::catalogueChanged, [&] {
            if (++catalogues == 2)
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
        loop.exec();
        if (catalogues < 2) {
            state.SkipWithError("the catalogue did not come");
            return;
        }
        state.SetIterationTime(double(longestNs) / 1e9);
    }
}
BENCHMARK(CatalogueStartLongestSlice)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Widgets need an application; offscreen unless told otherwise, so the benchmark runs headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
