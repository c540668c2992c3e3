/*
 * Draws each frame of the map in a fixed order: background, overlays, accuracy circle, annotation
 * views except the selected one, user-location marker, the selected view with its callout, then
 * compass, scale bar and attribution, so later layers cover earlier ones. paintFrame first makes
 * sure every annotation has a view and every overlay a style. The accuracy circle, compass, scale
 * bar and labels are drawn into images through helpers given the value their look depends on
 * (radius, rotation, length or text). The frame timer, started when a dropping view is created, is
 * stopped by paintFrame once no view is still falling.
 */
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapOverlay.h"
#include "platform/map/MapView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Length of the drop animation in milliseconds; at 200 ms the progress is 0.5, OutQuad gives 0.75,
// and a quarter of the fall remains.
constexpr int kDropMs = 400;
// Height of the callout's arrow below the bubble, and also half the arrow's base width.
constexpr double kCalloutArrow = 8;
// Space between the bubble's edge and its text on every side.
constexpr double kCalloutPadding = 10;
constexpr double kCompassRadius = 17;
constexpr OutlinedText::Look kScaleLabelLook{QColor(60, 60, 60), QColor(255, 255, 255, 200), 3, 4};
// The scale bar's label starts this far right of the bar's end.
constexpr double kScaleLabelIndent = 2;
constexpr OutlinedText::Look kAttributionLook{QColor(90, 90, 90), QColor(255, 255, 255), 3, 3};
constexpr double kAttributionInset = 4;
constexpr int kAttributionPixels = 10;

// Sets an exact pixel size on a copy of the widget font, so the layout below works in pixels.
QFont pixelFont(const QFont &base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Below 1000 m the distance is rounded to whole metres, so 250.4 gives 250. From 1000 m on it is
// in kilometres to three significant digits, so 1500 gives 1.5 and 12345 gives 12.3.
QString scaleLabel(double metres)
{
    if (metres < 1000)
        return QStringLiteral("%1米").arg(qRound(metres));
    return QStringLiteral("%1公里").arg(QString::number(metres / 1000, 'g', 3));
}

} // namespace

// Painting
// ---------------------------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);
}

void MapView::paintFrame(QPainter &painter)
{
    // Views and styles are created before anything is drawn, since the observer is asked for them
    // here and may change the lists.
    ensureViews();
    ensureOverlayStyles();
    painter.setRenderHint(QPainter::Antialiasing);
    const MapCamera current = camera();
    m_background->paint(painter, current, m_mapType);
    paintOverlays(painter);
    paintAccuracyCircle(painter);

    const QTransform mapToView = current.mapToView();
    bool falling = false;
    for (AnnotationEntry &entry : m_annotations) {
        // A view can still be missing when the observer rebuilt the list while it was asked; it comes next
        // frame.
        if (!entry.view)
            update();
        else if (entry.view.get() != m_selectedView)
            falling |= paintAnnotationView(painter, *entry.view, mapToView);
    }
    paintUserLocation(painter);
    if (m_selectedView) {
        falling |= paintAnnotationView(painter, *m_selectedView, mapToView);
        paintCallout(painter);
    }
    paintCompass(painter);
    paintScaleBar(painter);
    paintAttribution(painter);
    // Once nothing is falling the timer stops, and later frames come only from update calls.
    if (!falling)
        m_frameTimer.stop();
}

void MapView::paintOverlays(QPainter &painter)
{
    const QRectF visible = camera().visibleMapRect();
    const double pixels = camera().pixelsPerMapPoint();
    for (const OverlayEntry &entry : m_overlays) {
        // The stroke width in pixels is converted to map points and added around the bounding
        // rectangle, so a line whose stroke reaches into view is still drawn; 4 pixels at 2 pixels
        // per map point widen each side by 2.
        const double margin = entry.style->lineWidth / pixels;
        if (!entry.overlay->boundingMapRect().adjusted(-margin, -margin, margin, margin).intersects(visible))
            continue;
        // save and restore keep each overlay's pen, brush and transform from leaking into the next
        // layer.
        painter.save();
        entry.overlay->paint(painter, camera(), *entry.style);
        painter.restore();
    }
}

