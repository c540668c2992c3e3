/*
 * Runs the map widget's camera, the user's position, the overlay list and the mouse, wheel and
 * pinch input. Camera changes go through setCameraCentre and setCameraZoom, which only change
 * m_camera and repaint; once a change has settled, notifyRegionChanged repaints and tells the
 * observer. Mouse input is a small state machine in m_gesture: a press becomes Panning or
 * DraggingAnnotation once it moves the drag distance, and a release still in Pressed is a tap. A
 * tracking mode recentres on every fed position until the user pans, which drops it back to None
 * and reports that.
 */
#include "platform/map/MapView.h"

#include "platform/map/CityMapBackground.h"
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapOverlay.h"
#include "platform/map/MapViewObserver.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The app serves players in China; a map nobody has centred yet shows Beijing rather than open sea.
constexpr Coordinate kDefaultCentre{39.9087, 116.3975};
constexpr int kCentreAnimationMs = 300;
constexpr int kFrameMs = 16;
// One wheel notch (120 units) zooms by half a level.
constexpr double kZoomPerWheelNotch = 0.5;
// The scale bar's length is chosen from the ground this many pixels cover.
constexpr double kScaleBarMaxPixels = 100;

double normalisedDegrees(double degrees)
{
    // std::fmod keeps the sign, so -90 becomes 270 and 720 becomes 0.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

MapView::MapView(QWidget *parent)
    : QWidget(parent), m_background(std::make_unique<MapBackground>()),
      m_centreAnimation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setFocusPolicy(Qt::ClickFocus);
    m_camera.centre = MapGeometry::mapPointForCoordinate(kDefaultCentre);
    m_clock.start();

    m_frameTimer.setInterval(kFrameMs);
    // qOverload<> picks the argument-free QWidget::update among its overloads.
    connect(&m_frameTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_centreAnimation->setDuration(kCentreAnimationMs);
    m_centreAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_centreAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setCameraCentre(MapPoint::fromPointF(value.toPointF())); });
    connect(m_centreAnimation, &QVariantAnimation::finished, this, [this] { notifyRegionChanged(true); });
}

MapView::~MapView()
{
    // Nothing may reach the observer while the map is taken apart.
    m_observer = nullptr;
}

void MapView::viewWillAppear()
{
    update();
}

void MapView::viewWillDisappear()
{
    // Cancelling restores the dragged annotation to where the drag began.
    endAnnotationDrag(true);
    m_gesture = Gesture::None;
    // A running centre animation is cut short at its end value, so the camera still lands where it
    // was heading.
    if (m_centreAnimation->state() == QAbstractAnimation::Running) {
        const QVariant end = m_centreAnimation->endValue();
        m_centreAnimation->stop();
        setCameraCentre(MapPoint::fromPointF(end.toPointF()));
    }
    for (AnnotationEntry &entry : m_annotations) {
        if (entry.view)
            entry.view->m_dropStartMs = -1;
    }
    m_frameTimer.stop();
}

// Camera ----------------------------------------------------------------------------------------------------

Coordinate MapView::centerCoordinate() const
{
    return MapGeometry::coordinateForMapPoint(m_camera.centre);
}

void MapView::setCenterCoordinate(Coordinate centre, bool animated)
{
    // Invalid coordinates are ignored and leave the camera and any running animation as they are.
    if (!centre.isValid())
        return;
    // Stopped first, so steps of an earlier animation cannot overwrite the new target.
    stopCentreAnimation();
    const MapPoint target = MapGeometry::mapPointForCoordinate(centre);
    if (animated) {
        m_centreAnimation->setStartValue(m_camera.centre.toPointF());
        m_centreAnimation->setEndValue(target.toPointF());
        m_centreAnimation->start();
        return;
    }
    // Without animation the observer is told at once; an animated move reports from the
    // animation's finished handler instead.
    setCameraCentre(target);
    notifyRegionChanged(false);
}

void MapView::setZoomLevel(double zoomLevel)
{
    const double before = m_camera.zoomLevel;
    // Zooms about the view's middle, so the centre coordinate stays put; the observer hears only
    // when the clamped level actually changed.
    setCameraZoom(zoomLevel, QPointF(width() / 2.0, height() / 2.0));
    if (m_camera.zoomLevel != before)
        notifyRegionChanged(false);
}

