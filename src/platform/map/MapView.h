#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapAnnotationView.h"
#include "platform/map/MapBackground.h"
#include "platform/map/MapCamera.h"
#include "platform/map/MapOverlayStyle.h"
#include "platform/map/MapPositionStyle.h"
#include "platform/map/MapType.h"
#include "platform/map/OutlinedText.h"
#include "platform/ui/ShapePicture.h"

#include <QElapsedTimer>
#include <QFont>
#include <QMarginsF>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGestureEvent;
class QVariantAnimation;

namespace platform {

class CityMapLibrary;
class MapAnnotation;
class MapOverlay;
class MapViewObserver;

enum class MapTrackingMode
{
    None,
    Follow,
    FollowWithHeading
};

// The map widget: a camera over our own background, overlays (lines, circles), point annotations with their
// views and callouts, and the user's position fed by the app. Drag pans, the wheel or a pinch zooms, a tap
// selects an annotation or reports the empty point, a draggable annotation moves under the finger. The owner
// hears of all this through its MapViewObserver and forwards its appear and disappear events.
// Defined in three files: MapView.cpp (camera, position, overlays, input), MapViewAnnotations.cpp and
// MapViewPainting.cpp.
class MapView : public QWidget
{
    Q_OBJECT

public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // Not owned; the owner clears it before it goes away.
    void setObserver(MapViewObserver *observer) { m_observer = observer; }
    MapViewObserver *observer() const { return m_observer; }
    // Finishes animations and calls off a drag, so nothing runs on for a screen that is not shown.
    void viewWillAppear();
    void viewWillDisappear();

    // Camera. Zoom levels may have fractions and are kept within [minZoomLevel, maxZoomLevel].
    Coordinate centerCoordinate() const;
    void setCenterCoordinate(Coordinate centre, bool animated = false);
    double zoomLevel() const { return m_camera.zoomLevel; }
    void setZoomLevel(double zoomLevel);
    double minZoomLevel() const { return m_minZoomLevel; }
    void setMinZoomLevel(double zoomLevel);
    double maxZoomLevel() const { return m_maxZoomLevel; }
    void setMaxZoomLevel(double zoomLevel);
    void zoomIn();
    void zoomOut();
    // Centres and zooms so that every coordinate lies in the view at least `padding` pixels inside its
    // edges, zooming no closer than `closestZoomLevel` (and within the zoom limits), at which a lone
    // coordinate is shown. Invalid coordinates are left out; with none nothing moves.
    void showCoordinates(const std::vector<Coordinate> &coordinates, const QMarginsF &padding,
                         double closestZoomLevel);
    // The compass bearing at the top of the view, degrees clockwise in [0, 360).
    double rotation() const { return m_camera.rotation; }
    void setRotation(double degrees);
    MapCamera camera() const;
    QPointF pointForCoordinate(Coordinate coordinate) const;
    Coordinate coordinateForPoint(QPointF point) const;

    MapType mapType() const { return m_mapType; }
    void setMapType(MapType type);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isZoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }

