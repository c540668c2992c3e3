/*
 * Tests drawing city map packages: colours, clipping to a package's bounds, attribution, name
 * placement, repainting and the cached picture used while panning. A small package is written with
 * CityPackageWriter from an extract whose streets are placed in view pixels at zoom 16, then read
 * back and inserted into a CityMapLibrary. Images come from painting a CityMapBackground for a
 * camera, or a MapView's frame, into a QImage. The tests then compare single pixels or whole
 * images, often against a plain MapBackground or a freshly made background or view. Cache tests
 * paint one background several times along a pan and compare the last image with a fresh paint of
 * the same camera.
 */
#include "citypack/CityPackageWriter.h"
#include "platform/map/CityMapBackground.h"
#include "platform/map/CityMapLibrary.h"
#include "platform/map/CityMapPainter.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapView.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using platform::CityMapBackground;
using platform::CityMapLibrary;
using platform::CityMapPainter;
using platform::CityPackage;
using platform::Coordinate;
using platform::MapBackground;
using platform::MapCamera;
using platform::MapGeometry;
using platform::MapType;
using platform::MapView;
using platform::StreetClass;

namespace {

// Every fixture offset is measured from a camera on this centre with this view size.
constexpr Coordinate kCentre{22.5450, 113.9450};
constexpr QSize kViewSize(200, 200);
const QString kAttribution = QStringLiteral("© OpenStreetMap contributors");

MapCamera cameraAt(Coordinate centre, double zoomLevel, double rotation = 0)
{
    // The camera holds the centre as a map point, plus zoom, rotation and the view size, so toMap
    // can turn view pixels into map points.
    return {MapGeometry::mapPointForCoordinate(centre), zoomLevel, rotation, QSizeF(kViewSize)};
}

// The fixture's streets are laid out in pixels of a 200 × 200 view at zoom 16 centred on kCentre; at zoom
// 18 every offset from the middle is four times as long.
Coordinate at(double x, double y)
{
    // Reads a view pixel of the zoom-16 fixture camera back as a coordinate; at(100, 100) is the
    // view's middle, which the panning tests also use as the camera centre.
    return MapGeometry::coordinateForMapPoint(cameraAt(kCentre, 16).toMap(QPointF(x, y)));
}

// A package 460 px (about a kilometre) wide around the centre: a primary street reaching far beyond its
// bounds (as real ways do), two parallel tertiary streets of one name 30 px apart, a residential street
// across them and a park in the north-west. Later versions have the park built over.
std::shared_ptr<const CityPackage> fixturePackage(quint32 version = 1)
{
    CityExtract extract;
    extract.cityId = 440300;
    extract.version = version;
    extract.cityName = QStringLiteral("深圳");
    extract.pinyin = QStringLiteral("shenzhen");
    extract.initials = QStringLiteral("sz");
    // View y grows southward, so the south-east corner gives the minimum latitude and the
    // north-west corner gives the minimum longitude; the bounds order is min latitude, min
    // longitude, max latitude, max longitude.
    const Coordinate northWest = at(-130, -130);
    const Coordinate southEast = at(330, 330);
    extract.bounds = {southEast.latitude, northWest.longitude, northWest.latitude, southEast.longitude};
    extract.centre = extract.bounds.centre();
    // The primary street runs along y = 100 from -1000 to 1200, well past the bounds (-130 to
    // 330). The tertiaries lie at y = 85 and 115, and the residential street at x = 115.
    extract.ways = {
        {StreetClass::Primary, QStringLiteral("深南大道"), {at(-1000, 100), at(100, 100), at(1200, 100)}},
        {StreetClass::Tertiary, QStringLiteral("科苑路"), {at(-130, 85), at(330, 85)}},
        {StreetClass::Tertiary, QStringLiteral("科苑路"), {at(-130, 115), at(330, 115)}},
        {StreetClass::Residential, QStringLiteral("学府路"), {at(115, -130), at(115, 330)}},
    };
    // Only version 1 has the park, so inserting version 2 visibly changes the map.
    if (version == 1)
        extract.areas = {
            {platform::AreaKind::Green, {{at(20, 20), at(70, 20), at(70, 70), at(20, 70), at(20, 20)}}}};
    QString error;
    // Written and parsed again, so the fixture goes through the real package format; EXPECT rather
    // than ASSERT because gtest's ASSERT macros need a void function.
    auto package = CityPackage::fromBytes(CityPackageWriter::write(extract), &error);
    EXPECT_TRUE(package) << error.toStdString();
    return package;
}

// Antialiased as a view would paint it; the image comes back exactly as the background painted it.
QImage render(const MapBackground &background, const MapCamera &camera, MapType type = MapType::Standard)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    background.paint(painter, camera, type);
    return image;
}