void MapView::setMinZoomLevel(double zoomLevel)
{
    m_minZoomLevel = zoomLevel;
    // The limits are pushed apart rather than crossed: a minimum of 22 with a maximum of 20 raises
    // the maximum to 22. The current zoom is then clamped again.
    m_maxZoomLevel = std::max(m_maxZoomLevel, zoomLevel);
    setZoomLevel(m_camera.zoomLevel);
}

void MapView::setMaxZoomLevel(double zoomLevel)
{
    m_maxZoomLevel = zoomLevel;
    m_minZoomLevel = std::min(m_minZoomLevel, zoomLevel);
    setZoomLevel(m_camera.zoomLevel);
}

void MapView::zoomIn()
{
    setZoomLevel(m_camera.zoomLevel + 1);
}

void MapView::zoomOut()
{
    setZoomLevel(m_camera.zoomLevel - 1);
}

void MapView::showCoordinates(const std::vector<Coordinate> &coordinates, const QMarginsF &padding,
                              double closestZoomLevel)
{
    // Measured in the view's own directions: map points turned as the view turns them.
    QTransform turn;
    // Turning the points by the view's rotation makes the bounding box line up with the view's
    // edges.
    turn.rotate(-m_camera.rotation);
    QPolygonF turned;
    for (const Coordinate &coordinate : coordinates) {
        if (coordinate.isValid())
            turned.append(turn.map(MapGeometry::mapPointForCoordinate(coordinate).toPointF()));
    }
    if (turned.isEmpty())
        return;
    stopCentreAnimation();
    const QRectF box = turned.boundingRect();
    const QSizeF room = QRectF(QPointF(0, 0), size()).marginsRemoved(padding).size();
    double zoomLevel = std::min(closestZoomLevel, m_maxZoomLevel);
    // A lone point, or several at one spot, gives an empty box, so only closestZoomLevel applies.
    if (box.width() > 0 || box.height() > 0) {
        // Pixels per map point are 2^(zoom - 20) (see MapCamera).
        const double fits =
            std::min(room.width() / std::max(box.width(), 1.0), room.height() / std::max(box.height(), 1.0));
        if (fits > 0)
            zoomLevel = std::min(zoomLevel, std::log2(fits) + 20);
    }
    // Clamped last, so the minimum zoom wins even when the points would need a wider view.
    m_camera.zoomLevel = std::clamp(zoomLevel, m_minZoomLevel, m_maxZoomLevel);
    // The box's middle goes to the middle of the room the padding leaves, not of the view.
    const double scale = m_camera.pixelsPerMapPoint();
    const QPointF shift((padding.left() - padding.right()) / 2, (padding.top() - padding.bottom()) / 2);
    // E.g. 100 pixels of left padding and none on the right shift the camera 50 pixels' worth of
    // map points left of the box's middle, so the box sits 50 pixels right of the view's middle,
    // in the middle of the room. The inverse turn brings that point back to map points.
    const QPointF centre = turn.inverted().map(box.center() - shift / scale);
    setCameraCentre(MapPoint::fromPointF(centre));
    notifyRegionChanged(false);
}

void MapView::setRotation(double degrees)
{
    // Non-finite angles are ignored; others are stored in [0, 360).
    if (!std::isfinite(degrees))
        return;
    m_camera.rotation = normalisedDegrees(degrees);
    notifyRegionChanged(false);
}

MapCamera MapView::camera() const
{
    MapCamera current = m_camera;
    // A hidden widget gets its resize event only when shown; the size itself is current at once.
    current.viewSize = size();
    return current;
}

QPointF MapView::pointForCoordinate(Coordinate coordinate) const
{
    return camera().toView(MapGeometry::mapPointForCoordinate(coordinate));
}

Coordinate MapView::coordinateForPoint(QPointF point) const
{
    return MapGeometry::coordinateForMapPoint(camera().toMap(point));
}

void MapView::setMapType(MapType type)
{
    m_mapType = type;
    update();
}

void MapView::setShowsCompass(bool shows)
{
    m_showsCompass = shows;
    update();
}

void MapView::setCompassPosition(QPointF position)
{
    m_compassPosition = position;
    update();
}

void MapView::setShowsScaleBar(bool shows)
{
    m_showsScaleBar = shows;
    update();
}