void MapView::paintAccuracyCircle(QPainter &painter)
{
    if (!m_showsUserLocation || !m_userLocation || !m_positionStyle.showsAccuracyCircle ||
        m_userAccuracy <= 0)
        return;
    // To an eighth of a pixel: the radius follows the latitude of every fix, by far less than that.
    const double radius =
        std::round(m_userAccuracy * MapGeometry::mapPointsPerMetre(m_userLocation->latitude) *
                   camera().pixelsPerMapPoint() * 8) /
        8;
    // For example, a radius of 10.06 pixels becomes round(80.48) / 8 = 10, and one under a
    // sixteenth of a pixel rounds to zero and is skipped.
    if (radius <= 0)
        return;
    const double half = radius + 1; // the stroke reaches half a pixel beyond the radius
    const QImage &circle =
        m_accuracyImage.image(radius, QSizeF(2 * half, 2 * half), painter.device()->devicePixelRatioF(),
                              [&](QPainter &circlePainter) {
                                  circlePainter.setPen(QPen(m_positionStyle.accuracyStrokeColor, 1));
                                  circlePainter.setBrush(m_positionStyle.accuracyFillColor);
                                  circlePainter.drawEllipse(QPointF(half, half), radius, radius);
                              });
    // The image is placed so that the circle's centre lands on the user's position.
    painter.drawImage(pointForCoordinate(*m_userLocation) - QPointF(half, half), circle);
}

void MapView::paintUserLocation(QPainter &painter)
{
    if (!m_showsUserLocation || !m_userLocation)
        return;
    const QPointF centre = pointForCoordinate(*m_userLocation);
    // The marker turns only when the style asks for it and a heading is known; subtracting the
    // camera rotation points it along the heading on a rotated map.
    const bool turned = m_positionStyle.rotatesByHeading && m_heading;
    painter.save();
    painter.translate(centre);
    if (turned)
        painter.rotate(*m_heading - m_camera.rotation);
    if (!m_positionStyle.image.isNull()) {
        const QSizeF size = m_positionStyle.image.deviceIndependentSize();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), m_positionStyle.image);
    } else {
        // The default marker is a translucent pointer above the dot when turned, then a white ring
        // of radius 9 with a blue dot of radius 6.5 inside.
        if (turned) {
            QPainterPath pointer;
            pointer.moveTo(0, -20);
            pointer.lineTo(8, -6);
            pointer.lineTo(-8, -6);
            pointer.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 122, 255, 160));
            painter.drawPath(pointer);
        }
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(0, 0), 9, 9);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 122, 255));
        painter.drawEllipse(QPointF(0, 0), 6.5, 6.5);
    }
    painter.restore();
}

bool MapView::paintAnnotationView(QPainter &painter, MapAnnotationView &view, const QTransform &mapToView)
{
    if (view.isHidden())
        return false;
    QRectF frame = view.frameAt(mapToView.map(view.annotation()->mapPoint().toPointF()));
    bool falling = false;
    if (view.m_dropStartMs >= 0) {
        const double progress = double(m_clock.elapsed() - view.m_dropStartMs) / kDropMs;
        // Once the drop time has passed, the view stays at its coordinate and no longer counts as
        // falling.
        if (progress >= 1) {
            view.m_dropStartMs = -1;
        } else {
            // From just above the top edge down to the coordinate.
            const double remaining = 1 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(progress);
            // The frame is moved up by its bottom edge times the remaining fraction. At progress 0
            // its bottom sits at the widget's top, and at 1 it is in place.
            frame.translate(0, -frame.bottom() * remaining);
            falling = true;
        }
    }
    // Views wholly outside the widget are not drawn, but a falling one still reports true and
    // keeps the timer running.
    if (frame.intersects(rect()))
        painter.drawPixmap(frame.topLeft(), view.displayedImage());
    return falling;
}