    // Compass and scale bar, placed by their top-left corner in view pixels.
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool shows);
    QPointF compassPosition() const { return m_compassPosition; }
    void setCompassPosition(QPointF position);
    bool showsScaleBar() const { return m_showsScaleBar; }
    void setShowsScaleBar(bool shows);
    QPointF scaleBarPosition() const { return m_scaleBarPosition; }
    void setScaleBarPosition(QPointF position);
    // The ground length the scale bar stands for at the current zoom (1, 2 or 5 times a power of ten).
    double scaleBarMetres() const;

    // The user's position, drawn from what the app feeds in; kept apart from the annotations.
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);
    MapTrackingMode trackingMode() const { return m_trackingMode; }
    void setTrackingMode(MapTrackingMode mode);
    void setUserLocation(Coordinate coordinate, double horizontalAccuracyMetres);
    std::optional<Coordinate> userLocation() const { return m_userLocation; }
    double userLocationAccuracy() const { return m_userAccuracy; }
    // Degrees clockwise from north.
    void setHeading(double degrees);
    std::optional<double> heading() const { return m_heading; }
    MapPositionStyle positionStyle() const { return m_positionStyle; }
    void setPositionStyle(const MapPositionStyle &style);

    // Annotations, in the order added (later ones drawn on top). Adding one that is already shown does
    // nothing.
    void addAnnotation(const std::shared_ptr<MapAnnotation> &annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations);
    void removeAnnotation(const MapAnnotation *annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations);
    void removeAllAnnotations();
    std::vector<std::shared_ptr<MapAnnotation>> annotations() const;
    // The view of a shown annotation, made now (through the observer) if it has not been shown yet; null for
    // an annotation that is not on the map.
    MapAnnotationView *viewForAnnotation(const MapAnnotation *annotation);
    // A view of a removed annotation kept for reuse under this identifier, or null.
    std::unique_ptr<MapAnnotationView> dequeueReusableAnnotationView(const QString &reuseIdentifier);
    void selectAnnotation(const MapAnnotation *annotation);
    void deselectAnnotation();
    MapAnnotation *selectedAnnotation() const;
    // Where the selected view's callout is drawn; empty when none is shown.
    QRectF calloutFrame() const;

    void addOverlay(const std::shared_ptr<MapOverlay> &overlay);
    void addOverlays(const std::vector<std::shared_ptr<MapOverlay>> &overlays);
    void removeOverlay(const MapOverlay *overlay);
    void removeAllOverlays();
    std::vector<std::shared_ptr<MapOverlay>> overlays() const;

    // Replaces the plain background, e.g. by one drawing offline tiles.
    void setBackground(std::unique_ptr<MapBackground> background);
    // Draws the library's city packages over the plain background and repaints whenever the library
    // changes; nullptr goes back to the plain background. The library is not owned.
    void setCityMaps(const CityMapLibrary *library);
    // The credit for the map data under the current view, written in the bottom-right corner; empty when
    // the view shows nothing that needs one.
    QString attributionText() const;

    // Paints one frame into `painter` as paintEvent does, e.g. into an image.
    void paintFrame(QPainter &painter);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct AnnotationEntry
    {
        std::shared_ptr<MapAnnotation> annotation;
        std::unique_ptr<MapAnnotationView> view;
    };
    struct OverlayEntry
    {
        std::shared_ptr<MapOverlay> overlay;
        std::optional<MapOverlayStyle> style;
    };
    enum class Gesture
    {
        None,
        Pressed,
        Panning,
        DraggingAnnotation
    };

    AnnotationEntry *entryFor(const MapAnnotation *annotation);
    bool isShown(const MapAnnotationView *view) const;
    // Asks the observer for the views and styles not made yet. Done before painting or hit testing, so
    // the observer never runs while the lists are walked.
    void ensureViews();
    void ensureOverlayStyles();
    std::unique_ptr<MapAnnotationView> releaseEntry(AnnotationEntry &entry);
    void retireView(std::unique_ptr<MapAnnotationView> view);
    QRectF viewFrame(const MapAnnotationView &view) const;
    MapAnnotationView *viewAt(QPointF point);
    void selectView(MapAnnotationView *view);

    void setCameraCentre(MapPoint centre);
    void setCameraZoom(double zoomLevel, QPointF fixedViewPoint);
    void stopCentreAnimation();
    void followUserLocation();
    void leaveTracking();
    void notifyRegionChanged(bool animated);

    void handleTap(QPointF point);
    void startAnnotationDrag(MapAnnotationView *view, QPointF point);
    void setDragState(MapAnnotationView *view, MapDragState state);
    void endAnnotationDrag(bool cancelled);
    bool handleGesture(QGestureEvent *event);

    void paintOverlays(QPainter &painter);
    void paintAccuracyCircle(QPainter &painter);
    void paintUserLocation(QPainter &painter);
    // Returns whether the view is still falling into place.
    bool paintAnnotationView(QPainter &painter, MapAnnotationView &view, const QTransform &mapToView);
    void paintCallout(QPainter &painter);
    void paintCompass(QPainter &painter);
    void paintScaleBar(QPainter &painter);
    void paintAttribution(QPainter &painter);

    MapViewObserver *m_observer = nullptr;
    std::unique_ptr<MapBackground> m_background;
    // Centre, zoom and rotation; the view size is always the widget's own (see camera()).
    MapCamera m_camera;
    double m_minZoomLevel = 3;
    double m_maxZoomLevel = 20;
    MapType m_mapType = MapType::Standard;
    bool m_scrollEnabled = true;
    bool m_zoomEnabled = true;
    bool m_showsCompass = true;
    QPointF m_compassPosition{8, 8};
    bool m_showsScaleBar = false;
    QPointF m_scaleBarPosition{10, 10};
    OutlinedText m_scaleLabel;
    OutlinedText m_attributionLabel;
    ShapePicture m_compassImage;  // by the map's rotation
    ShapePicture m_accuracyImage; // by the circle's radius in pixels
    ShapePicture m_scaleBarImage; // by the bar's length in pixels
    QMetaObject::Connection m_cityMapsChanged;
    QVariantAnimation *m_centreAnimation = nullptr;

    bool m_showsUserLocation = false;
    MapTrackingMode m_trackingMode = MapTrackingMode::None;
    std::optional<Coordinate> m_userLocation;
    double m_userAccuracy = 0;
    std::optional<double> m_heading;
    MapPositionStyle m_positionStyle;

    std::vector<AnnotationEntry> m_annotations;
    std::vector<std::unique_ptr<MapAnnotationView>> m_reusableViews;
    // Views of removed annotations without a reuse identifier, deleted once the current event is over, so a
    // callback may still read the view it was handed after clearing the map.
    std::vector<std::unique_ptr<MapAnnotationView>> m_retiredViews;
    MapAnnotationView *m_selectedView = nullptr;
    std::vector<OverlayEntry> m_overlays;

    // Drop animations run on this clock; the frame timer repaints while any view is still falling.
    QElapsedTimer m_clock;
    QTimer m_frameTimer;

    Gesture m_gesture = Gesture::None;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    MapAnnotationView *m_pressedView = nullptr;
    bool m_pressedCallout = false;
    MapAnnotationView *m_dragView = nullptr;
    // From the finger to the annotation's point, in map points, so the annotation does not jump to the
    // finger.
    QPointF m_dragGrabOffset;
    Coordinate m_dragStartCoordinate;
};

} // namespace platform