void MapView::setScaleBarPosition(QPointF position)
{
    m_scaleBarPosition = position;
    update();
}

double MapView::scaleBarMetres() const
{
    // E.g. a longest length of 730 m gives a magnitude of 100 and a bar of 500 m; 180 m gives 100
    // m, and 250 m gives 200 m.
    const double longest = kScaleBarMaxPixels * camera().metresPerPixel();
    const double magnitude = std::pow(10.0, std::floor(std::log10(longest)));
    for (double step : {5.0, 2.0})
        if (step * magnitude <= longest)
            return step * magnitude;
    return magnitude;
}

void MapView::setCameraCentre(MapPoint centre)
{
    m_camera.centre = centre;
    update();
}

void MapView::setCameraZoom(double zoomLevel, QPointF fixedViewPoint)
{
    // std::clamp passes NaN through, which the isfinite check then rejects; an unchanged level
    // returns without a repaint.
    const double clamped = std::clamp(zoomLevel, m_minZoomLevel, m_maxZoomLevel);
    if (!std::isfinite(clamped) || clamped == m_camera.zoomLevel)
        return;
    // Keep the ground under `fixedViewPoint` where it is.
    const MapPoint before = camera().toMap(fixedViewPoint);
    m_camera.zoomLevel = clamped;
    const MapPoint after = camera().toMap(fixedViewPoint);
    // The centre moves by the difference between the map points under fixedViewPoint before and
    // after, so that ground point keeps its pixel.
    m_camera.centre = {m_camera.centre.x + before.x - after.x, m_camera.centre.y + before.y - after.y};
    update();
}

void MapView::stopCentreAnimation()
{
    m_centreAnimation->stop();
}

void MapView::notifyRegionChanged(bool animated)
{
    update();
    if (m_observer)
        m_observer->regionDidChange(this, animated);
}

// The user's position
// -----------------------------------------------------------------------------------------

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    update();
}

void MapView::setTrackingMode(MapTrackingMode mode)
{
    // The observer does not hear of this change of mode; trackingModeChanged is sent only from
    // leaveTracking.
    m_trackingMode = mode;
    followUserLocation();
}

void MapView::setUserLocation(Coordinate coordinate, double horizontalAccuracyMetres)
{
    if (!coordinate.isValid())
        return;
    m_userLocation = coordinate;
    // A negative accuracy is stored as 0.
    m_userAccuracy = std::max(0.0, horizontalAccuracyMetres);
    followUserLocation();
    update();
}

void MapView::setHeading(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_heading = normalisedDegrees(degrees);
    // In FollowWithHeading the camera turns with each heading; only a repaint follows, and the
    // observer is not told.
    if (m_trackingMode == MapTrackingMode::FollowWithHeading)
        m_camera.rotation = *m_heading;
    update();
}

void MapView::setPositionStyle(const MapPositionStyle &style)
{
    m_positionStyle = style;
    m_accuracyImage.clear(); // its colours may have changed
    update();
}

void MapView::followUserLocation()
{
    // With tracking off, or before any position has been fed, the camera stays where it is.
    if (m_trackingMode == MapTrackingMode::None || !m_userLocation)
        return;
    // Each fed position stops any centre animation and reports a non-animated region change.
    stopCentreAnimation();
    setCameraCentre(MapGeometry::mapPointForCoordinate(*m_userLocation));
    if (m_trackingMode == MapTrackingMode::FollowWithHeading && m_heading)
        m_camera.rotation = *m_heading;
    notifyRegionChanged(false);
}

void MapView::leaveTracking()
{
    // The observer hears only of a real change, so repeated pans report once.
    if (m_trackingMode == MapTrackingMode::None)
        return;
    m_trackingMode = MapTrackingMode::None;
    if (m_observer)
        m_observer->trackingModeChanged(this, m_trackingMode);
}

// Overlays
// ---------------------------------------------------------------------------------------------------

void MapView::addOverlay(const std::shared_ptr<MapOverlay> &overlay)
{
    // Null overlays and ones already on the map, compared by pointer, are ignored.
    if (!overlay || std::any_of(m_overlays.begin(), m_overlays.end(),
                                [&](const OverlayEntry &entry) { return entry.overlay == overlay; }))
        return;
    // The style starts empty and is asked of the observer before the overlay is painted.
    m_overlays.push_back({overlay, std::nullopt});
    update();
}