void MapView::paintCallout(QPainter &painter)
{
    const QRectF bubble = calloutFrame();
    if (bubble.isEmpty())
        return;
    const MapAnnotation *annotation = m_selectedView->annotation();
    // The arrow's tip follows the view's centre but stays 14 pixels inside the bubble's ends, even
    // when calloutFrame has pushed the bubble sideways.
    const double tipX =
        std::clamp(viewFrame(*m_selectedView).center().x(), bubble.left() + 14, bubble.right() - 14);

    QPainterPath outline;
    outline.addRoundedRect(bubble, 8, 8);
    QPainterPath arrow;
    // The arrow starts a pixel inside the bubble, so the united path has no seam where they join.
    arrow.moveTo(tipX - kCalloutArrow, bubble.bottom() - 1);
    arrow.lineTo(tipX, bubble.bottom() + kCalloutArrow);
    arrow.lineTo(tipX + kCalloutArrow, bubble.bottom() - 1);
    arrow.closeSubpath();
    outline = outline.united(arrow);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 45));
    // A soft shadow is drawn first: the same outline, shifted 2 pixels down.
    painter.drawPath(outline.translated(0, 2));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    const QRectF text = bubble.adjusted(kCalloutPadding, kCalloutPadding, -kCalloutPadding, -kCalloutPadding);
    const QFont titleFont = pixelFont(font(), 15, true);
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(QColor(30, 30, 30));
    // The title fills the first line and is elided on the right when it is wider than the padded
    // bubble; calloutFrame sized the bubble from the same fonts.
    painter.drawText(QRectF(text.left(), text.top(), text.width(), titleMetrics.height()), Qt::AlignCenter,
                     titleMetrics.elidedText(annotation->title(), Qt::ElideRight, text.width()));
    if (!annotation->subtitle().isEmpty()) {
        const QFont subtitleFont = pixelFont(font(), 12, false);
        const QFontMetricsF subtitleMetrics(subtitleFont);
        painter.setFont(subtitleFont);
        painter.setPen(QColor(110, 110, 110));
        // The subtitle sits 2 pixels under the title, the same gap that calloutFrame adds to the
        // height.
        painter.drawText(QRectF(text.left(), text.top() + titleMetrics.height() + 2, text.width(),
                                subtitleMetrics.height()),
                         Qt::AlignCenter,
                         subtitleMetrics.elidedText(annotation->subtitle(), Qt::ElideRight, text.width()));
    }
    painter.restore();
}

void MapView::paintCompass(QPainter &painter)
{
    if (!m_showsCompass)
        return;
    const double half = kCompassRadius + 1;
    const QImage &compass = m_compassImage.image(
        m_camera.rotation, QSizeF(2 * half, 2 * half), painter.device()->devicePixelRatioF(),
        [&](QPainter &compassPainter) {
            compassPainter.setPen(QPen(QColor(0, 0, 0, 50), 1));
            compassPainter.setBrush(QColor(255, 255, 255, 230));
            compassPainter.drawEllipse(QPointF(half, half), kCompassRadius, kCompassRadius);
            compassPainter.translate(half, half);
            // The needle turns against the map's rotation, so its red half keeps pointing north.
            compassPainter.rotate(-m_camera.rotation);
            const double length = kCompassRadius - 4;
            compassPainter.setPen(Qt::NoPen);
            compassPainter.setBrush(QColor(226, 58, 48));
            compassPainter.drawPolygon(QPolygonF{QPointF(0, -length), QPointF(4.5, 0), QPointF(-4.5, 0)});
            compassPainter.setBrush(QColor(150, 150, 150));
            compassPainter.drawPolygon(QPolygonF{QPointF(0, length), QPointF(4.5, 0), QPointF(-4.5, 0)});
        });
    // Shifted by the one-pixel stroke margin, so the disc's box starts at m_compassPosition.
    painter.drawImage(m_compassPosition - QPointF(1, 1), compass);
}