// Paints the MapView's current frame without showing it, so a test can compare frames of hidden
// views.
QImage frame(MapView &map)
{
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    map.paintFrame(painter);
    return image;
}

// How many pixels of two images of one size differ by more than `tolerance` in some channel.
int pixelsApart(const QImage &image, const QImage &other, int tolerance)
{
    // Counts a pixel once if its largest channel difference exceeds the tolerance: (10,20,30,255)
    // against (12,20,35,255) differ by 5, so that pixel counts at tolerance 2 but not at 32. Both
    // images must have the same size.
    int apart = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            apart += difference > tolerance;
        }
    }
    return apart;
}

std::vector<QString> sorted(std::vector<QString> names)
{
    // Names are compared regardless of the order in which the painter placed them.
    std::sort(names.begin(), names.end());
    return names;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

    // Counts paint events reaching the filtered widget; returning false lets each one through, so
    // painting still happens.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class CityMapDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        package = fixturePackage();
        // Stops the test here if the fixture did not parse, since every test reads `package`.
        ASSERT_TRUE(package);
        library.insert(package);
    }

    std::shared_ptr<const CityPackage> package;
    CityMapLibrary library;
};

TEST_F(CityMapDrawingTest, PaintsStreetsAreasAndLandWithinTheView)
{
    struct Case
    {
        const char *what;
        double rotation;
        MapType type;
        QPoint pixel;
        QColor expected;
    };
    // Expected colours: plain land and the primary street fill.
    const QColor land(242, 239, 233);
    const QColor primary(0xfb, 0xcf, 0x7e);
    // The primary street crosses the middle horizontally, so turned a quarter it becomes vertical
    // and passes (100, 40). (50, 150) lies clear of the streets at y 85, 100 and 115 and x 115.
    // The park spans 20 to 70, so (45, 45) is inside it.
    const Case cases[] = {
        {.what = "on the primary street",
         .rotation = 0,
         .type = MapType::Standard,
         .pixel = {100, 100},
         .expected = primary},
        {.what = "on the primary street, turned a quarter",
         .rotation = 90,
         .type = MapType::Standard,
         .pixel = {100, 40},
         .expected = primary},
        {.what = "off every street",
         .rotation = 0,
         .type = MapType::Standard,
         .pixel = {50, 150},
         .expected = land},
        {.what = "in the park",
         .rotation = 0,
         .type = MapType::Standard,
         .pixel = {45, 45},
         .expected = QColor(0xcf, 0xe8, 0xb0)},
        {.what = "on the primary street, satellite",
         .rotation = 0,
         .type = MapType::Satellite,
         .pixel = {100, 100},
         .expected = primary},
        {.what = "off every street, satellite",
         .rotation = 0,
         .type = MapType::Satellite,
         .pixel = {50, 150},
         .expected = platform::CityMapStyle::satellite().land},
    };
    const CityMapBackground background(&library);
    for (const Case &c : cases) {
        const QImage image = render(background, cameraAt(kCentre, 16, c.rotation), c.type);
        // Compares rgb() only, so alpha is ignored.
        EXPECT_EQ(image.pixelColor(c.pixel).rgb(), c.expected.rgb()) << c.what;
    }
}