void MapView::addOverlays(const std::vector<std::shared_ptr<MapOverlay>> &overlays)
{
    for (const auto &overlay : overlays)
        addOverlay(overlay);
}

void MapView::removeOverlay(const MapOverlay *overlay)
{
    std::erase_if(m_overlays, [&](const OverlayEntry &entry) { return entry.overlay.get() == overlay; });
    update();
}

void MapView::removeAllOverlays()
{
    m_overlays.clear();
    update();
}

std::vector<std::shared_ptr<MapOverlay>> MapView::overlays() const
{
    std::vector<std::shared_ptr<MapOverlay>> result;
    result.reserve(m_overlays.size());
    for (const OverlayEntry &entry : m_overlays)
        result.push_back(entry.overlay);
    return result;
}

void MapView::setBackground(std::unique_ptr<MapBackground> background)
{
    // A null background falls back to the plain one, so m_background is never null for
    // attributionText and painting.
    m_background = background ? std::move(background) : std::make_unique<MapBackground>();
    update();
}

void MapView::setCityMaps(const CityMapLibrary *library)
{
    // The previous library's changed signal is cut first, so it no longer triggers repaints.
    disconnect(m_cityMapsChanged);
    m_cityMapsChanged = {};
    if (!library) {
        setBackground(nullptr);
        return;
    }
    setBackground(std::make_unique<CityMapBackground>(library));
    m_cityMapsChanged = connect(library, &CityMapLibrary::changed, this, qOverload<>(&QWidget::update));
}

QString MapView::attributionText() const
{
    return m_background->attribution(camera());
}

// Input
// ------------------------------------------------------------------------------------------------------

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture)
        return handleGesture(static_cast<QGestureEvent *>(event));
    return QWidget::event(event);
}