void MapView::paintScaleBar(QPainter &painter)
{
    if (!m_showsScaleBar)
        return;
    const double metres = scaleBarMetres();
    // To an eighth of a pixel: the bar's length follows the latitude of every move, by far less than that.
    const double length = std::round(metres / camera().metresPerPixel() * 8) / 8;
    // For example, 500 m at 4.1 m per pixel is 121.95 pixels, which becomes round(975.6) / 8 =
    // 122.
    const QFont labelFont = pixelFont(font(), 11, true);
    const QFontMetricsF metrics(labelFont);
    const QPointF origin = m_scaleBarPosition;
    const double barY = origin.y() + metrics.height() + 4;

    // The bar with its light halo, which keeps it readable on either background, is copied while its length
    // stays: two antialiased strokes cost several times the copy. Square ends and mitred corners look like
    // round ones at this width, and cost the painter far less.
    const double halo = 2;
    const double barHeight = 4;
    const QImage &barImage = m_scaleBarImage.image(
        length, QSizeF(length + 2 * halo, barHeight + 2 * halo), painter.device()->devicePixelRatioF(),
        [&](QPainter &barPainter) {
            const QPolygonF bar{QPointF(halo, halo), QPointF(halo, halo + barHeight),
                                QPointF(halo + length, halo + barHeight), QPointF(halo + length, halo)};
            barPainter.setBrush(Qt::NoBrush);
            barPainter.setPen(
                QPen(QColor(255, 255, 255, 200), 2 * halo, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            barPainter.drawPolyline(bar);
            barPainter.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            barPainter.drawPolyline(bar);
        });
    // The image includes the halo, so it is placed halo pixels to the left of and above the bar's
    // own box.
    painter.drawImage(QPointF(origin.x() - halo, barY - barHeight - halo), barImage);
    // The outlined label costs more than the rest of the map's overlays, and it changes only with the zoom,
    // while the bar's length follows the latitude of every move.
    const QImage &label = m_scaleLabel.image(scaleLabel(metres), labelFont, kScaleLabelLook,
                                             painter.device()->devicePixelRatioF());
    // The label image carries its outline margin, and subtracting it puts the text box at the
    // origin's height.
    painter.drawImage(origin - QPointF(kScaleLabelLook.margin - kScaleLabelIndent, kScaleLabelLook.margin),
                      label);
}

void MapView::paintAttribution(QPainter &painter)
{
    const QString text = attributionText();
    if (text.isEmpty())
        return;
    const QImage &label = m_attributionLabel.image(text, pixelFont(font(), kAttributionPixels, false),
                                                   kAttributionLook, painter.device()->devicePixelRatioF());
    // The text's box, not its halo, keeps the inset from the corner.
    const QSizeF size = label.deviceIndependentSize();
    // Adding the margin back lets the halo spill past the inset. An image 60 wide with margin 3 in
    // a 400-wide map lands at x = 400 − 4 − 60 + 3 = 339.
    painter.drawImage(QPointF(width() - kAttributionInset - size.width() + kAttributionLook.margin,
                              height() - kAttributionInset - size.height() + kAttributionLook.margin),
                      label);
}

QRectF MapView::calloutFrame() const
{
    const MapAnnotationView *view = m_selectedView;
    // There is no callout for a view that cannot show one, is hidden, or whose annotation has no
    // title; the empty rectangle makes paintCallout return.
    if (!view || !view->canShowCallout() || view->isHidden() || view->annotation()->title().isEmpty())
        return QRectF();
    const QFontMetricsF titleMetrics(pixelFont(font(), 15, true));
    const QFontMetricsF subtitleMetrics(pixelFont(font(), 12, false));
    const QString subtitle = view->annotation()->subtitle();
    double textWidth = titleMetrics.horizontalAdvance(view->annotation()->title());
    double height = titleMetrics.height() + 2 * kCalloutPadding;
    if (!subtitle.isEmpty()) {
        textWidth = std::max(textWidth, subtitleMetrics.horizontalAdvance(subtitle));
        height += subtitleMetrics.height() + 2;
    }
    // The width is the text plus padding plus 4 pixels, at least 60 and at most the widget width
    // less 16, so a 100-pixel title gives 124. On a widget under 76 wide the upper bound stays 60.
    const double width =
        std::clamp(textWidth + 2 * kCalloutPadding + 4, 60.0, std::max(60.0, this->width() - 16.0));
    const QRectF frame = viewFrame(*view);
    // The bubble is centred over the view, and its bottom is placed so the arrow's tip stops 2
    // pixels above the view's frame.
    QRectF bubble(frame.center().x() - width / 2, frame.top() - kCalloutArrow - 2 - height, width, height);
    // Kept inside the map sideways, so a marker near the edge still has a readable callout.
    if (bubble.left() < 8)
        bubble.moveLeft(8);
    // On the right edge the bubble is moved back, but never so far that its left edge goes under
    // 8. In a 300-wide map, a 124-wide bubble centred at 290 spans 228 to 352 and moves to 168 to
    // 292.
    if (bubble.right() > this->width() - 8)
        bubble.moveRight(std::max(8.0 + width, this->width() - 8.0));
    return bubble;
}

} // namespace platform