TEST_F(CityMapDrawingTest, LeavesThePlainBackgroundBeyondThePackageBounds)
{
    // The view's middle column sits on the package's east edge; the primary street runs on past it.
    const CityMapBackground background(&library);
    // With the view centred on the east edge, column 100 lies on the bounds and every pixel to its
    // right is outside the package.
    const MapCamera camera = cameraAt(Coordinate{kCentre.latitude, package->bounds().maxLongitude}, 16);
    const QImage city = render(background, camera);
    const QImage plain = render(MapBackground(), camera);
    EXPECT_EQ(city.pixelColor(50, 100).rgb(), QColor(0xfb, 0xcf, 0x7e).rgb())
        << "the street inside the bounds";
    // Two columns past the edge, the strip must match a plain background exactly, even though the
    // primary street's data goes on for 870 px beyond the edge.
    EXPECT_EQ(city.copy(102, 0, 98, 200), plain.copy(102, 0, 98, 200));

    // At 2000 px west the camera is far from the bounds, which end at -130, so nothing of the
    // package, not even the primary street's far end, may appear.
    const QImage away = render(background, cameraAt(at(-2000, 100), 16));
    EXPECT_EQ(away, render(MapBackground(), cameraAt(at(-2000, 100), 16)));
}

TEST_F(CityMapDrawingTest, CreditsTheDataWhileAPackageIsInView)
{
    MapView map;
    map.resize(kViewSize);
    map.setZoomLevel(16);
    map.setCityMaps(&library);
    struct Case
    {
        const char *what;
        Coordinate centre;
        QString expected;
    };
    const Case cases[] = {
        {"over the package", kCentre, kAttribution},
        {"half over its edge", Coordinate{kCentre.latitude, package->bounds().maxLongitude}, kAttribution},
        {"two kilometres west", at(-1000, 100), QString()},
    };
    for (const Case &c : cases) {
        map.setCenterCoordinate(c.centre);
        // The attribution is expected while any part of a package is in view, and empty otherwise.
        EXPECT_EQ(map.attributionText(), c.expected) << c.what;
        // Written in the bottom-right corner, dark on its halo.
        const QImage corner = frame(map).copy(100, 180, 96, 16);
        bool dark = false;
        for (int y = 0; y < corner.height(); ++y)
            for (int x = 0; x < corner.width(); ++x)
                dark |= qGray(corner.pixel(x, y)) < 150;
        // Dark pixels must appear exactly when there is attribution text, so an empty credit draws
        // nothing there.
        EXPECT_EQ(dark, !c.expected.isEmpty()) << c.what;
    }
    map.setCenterCoordinate(kCentre);
    // Without a library the credit disappears even over the package.
    map.setCityMaps(nullptr);
    EXPECT_EQ(map.attributionText(), QString());
}

TEST_F(CityMapDrawingTest, PlacesNamesByZoomOncePerNameNearby)
{
    struct Case
    {
        double zoomLevel;
        std::vector<QString> expected;
    };
    // The two tertiary streets of one name are 60 px apart at 17 and 120 px at 18: one name each time.
    const Case cases[] = {
        {16, {}},
        {17, {QStringLiteral("深南大道"), QStringLiteral("科苑路")}},
        {18, {QStringLiteral("学府路"), QStringLiteral("深南大道"), QStringLiteral("科苑路")}},
    };
    const CityMapPainter painter(package);
    for (const Case &c : cases)
        EXPECT_EQ(sorted(painter.placedLabels(cameraAt(kCentre, c.zoomLevel))), sorted(c.expected))
            << "zoom " << c.zoomLevel;
}

TEST_F(CityMapDrawingTest, RepaintsWithoutTheStreetsOnceTheLibraryDropsThem)
{
    MapView map;
    map.resize(kViewSize);
    map.setZoomLevel(16);
    map.setCenterCoordinate(kCentre);
    map.setCityMaps(&library);
    MapView plainMap;
    plainMap.resize(kViewSize);
    plainMap.setZoomLevel(16);
    plainMap.setCenterCoordinate(kCentre);
    // The two views must differ first, or the equality at the end would prove nothing.
    ASSERT_NE(frame(map), frame(plainMap));

    PaintCounter counter;
    map.installEventFilter(&counter);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    // Waits for the first paint after showing, then resets the count so only later paints are
    // counted.
    ASSERT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    counter.paints = 0;
    library.remove(440300);
    // Removing the package must schedule a repaint by itself, with nothing else touching the view.
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    EXPECT_EQ(frame(map), frame(plainMap));
}