bool MapView::handleGesture(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return false;
    // The pinch is accepted even with zoom off, so it is not handed on to other widgets.
    event->accept(pinch);
    if (!m_zoomEnabled)
        return true;
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged && pinch->scaleFactor() > 0) {
        // While tracking, the zoom pivots on the view's middle so the followed position stays
        // centred.
        const QPointF fixed = m_trackingMode == MapTrackingMode::None
                                  ? mapFromGlobal(pinch->centerPoint())
                                  : QPointF(width() / 2.0, height() / 2.0);
        // log2 turns the pinch's scale into zoom levels: a scale of 2 adds one level.
        setCameraZoom(m_camera.zoomLevel + std::log2(pinch->scaleFactor()), fixed);
    }
    // The observer is told once, when the pinch finishes or is cancelled, not at every step.
    if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
        notifyRegionChanged(false);
    return true;
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_gesture = Gesture::Pressed;
    m_pressPoint = m_lastPoint = event->position();
    // The callout is tested first, so a press on it never picks the annotation view beneath.
    m_pressedCallout = calloutFrame().contains(m_pressPoint);
    m_pressedView = m_pressedCallout ? nullptr : viewAt(m_pressPoint);
    if (m_scrollEnabled)
        stopCentreAnimation();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    // Until the press moves the platform's drag distance, measured as a Manhattan length, it is
    // still a possible tap.
    if (m_gesture == Gesture::Pressed &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // A draggable annotation under the press takes priority over panning.
        if (m_pressedView && m_pressedView->isDraggable()) {
            startAnnotationDrag(m_pressedView, point);
        } else if (m_scrollEnabled) {
            m_gesture = Gesture::Panning;
            stopCentreAnimation();
            leaveTracking();
        } else {
            // With scrolling off and nothing to drag, the gesture is dropped, so the release is
            // not taken as a tap.
            m_gesture = Gesture::None;
        }
    }
    if (m_gesture == Gesture::Panning) {
        const MapPoint from = camera().toMap(m_lastPoint);
        const MapPoint to = camera().toMap(point);
        // The centre moves by the map distance between the last and the current finger point, so
        // the ground follows the finger even in a rotated view.
        setCameraCentre({m_camera.centre.x + from.x - to.x, m_camera.centre.y + from.y - to.y});
    } else if (m_gesture == Gesture::DraggingAnnotation && m_dragView) {
        // The grab offset keeps the annotation at the same distance from the finger as when the
        // drag began.
        const QPointF target = camera().toMap(point).toPointF() + m_dragGrabOffset;
        m_dragView->annotation()->setCoordinate(
            MapGeometry::coordinateForMapPoint(MapPoint::fromPointF(target)));
    }
    m_lastPoint = point;
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    // Reset before dispatch, so any callback already sees no gesture in progress.
    m_gesture = Gesture::None;
    switch (gesture) {
    case Gesture::Pressed:
        handleTap(event->position());
        break;
    case Gesture::Panning:
        notifyRegionChanged(false);
        break;
    case Gesture::DraggingAnnotation:
        endAnnotationDrag(false);
        break;
    case Gesture::None:
        break;
    }
    m_pressedView = nullptr;
    m_pressedCallout = false;
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // Ignored with zoom off, so a parent widget may scroll instead.
    if (!m_zoomEnabled) {
        event->ignore();
        return;
    }
    // 120 units a notch at half a level each: two notches zoom in by one level.
    const double notches = event->angleDelta().y() / 120.0;
    const QPointF fixed =
        m_trackingMode == MapTrackingMode::None ? event->position() : QPointF(width() / 2.0, height() / 2.0);
    stopCentreAnimation();
    setCameraZoom(m_camera.zoomLevel + notches * kZoomPerWheelNotch, fixed);
    notifyRegionChanged(false);
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    // Escape cancels only a drag in progress; otherwise the key goes to QWidget.
    if (event->key() == Qt::Key_Escape && m_dragView) {
        endAnnotationDrag(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MapView::handleTap(QPointF point)
{
    // A callout tap needs both the press and the release on the callout while a view is selected.
    if (m_pressedCallout && m_selectedView && calloutFrame().contains(point)) {
        if (m_observer)
            m_observer->calloutTapped(this, m_selectedView);
        return;
    }
    // The pressed view must still be on the map and the release inside its frame; otherwise the
    // tap deselects and reports the empty point's coordinate.
    if (m_pressedView && isShown(m_pressedView) && viewFrame(*m_pressedView).contains(point)) {
        selectView(m_pressedView);
        return;
    }
    selectView(nullptr);
    if (m_observer)
        m_observer->didTapEmptyPoint(this, coordinateForPoint(point));
}

void MapView::startAnnotationDrag(MapAnnotationView *view, QPointF point)
{
    m_gesture = Gesture::DraggingAnnotation;
    m_dragView = view;
    m_dragStartCoordinate = view->annotation()->coordinate();
    // Measured from the press point, not the current one, so the annotation keeps the distance it
    // had from the finger at the press.
    m_dragGrabOffset = view->annotation()->mapPoint().toPointF() - camera().toMap(m_pressPoint).toPointF();
    setDragState(view, MapDragState::Starting);
    // The observer, told of each state, may have called off the drag or started another, so each
    // later step runs only while this view is still the one dragged.
    if (m_dragView == view)
        setDragState(view, MapDragState::Dragging);
    if (m_dragView == view) {
        const QPointF target = camera().toMap(point).toPointF() + m_dragGrabOffset;
        view->annotation()->setCoordinate(MapGeometry::coordinateForMapPoint(MapPoint::fromPointF(target)));
    }
}

void MapView::setDragState(MapAnnotationView *view, MapDragState state)
{
    // The old state is kept so the observer hears both the new state and the one it replaced.
    const MapDragState old = view->m_dragState;
    view->m_dragState = state;
    update();
    if (m_observer)
        m_observer->annotationDragStateChanged(this, view, state, old);
}

void MapView::endAnnotationDrag(bool cancelled)
{
    MapAnnotationView *view = m_dragView;
    if (!view)
        return;
    // The gesture is reset only when it was the drag itself, so a drag ended from elsewhere leaves
    // another gesture alone.
    if (m_gesture == Gesture::DraggingAnnotation)
        m_gesture = Gesture::None;
    if (cancelled)
        view->annotation()->setCoordinate(m_dragStartCoordinate);
    setDragState(view, cancelled ? MapDragState::Canceling : MapDragState::Ending);
    // The same guards apply as at the start: after Canceling or Ending the observer may already
    // have ended or replaced the drag.
    if (m_dragView == view)
        setDragState(view, MapDragState::None);
    if (m_dragView == view)
        m_dragView = nullptr;
}

} // namespace platform
