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
#include <QPainter>
#include <QPainterPath>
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
constexpr int kDropMs = 400;
constexpr int kFrameMs = 16;
// Views of removed annotations kept for reuse, across all identifiers.
constexpr size_t kMaxReusableViews = 64;
// One wheel notch (120 units) zooms by half a level.
constexpr double kZoomPerWheelNotch = 0.5;
constexpr double kCalloutArrow = 8;
constexpr double kCalloutPadding = 10;
constexpr double kCompassRadius = 17;
constexpr double kScaleBarMaxPixels = 100;
constexpr OutlinedText::Look kScaleLabelLook{QColor(60, 60, 60), QColor(255, 255, 255, 200), 3, 4};
// The scale bar's label starts this far right of the bar's end.
constexpr double kScaleLabelIndent = 2;
constexpr OutlinedText::Look kAttributionLook{QColor(90, 90, 90), QColor(255, 255, 255), 3, 3};
constexpr double kAttributionInset = 4;
constexpr int kAttributionPixels = 10;

double normalisedDegrees(double degrees)
{
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

QFont pixelFont(const QFont &base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString scaleLabel(double metres)
{
    if (metres < 1000)
        return QStringLiteral("%1米").arg(qRound(metres));
    return QStringLiteral("%1公里").arg(QString::number(metres / 1000, 'g', 3));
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
    endAnnotationDrag(true);
    m_gesture = Gesture::None;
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
    if (!centre.isValid())
        return;
    stopCentreAnimation();
    const MapPoint target = MapGeometry::mapPointForCoordinate(centre);
    if (animated) {
        m_centreAnimation->setStartValue(m_camera.centre.toPointF());
        m_centreAnimation->setEndValue(target.toPointF());
        m_centreAnimation->start();
        return;
    }
    setCameraCentre(target);
    notifyRegionChanged(false);
}

void MapView::setZoomLevel(double zoomLevel)
{
    const double before = m_camera.zoomLevel;
    setCameraZoom(zoomLevel, QPointF(width() / 2.0, height() / 2.0));
    if (m_camera.zoomLevel != before)
        notifyRegionChanged(false);
}

void MapView::setMinZoomLevel(double zoomLevel)
{
    m_minZoomLevel = zoomLevel;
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
    if (box.width() > 0 || box.height() > 0) {
        // Pixels per map point are 2^(zoom - 20) (see MapCamera).
        const double fits =
            std::min(room.width() / std::max(box.width(), 1.0), room.height() / std::max(box.height(), 1.0));
        if (fits > 0)
            zoomLevel = std::min(zoomLevel, std::log2(fits) + 20);
    }
    m_camera.zoomLevel = std::clamp(zoomLevel, m_minZoomLevel, m_maxZoomLevel);
    // The box's middle goes to the middle of the room the padding leaves, not of the view.
    const double scale = m_camera.pixelsPerMapPoint();
    const QPointF shift((padding.left() - padding.right()) / 2, (padding.top() - padding.bottom()) / 2);
    const QPointF centre = turn.inverted().map(box.center() - shift / scale);
    setCameraCentre(MapPoint::fromPointF(centre));
    notifyRegionChanged(false);
}

void MapView::setRotation(double degrees)
{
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
    const double clamped = std::clamp(zoomLevel, m_minZoomLevel, m_maxZoomLevel);
    if (!std::isfinite(clamped) || clamped == m_camera.zoomLevel)
        return;
    // Keep the ground under `fixedViewPoint` where it is.
    const MapPoint before = camera().toMap(fixedViewPoint);
    m_camera.zoomLevel = clamped;
    const MapPoint after = camera().toMap(fixedViewPoint);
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
    m_trackingMode = mode;
    followUserLocation();
}

void MapView::setUserLocation(Coordinate coordinate, double horizontalAccuracyMetres)
{
    if (!coordinate.isValid())
        return;
    m_userLocation = coordinate;
    m_userAccuracy = std::max(0.0, horizontalAccuracyMetres);
    followUserLocation();
    update();
}

void MapView::setHeading(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_heading = normalisedDegrees(degrees);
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
    if (m_trackingMode == MapTrackingMode::None || !m_userLocation)
        return;
    stopCentreAnimation();
    setCameraCentre(MapGeometry::mapPointForCoordinate(*m_userLocation));
    if (m_trackingMode == MapTrackingMode::FollowWithHeading && m_heading)
        m_camera.rotation = *m_heading;
    notifyRegionChanged(false);
}

void MapView::leaveTracking()
{
    if (m_trackingMode == MapTrackingMode::None)
        return;
    m_trackingMode = MapTrackingMode::None;
    if (m_observer)
        m_observer->trackingModeChanged(this, m_trackingMode);
}

// Annotations -----------------------------------------------------------------------------------------------

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation> &annotation)
{
    if (!annotation || entryFor(annotation.get()))
        return;
    m_annotations.push_back({annotation, nullptr});
    connect(annotation.get(), &MapAnnotation::changed, this, qOverload<>(&QWidget::update));
    update();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations)
{
    for (const auto &annotation : annotations)
        addAnnotation(annotation);
}

void MapView::removeAnnotation(const MapAnnotation *annotation)
{
    const auto found =
        std::find_if(m_annotations.begin(), m_annotations.end(),
                     [&](const AnnotationEntry &entry) { return entry.annotation.get() == annotation; });
    if (found == m_annotations.end())
        return;
    retireView(releaseEntry(*found));
    m_annotations.erase(found);
    update();
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations)
{
    for (const auto &annotation : annotations)
        removeAnnotation(annotation.get());
}

void MapView::removeAllAnnotations()
{
    std::vector<AnnotationEntry> removed;
    removed.swap(m_annotations);
    for (AnnotationEntry &entry : removed)
        retireView(releaseEntry(entry));
    update();
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::annotations() const
{
    std::vector<std::shared_ptr<MapAnnotation>> result;
    result.reserve(m_annotations.size());
    for (const AnnotationEntry &entry : m_annotations)
        result.push_back(entry.annotation);
    return result;
}

MapAnnotationView *MapView::viewForAnnotation(const MapAnnotation *annotation)
{
    if (!entryFor(annotation))
        return nullptr;
    ensureViews();
    const AnnotationEntry *entry = entryFor(annotation);
    return entry ? entry->view.get() : nullptr;
}

std::unique_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(const QString &reuseIdentifier)
{
    const auto found = std::find_if(m_reusableViews.rbegin(), m_reusableViews.rend(), [&](const auto &view) {
        return view->reuseIdentifier() == reuseIdentifier;
    });
    if (found == m_reusableViews.rend())
        return nullptr;
    std::unique_ptr<MapAnnotationView> view = std::move(*found);
    m_reusableViews.erase(std::next(found).base());
    return view;
}

void MapView::selectAnnotation(const MapAnnotation *annotation)
{
    selectView(viewForAnnotation(annotation));
}

void MapView::deselectAnnotation()
{
    selectView(nullptr);
}

MapAnnotation *MapView::selectedAnnotation() const
{
    return m_selectedView ? m_selectedView->annotation() : nullptr;
}

MapView::AnnotationEntry *MapView::entryFor(const MapAnnotation *annotation)
{
    for (AnnotationEntry &entry : m_annotations) {
        if (entry.annotation.get() == annotation)
            return &entry;
    }
    return nullptr;
}

bool MapView::isShown(const MapAnnotationView *view) const
{
    return view && std::any_of(m_annotations.begin(), m_annotations.end(),
                               [&](const AnnotationEntry &entry) { return entry.view.get() == view; });
}

void MapView::ensureViews()
{
    // By index: the observer may add or remove annotations while it is asked.
    for (size_t i = 0; i < m_annotations.size(); ++i) {
        if (m_annotations[i].view)
            continue;
        const std::shared_ptr<MapAnnotation> annotation = m_annotations[i].annotation;
        std::unique_ptr<MapAnnotationView> view;
        if (m_observer)
            view = m_observer->viewForAnnotation(this, annotation.get());
        if (!view) {
            view = std::make_unique<MapAnnotationView>();
            view->setCanShowCallout(true);
        }
        AnnotationEntry *entry = entryFor(annotation.get());
        if (!entry || entry->view) {
            retireView(std::move(view));
            continue;
        }
        view->m_annotation = annotation.get();
        view->m_map = this;
        view->m_selected = false;
        view->m_dragState = MapDragState::None;
        view->m_dropStartMs = view->animatesDrop() ? m_clock.elapsed() : -1;
        if (view->animatesDrop())
            m_frameTimer.start();
        entry->view = std::move(view);
    }
}

void MapView::ensureOverlayStyles()
{
    for (size_t i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays[i].style)
            continue;
        const std::shared_ptr<MapOverlay> overlay = m_overlays[i].overlay;
        std::optional<MapOverlayStyle> style;
        if (m_observer)
            style = m_observer->styleForOverlay(this, *overlay);
        const auto entry =
            std::find_if(m_overlays.begin(), m_overlays.end(),
                         [&](const OverlayEntry &candidate) { return candidate.overlay == overlay; });
        if (entry != m_overlays.end())
            entry->style = style.value_or(MapOverlayStyle());
    }
}

std::unique_ptr<MapAnnotationView> MapView::releaseEntry(AnnotationEntry &entry)
{
    disconnect(entry.annotation.get(), nullptr, this, nullptr);
    MapAnnotationView *view = entry.view.get();
    if (view && view == m_selectedView)
        m_selectedView = nullptr;
    if (view && view == m_pressedView)
        m_pressedView = nullptr;
    if (view && view == m_dragView) {
        // The drag's owner removed what was dragged: the drag simply ends, with nothing left to report on.
        m_dragView = nullptr;
        m_gesture = Gesture::None;
    }
    return std::move(entry.view);
}

void MapView::retireView(std::unique_ptr<MapAnnotationView> view)
{
    if (!view)
        return;
    view->m_annotation = nullptr;
    view->m_map = nullptr;
    view->m_selected = false;
    view->m_dragState = MapDragState::None;
    view->m_dropStartMs = -1;
    if (!view->reuseIdentifier().isEmpty()) {
        if (m_reusableViews.size() >= kMaxReusableViews)
            m_reusableViews.erase(m_reusableViews.begin());
        m_reusableViews.push_back(std::move(view));
        return;
    }
    if (m_retiredViews.empty())
        QTimer::singleShot(0, this, [this] { m_retiredViews.clear(); });
    m_retiredViews.push_back(std::move(view));
}

QRectF MapView::viewFrame(const MapAnnotationView &view) const
{
    return view.frameAt(camera().toView(view.annotation()->mapPoint()));
}

MapAnnotationView *MapView::viewAt(QPointF point)
{
    ensureViews();
    // Topmost first: the selected view, then the others from the last added.
    if (m_selectedView && !m_selectedView->isHidden() && viewFrame(*m_selectedView).contains(point))
        return m_selectedView;
    for (auto entry = m_annotations.rbegin(); entry != m_annotations.rend(); ++entry) {
        MapAnnotationView *view = entry->view.get();
        if (view && !view->isHidden() && viewFrame(*view).contains(point))
            return view;
    }
    return nullptr;
}

void MapView::selectView(MapAnnotationView *view)
{
    if (view == m_selectedView)
        return;
    if (MapAnnotationView *previous = m_selectedView) {
        previous->m_selected = false;
        m_selectedView = nullptr;
        update();
        if (m_observer)
            m_observer->didDeselectAnnotationView(this, previous);
    }
    if (!view || !isShown(view))
        return;
    view->m_selected = true;
    m_selectedView = view;
    update();
    if (m_observer)
        m_observer->didSelectAnnotationView(this, view);
}

QRectF MapView::calloutFrame() const
{
    const MapAnnotationView *view = m_selectedView;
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
    const double width =
        std::clamp(textWidth + 2 * kCalloutPadding + 4, 60.0, std::max(60.0, this->width() - 16.0));
    const QRectF frame = viewFrame(*view);
    QRectF bubble(frame.center().x() - width / 2, frame.top() - kCalloutArrow - 2 - height, width, height);
    // Kept inside the map sideways, so a marker near the edge still has a readable callout.
    if (bubble.left() < 8)
        bubble.moveLeft(8);
    if (bubble.right() > this->width() - 8)
        bubble.moveRight(std::max(8.0 + width, this->width() - 8.0));
    return bubble;
}

// Overlays
// ---------------------------------------------------------------------------------------------------

void MapView::addOverlay(const std::shared_ptr<MapOverlay> &overlay)
{
    if (!overlay || std::any_of(m_overlays.begin(), m_overlays.end(),
                                [&](const OverlayEntry &entry) { return entry.overlay == overlay; }))
        return;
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
    m_background = background ? std::move(background) : std::make_unique<MapBackground>();
    update();
}

void MapView::setCityMaps(const CityMapLibrary *library)
{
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
    event->accept(pinch);
    if (!m_zoomEnabled)
        return true;
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged && pinch->scaleFactor() > 0) {
        const QPointF fixed = m_trackingMode == MapTrackingMode::None
                                  ? mapFromGlobal(pinch->centerPoint())
                                  : QPointF(width() / 2.0, height() / 2.0);
        setCameraZoom(m_camera.zoomLevel + std::log2(pinch->scaleFactor()), fixed);
    }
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
    m_pressedCallout = calloutFrame().contains(m_pressPoint);
    m_pressedView = m_pressedCallout ? nullptr : viewAt(m_pressPoint);
    if (m_scrollEnabled)
        stopCentreAnimation();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (m_gesture == Gesture::Pressed &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        if (m_pressedView && m_pressedView->isDraggable()) {
            startAnnotationDrag(m_pressedView, point);
        } else if (m_scrollEnabled) {
            m_gesture = Gesture::Panning;
            stopCentreAnimation();
            leaveTracking();
        } else {
            m_gesture = Gesture::None;
        }
    }
    if (m_gesture == Gesture::Panning) {
        const MapPoint from = camera().toMap(m_lastPoint);
        const MapPoint to = camera().toMap(point);
        setCameraCentre({m_camera.centre.x + from.x - to.x, m_camera.centre.y + from.y - to.y});
    } else if (m_gesture == Gesture::DraggingAnnotation && m_dragView) {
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
    if (!m_zoomEnabled) {
        event->ignore();
        return;
    }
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
    if (event->key() == Qt::Key_Escape && m_dragView) {
        endAnnotationDrag(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MapView::handleTap(QPointF point)
{
    if (m_pressedCallout && m_selectedView && calloutFrame().contains(point)) {
        if (m_observer)
            m_observer->calloutTapped(this, m_selectedView);
        return;
    }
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
    m_dragGrabOffset = view->annotation()->mapPoint().toPointF() - camera().toMap(m_pressPoint).toPointF();
    setDragState(view, MapDragState::Starting);
    if (m_dragView == view)
        setDragState(view, MapDragState::Dragging);
    if (m_dragView == view) {
        const QPointF target = camera().toMap(point).toPointF() + m_dragGrabOffset;
        view->annotation()->setCoordinate(MapGeometry::coordinateForMapPoint(MapPoint::fromPointF(target)));
    }
}

void MapView::setDragState(MapAnnotationView *view, MapDragState state)
{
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
    if (m_gesture == Gesture::DraggingAnnotation)
        m_gesture = Gesture::None;
    if (cancelled)
        view->annotation()->setCoordinate(m_dragStartCoordinate);
    setDragState(view, cancelled ? MapDragState::Canceling : MapDragState::Ending);
    if (m_dragView == view)
        setDragState(view, MapDragState::None);
    if (m_dragView == view)
        m_dragView = nullptr;
}

// Painting
// ---------------------------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);
}

void MapView::paintFrame(QPainter &painter)
{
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
    if (!falling)
        m_frameTimer.stop();
}

void MapView::paintOverlays(QPainter &painter)
{
    const QRectF visible = camera().visibleMapRect();
    const double pixels = camera().pixelsPerMapPoint();
    for (const OverlayEntry &entry : m_overlays) {
        const double margin = entry.style->lineWidth / pixels;
        if (!entry.overlay->boundingMapRect().adjusted(-margin, -margin, margin, margin).intersects(visible))
            continue;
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
    painter.drawImage(pointForCoordinate(*m_userLocation) - QPointF(half, half), circle);
}

void MapView::paintUserLocation(QPainter &painter)
{
    if (!m_showsUserLocation || !m_userLocation)
        return;
    const QPointF centre = pointForCoordinate(*m_userLocation);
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
        if (progress >= 1) {
            view.m_dropStartMs = -1;
        } else {
            // From just above the top edge down to the coordinate.
            const double remaining = 1 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(progress);
            frame.translate(0, -frame.bottom() * remaining);
            falling = true;
        }
    }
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
    const double tipX =
        std::clamp(viewFrame(*m_selectedView).center().x(), bubble.left() + 14, bubble.right() - 14);

    QPainterPath outline;
    outline.addRoundedRect(bubble, 8, 8);
    QPainterPath arrow;
    arrow.moveTo(tipX - kCalloutArrow, bubble.bottom() - 1);
    arrow.lineTo(tipX, bubble.bottom() + kCalloutArrow);
    arrow.lineTo(tipX + kCalloutArrow, bubble.bottom() - 1);
    arrow.closeSubpath();
    outline = outline.united(arrow);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 45));
    painter.drawPath(outline.translated(0, 2));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    const QRectF text = bubble.adjusted(kCalloutPadding, kCalloutPadding, -kCalloutPadding, -kCalloutPadding);
    const QFont titleFont = pixelFont(font(), 15, true);
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRectF(text.left(), text.top(), text.width(), titleMetrics.height()), Qt::AlignCenter,
                     titleMetrics.elidedText(annotation->title(), Qt::ElideRight, text.width()));
    if (!annotation->subtitle().isEmpty()) {
        const QFont subtitleFont = pixelFont(font(), 12, false);
        const QFontMetricsF subtitleMetrics(subtitleFont);
        painter.setFont(subtitleFont);
        painter.setPen(QColor(110, 110, 110));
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
            compassPainter.rotate(-m_camera.rotation);
            const double length = kCompassRadius - 4;
            compassPainter.setPen(Qt::NoPen);
            compassPainter.setBrush(QColor(226, 58, 48));
            compassPainter.drawPolygon(QPolygonF{QPointF(0, -length), QPointF(4.5, 0), QPointF(-4.5, 0)});
            compassPainter.setBrush(QColor(150, 150, 150));
            compassPainter.drawPolygon(QPolygonF{QPointF(0, length), QPointF(4.5, 0), QPointF(-4.5, 0)});
        });
    painter.drawImage(m_compassPosition - QPointF(1, 1), compass);
}

void MapView::paintScaleBar(QPainter &painter)
{
    if (!m_showsScaleBar)
        return;
    const double metres = scaleBarMetres();
    // To an eighth of a pixel: the bar's length follows the latitude of every move, by far less than that.
    const double length = std::round(metres / camera().metresPerPixel() * 8) / 8;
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
    painter.drawImage(QPointF(origin.x() - halo, barY - barHeight - halo), barImage);
    // The outlined label costs more than the rest of the map's overlays, and it changes only with the zoom,
    // while the bar's length follows the latitude of every move.
    const QImage &label = m_scaleLabel.image(scaleLabel(metres), labelFont, kScaleLabelLook,
                                             painter.device()->devicePixelRatioF());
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
    painter.drawImage(QPointF(width() - kAttributionInset - size.width() + kAttributionLook.margin,
                              height() - kAttributionInset - size.height() + kAttributionLook.margin),
                      label);
}

} // namespace platform