TEST_F(CityMapDrawingTest, PanningOverTheCachedPictureDrawsWhatAFreshPaintDraws)
{
    struct Case
    {
        const char *what;
        double zoomLevel;
        double rotation;
        // Pan fields are in pixels of the start camera.
        QPointF pan;     // view pixels
        QPointF drawnAs; // the pan a fresh paint must match
        int pixelsOff;   // allowed to differ by more than a rounding step
        int steps = 1;   // paints on the way, each drawing the tiles it newly reaches
    };
    // A pan by a fraction of a pixel puts the picture on the nearest whole pixel. Turned, the package's
    // bounds clip the picture's streets at other places than the view's, which may soften a pixel or two.
    // Panned in steps, the view is pieced together from tiles drawn at different paints, so a seam between
    // them, or a name cut at one, shows as a difference.
    const Case cases[] = {
        {.what = "whole pixels",
         .zoomLevel = 16,
         .rotation = 0,
         .pan = {40, -25},
         .drawnAs = {40, -25},
         .pixelsOff = 0},
        {.what = "fractions of a pixel",
         .zoomLevel = 16,
         .rotation = 0,
         .pan = {12.4, 7.25},
         .drawnAs = {12, 7},
         .pixelsOff = 0},
        {.what = "with names",
         .zoomLevel = 17,
         .rotation = 0,
         .pan = {-60, 30},
         .drawnAs = {-60, 30},
         .pixelsOff = 0},
        {.what = "with all names",
         .zoomLevel = 18,
         .rotation = 0,
         .pan = {35, 50},
         .drawnAs = {35, 50},
         .pixelsOff = 0},
        {.what = "between zoom levels",
         .zoomLevel = 16.5,
         .rotation = 0,
         .pan = {30, 30},
         .drawnAs = {30, 30},
         .pixelsOff = 0},
        {.what = "turned",
         .zoomLevel = 16,
         .rotation = 30,
         .pan = {-20, 45},
         .drawnAs = {-20, 45},
         .pixelsOff = 4},
        {.what = "beyond the picture",
         .zoomLevel = 16,
         .rotation = 0,
         .pan = {200, -150},
         .drawnAs = {200, -150},
         .pixelsOff = 0},
        {.what = "across tiles in steps",
         .zoomLevel = 16,
         .rotation = 0,
         .pan = {330, -290},
         .drawnAs = {330, -290},
         .pixelsOff = 0,
         .steps = 6},
        {.what = "with all names, across tiles in steps",
         .zoomLevel = 18,
         .rotation = 0,
         .pan = {-270, 190},
         .drawnAs = {-270, 190},
         .pixelsOff = 0,
         .steps = 5},
        {.what = "the park across tiles drawn at different paints",
         .zoomLevel = 18,
         .rotation = 0,
         .pan = {120, 100},
         .drawnAs = {120, 100},
         .pixelsOff = 0,
         .steps = 3},
        {.what = "between zoom levels, across tiles in steps by fractions",
         .zoomLevel = 16.5,
         .rotation = 0,
         .pan = {-140.6, 180.3},
         .drawnAs = {-141, 180},
         .pixelsOff = 0,
         .steps = 4},
        {.what = "turned, across tiles in steps",
         .zoomLevel = 16,
         .rotation = 30,
         .pan = {260, 180},
         .drawnAs = {260, 180},
         .pixelsOff = 4,
         .steps = 4},
    };
    const QPointF middle(kViewSize.width() / 2.0, kViewSize.height() / 2.0);
    for (const Case &c : cases) {
        // A new background for each case, so no cached picture carries over from the previous
        // case.
        const CityMapBackground cached(&library);
        const MapCamera start = cameraAt(kCentre, c.zoomLevel, c.rotation);
        // Two paints at the start camera before any pan; after the pans the background is checked
        // to hold a picture.
        render(cached, start);
        render(cached, start);
        MapCamera panned = start;
        // Intermediate paints at equal fractions of the pan: with 6 steps and (330, -290), the
        // first lands at (55, about -48.3).
        for (int step = 1; step < c.steps; ++step) {
            // Moving the centre to the map point under middle + pan shifts the view by pan pixels
            // of the start camera.
            panned.centre = start.toMap(middle + c.pan * step / c.steps);
            render(cached, panned);
        }
        panned.centre = start.toMap(middle + c.pan);
        const QImage fromPicture = render(cached, panned);
        // Confirms the last paint used the cached picture rather than a fresh drawing.
        EXPECT_TRUE(cached.painterFor(package).holdsPicture()) << c.what;
        panned.centre = start.toMap(middle + c.drawnAs);
        const QImage fresh = render(CityMapBackground(&library), panned);
        // A tolerance of 2 allows rounding noise, with up to pixelsOff pixels beyond it; at 32, no
        // pixel may differ noticeably.
        EXPECT_LE(pixelsApart(fromPicture, fresh, 2), c.pixelsOff) << c.what;
        EXPECT_EQ(pixelsApart(fromPicture, fresh, 32), 0) << c.what;
    }
}

