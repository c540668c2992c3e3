/*
 * Builds a map laid out like a route-editor screen and saves a screenshot of it for people to look
 * at. The screen holds a textured route polyline, two rings around its last point, numbered flags,
 * extra pins and a user position that turns with the heading. Every picture is drawn in code.
 * MapObserverRecorder's makeStyle picks a style by overlay identity, and makeView picks a view by
 * annotation tag. After saving, the test checks the image's size, that a callout is open, and that
 * the route's blue shows on the picture.
 */
#include "MapObserverRecorder.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapCircle.h"
#include "platform/map/MapPolyline.h"
#include "platform/map/MapView.h"
#include "support/Screenshot.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::MapAnnotation;
using platform::MapAnnotationView;
using platform::MapView;

namespace {

// Every place in the scene is an offset in degrees from this point.
constexpr Coordinate kStart{22.5430, 113.9523};

// Offsets are in degrees, not metres. At this latitude 0.001° of longitude is about cos 22.5° ≈
// 0.92 times as long as 0.001° of latitude.
Coordinate offset(double north, double east)
{
    return {kStart.latitude + north, kStart.longitude + east};
}

// Pictures the screens would load by name, drawn here so the test needs no resources.
QPixmap arrowTexture()
{
    // A white chevron pointing towards +x on a transparent 24 × 12 tile, used as the route's
    // strokeTexture.
    QPixmap texture(24, 12);
    texture.fill(Qt::transparent);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(9, 2.5), QPointF(14, 6), QPointF(9, 9.5)});
    return texture;
}

QPixmap flagImage(const QString &number, QColor colour)
{
    // A 30 × 36 tile: the pole runs down x = 4 to the bottom row, and the cloth spans y 3–19 with
    // wavy top and bottom edges.
    QPixmap flag(30, 36);
    flag.fill(Qt::transparent);
    QPainter painter(&flag);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 3), QPointF(4, 35));
    QPainterPath cloth;
    cloth.moveTo(5, 3);
    cloth.cubicTo(14, -1, 20, 7, 29, 3);
    cloth.lineTo(29, 19);
    cloth.cubicTo(20, 23, 14, 15, 5, 19);
    cloth.closeSubpath();
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawPath(cloth);
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The number is centred on the cloth only, not on the whole tile.
    painter.drawText(QRectF(5, 3, 24, 16), Qt::AlignCenter, number);
    return flag;
}

QPixmap treasureImage()
{
    // The chest body is drawn first and the lid over it, then the lock last, so it sits on top of
    // both.
    QPixmap chest(30, 26);
    chest.fill(Qt::transparent);
    QPainter painter(&chest);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 60, 10), 1.5));
    painter.setBrush(QColor(196, 120, 40));
    painter.drawRoundedRect(QRectF(2, 9, 26, 15), 3, 3);
    painter.setBrush(QColor(226, 150, 60));
    painter.drawRoundedRect(QRectF(2, 2, 26, 9), 4, 4);
    painter.setBrush(QColor(255, 210, 60));
    painter.drawRect(QRectF(12, 8, 6, 6));
    return chest;
}

QPixmap runnerImage()
{
    QPixmap runner(34, 34);
    runner.fill(Qt::transparent);
    QPainter painter(&runner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(QColor(255, 120, 0));
    // The body is centred at (17, 19), leaving the top rows free for the heading arrow.
    painter.drawEllipse(QPointF(17, 19), 11, 11);
    // The arrow at the top shows where the runner heads.
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(255, 120, 0));
    // The arrow's tip is at (17, 1), the top of the tile, so with rotatesByHeading it points along
    // the heading.
    painter.drawPolygon(QPolygonF{QPointF(17, 1), QPointF(24, 10), QPointF(10, 10)});
    return runner;
}

