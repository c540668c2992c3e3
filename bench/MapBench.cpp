// Costs of the map layer: one frame of a busy run-screen map, and the metres of a long track.
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewObserver.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

using platform::Coordinate;
using platform::MapGeometry;

namespace {

constexpr Coordinate kCentre{22.5430, 113.9523};
constexpr int kAnnotations = 500;
constexpr int kTrackPoints = 10000;

// A run of laps around the centre, about 3 m between fixes, wandering within a kilometre or so.
std::vector<Coordinate> track()
{
    std::vector<Coordinate> points;
    points.reserve(kTrackPoints);
    for (int i = 0; i < kTrackPoints; ++i) {
        const double t = i * 2 * std::numbers::pi / 1200;
        points.push_back({kCentre.latitude + 0.006 * std::sin(t) + 0.002 * std::sin(7.3 * t),
                          kCentre.longitude + 0.007 * std::cos(1.1 * t) + 0.002 * std::cos(5.1 * t)});
    }
    return points;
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

// Arguments: pan one pixel between frames (the line is rebuilt each frame), textured line.
void MapFrame(benchmark::State &state)
{
    const bool panning = state.range(0) != 0;
    BenchObserver observer(state.range(1) != 0);
    platform::MapView map;
    map.resize(375, 667);
    map.setObserver(&observer);
    map.setCenterCoordinate(kCentre);
    map.setZoomLevel(16);
    map.setShowsScaleBar(true);
    map.setShowsUserLocation(true);
    map.setUserLocation(kCentre, 20);

    QRandomGenerator random(7);
    const platform::MapCamera camera = map.camera();
    for (int i = 0; i < kAnnotations; ++i) {
        // Spread over twice the view's area, so culling has work to do.
        const QPointF point(random.bounded(750.0) - 187.5, random.bounded(1334.0) - 333.5);
        auto annotation = std::make_shared<platform::MapAnnotation>(
            MapGeometry::coordinateForMapPoint(camera.toMap(point)), QStringLiteral("道具"));
        annotation->setTag(i);
        map.addAnnotation(annotation);
    }
    map.addOverlay(std::make_shared<platform::MapPolyline>(track()));

    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    double shift = 0;
    for (auto _ : state) {
        if (panning) {
            shift = shift > 0 ? -1 : 1;
            map.setCenterCoordinate(map.coordinateForPoint(QPointF(187.5 + shift, 333.5)));
        }
        QPainter painter(&frame);
        map.paintFrame(painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    map.setObserver(nullptr);
}
BENCHMARK(MapFrame)
    ->ArgNames({"panning", "textured"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void TrackMetres(benchmark::State &state)
{
    const std::vector<Coordinate> points = track();
    for (auto _ : state)
        benchmark::DoNotOptimize(MapGeometry::pathLength(points));
    state.counters["metres"] = MapGeometry::pathLength(points);
}
BENCHMARK(TrackMetres)->Unit(benchmark::kMillisecond);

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