TEST_F(CityMapDrawingTest, DashesKeepTheirPlaceOnTheGroundAcrossTiles)
{
    // A long diagonal footway: its dashes must run on from tile to tile as a fresh paint draws them, wherever
    // a tile or the view cuts the way.
    CityExtract extract;
    extract.cityId = 440300;
    extract.version = 1;
    extract.cityName = QStringLiteral("深圳");
    extract.pinyin = QStringLiteral("shenzhen");
    extract.initials = QStringLiteral("sz");
    // This package spans -400 to 600 px, so the single footway from (-390, -300) to (590, 520)
    // stays inside it across all the pans.
    const Coordinate northWest = at(-400, -400);
    const Coordinate southEast = at(600, 600);
    extract.bounds = {southEast.latitude, northWest.longitude, northWest.latitude, southEast.longitude};
    extract.centre = extract.bounds.centre();
    extract.ways = {{StreetClass::Footway, QString(), {at(-390, -300), at(590, 520)}}};
    QString error;
    const auto footway = CityPackage::fromBytes(CityPackageWriter::write(extract), &error);
    ASSERT_TRUE(footway) << error.toStdString();
    CityMapLibrary footways;
    footways.insert(footway);

    const CityMapBackground cached(&footways);
    const MapCamera start = cameraAt(kCentre, 16);
    render(cached, start);
    render(cached, start);
    const QPointF middle(kViewSize.width() / 2.0, kViewSize.height() / 2.0);
    MapCamera panned = start;
    // Five pans of (70, 60), 350 by 300 px in total, each reaching new tiles, so dashes are drawn
    // across many tile edges.
    for (int step = 1; step <= 5; ++step) {
        panned.centre = start.toMap(middle + QPointF(70, 60) * step);
        render(cached, panned);
    }
    // Zero pixels may differ by more than 2, so any break in the dash pattern at a tile edge
    // fails.
    EXPECT_EQ(pixelsApart(render(cached, panned), render(CityMapBackground(&footways), panned), 2), 0);
}

TEST_F(CityMapDrawingTest, LibraryChangesDropTheCachedPicture)
{
    struct Case
    {
        const char *what;
        std::function<void(CityMapLibrary &)> change;
    };
    const Case cases[] = {
        {"a newer package", [](CityMapLibrary &library) { library.insert(fixturePackage(2)); }},
        {"the package removed", [](CityMapLibrary &library) { library.remove(440300); }},
    };
    for (const Case &c : cases) {
        // A fresh library per case, so the first case's change does not affect the second.
        CityMapLibrary changing;
        changing.insert(package);
        MapView map;
        map.resize(kViewSize);
        map.setZoomLevel(16);
        map.setCenterCoordinate(kCentre);
        map.setCityMaps(&changing);
        // The image taken between two other paints is `before`, so the view has painted repeatedly
        // and is drawing from a cache when the library changes.
        frame(map);
        const QImage before = frame(map);
        frame(map);

        c.change(changing);
        MapView fresh;
        fresh.resize(kViewSize);
        fresh.setZoomLevel(16);
        fresh.setCenterCoordinate(kCentre);
        fresh.setCityMaps(&changing);
        const QImage after = frame(map);
        // Must differ from before, since version 2 lacks the park and removal leaves only land,
        // and must match a new view over the changed library.
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(after, frame(fresh)) << c.what;
    }
}

} // namespace