TEST(MapScreenshotTest, RouteEditorLikeMapIsSavedForReview)
{
    MapView map;
    // This size must match the screenshot size asserted below.
    map.resize(375, 667);
    map.setCenterCoordinate(offset(0.0004, 0.0002));
    map.setZoomLevel(16.4);
    map.setCompassPosition({8, 40});
    map.setShowsScaleBar(true);
    // This places the scale bar 50 px above the bottom edge.
    map.setScaleBarPosition({10, 667 - 50});
    map.setRotation(0);

    const std::vector<Coordinate> route{offset(-0.0040, -0.0022), offset(-0.0028, 0.0004),
                                        offset(-0.0011, -0.0003), offset(0.0002, 0.0016),
                                        offset(0.0019, 0.0007),   offset(0.0027, -0.0012)};
    auto line = std::make_shared<platform::MapPolyline>(route);
    // Both rings are centred on the route's last point.
    auto inner = std::make_shared<platform::MapCircle>(route.back(), 100);
    auto outer = std::make_shared<platform::MapCircle>(route.back(), 300);

    MapObserverRecorder recorder;
    // The style is chosen by identity: only the polyline gets the 15-px blue textured stroke. Both
    // rings get a thin red outline with a fill whose alpha is 0.
    recorder.makeStyle = [&](const platform::MapOverlay &overlay) {
        platform::MapOverlayStyle style;
        if (&overlay == line.get()) {
            style.strokeColor = QColor(0, 90, 255);
            style.lineWidth = 15;
            style.strokeTexture = arrowTexture();
        } else {
            style.strokeColor = Qt::red;
            style.fillColor = QColor(255, 255, 255, 0);
            style.lineWidth = 1.5;
        }
        return style;
    };
    // The tag decides the view. Below 0 gives the default pin; exactly 100 gives the chest, and it
    // must be tested before ≥ 50; 50 gives a green pin and any other value ≥ 50 a purple one; 0–5
    // give flags numbered tag + 1.
    recorder.makeView = [](MapView *, MapAnnotation *annotation) -> std::unique_ptr<MapAnnotationView> {
        if (annotation->tag() < 0)
            return nullptr; // the default red pin
        // Every custom view shares one reuse identifier.
        auto view = std::make_unique<MapAnnotationView>("下个跑点");
        view->setCanShowCallout(true);
        if (annotation->tag() == 100) {
            view->setImage(treasureImage());
        } else if (annotation->tag() >= 50) {
            view->setPinColor(annotation->tag() == 50 ? platform::MapPinColor::Green
                                                      : platform::MapPinColor::Purple);
        } else {
            // Tag 5 is the route's last point; only it is red and draggable.
            const bool last = annotation->tag() == 5;
            view->setImage(flagImage(QString::number(annotation->tag() + 1),
                                     last ? QColor(220, 40, 40) : QColor(40, 110, 230)));
            // The pole's foot marks the point.
            view->setCenterOffset(QPointF(11, -18));
            view->setDraggable(last);
        }
        return view;
    };
    map.setObserver(&recorder);
    map.addOverlays({line, inner, outer});

    std::shared_ptr<MapAnnotation> selected;
    // Flags are tagged by their index 0–5, and the fourth one (i == 3) is kept for selection.
    for (size_t i = 0; i < route.size(); ++i) {
        auto flag = std::make_shared<MapAnnotation>(route[i], QStringLiteral("第%1个点").arg(i + 1));
        flag->setTag(int(i));
        map.addAnnotation(flag);
        if (i == 3)
            selected = flag;
    }
    // The subtitle is set after the annotation was added; the callout reads it when the flag is
    // selected.
    selected->setSubtitle(QStringLiteral("距离上一点 231米"));
    // The extra annotations use tags −1, 50, 51 and 100, one for each non-flag branch of makeView.
    const struct
    {
        Coordinate where;
        int tag;
        const char *title;
    } extras[] = {{offset(0.0010, -0.0019), -1, "宝藏点"},
                  {offset(-0.0018, 0.0026), 50, "生命道具"},
                  {offset(0.0035, 0.0024), 51, "集结令"},
                  {offset(-0.0006, 0.0030), 100, "宝藏"}};
    for (const auto &extra : extras) {
        // The titles are UTF-8 char literals, hence fromUtf8.
        auto annotation = std::make_shared<MapAnnotation>(extra.where, QString::fromUtf8(extra.title));
        annotation->setTag(extra.tag);
        map.addAnnotation(annotation);
    }

    map.setShowsUserLocation(true);
    platform::MapPositionStyle position;
    position.image = runnerImage();
    position.rotatesByHeading = true;
    map.setPositionStyle(position);
    // The 45 is the position's accuracy.
    map.setUserLocation(offset(-0.0020, 0.0001), 45);
    // With rotatesByHeading the runner turns to 35°, while the map itself stays north-up because
    // no heading tracking is set.
    map.setHeading(35);
    // The flag is selected before the shot, so its callout appears in the picture and calloutFrame
    // is not empty.
    map.selectAnnotation(selected.get());
    map.viewWillAppear();

    const QString path = saveScreenshot(&map, "map_route_editor");
    // An empty path means nothing was saved, so the test stops before reading the file.
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(375, 667));
    EXPECT_FALSE(map.calloutFrame().isEmpty());
    // The line's blue reaches the picture along the route.
    const QPointF middle = (map.pointForCoordinate(route[0]) + map.pointForCoordinate(route[1])) / 2;
    // The pixel sits halfway along the first leg, inside the 15-px stroke.
    const QColor onLine = shot.pixelColor(middle.toPoint());
    // Strong blue with little red tells the route's (0, 90, 255) apart from the red rings and from
    // the background.
    EXPECT_GT(onLine.blue(), 150);
    EXPECT_LT(onLine.red(), 120);
}

} // namespace
