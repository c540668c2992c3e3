#pragma once

#include "games/CreateRouteModel.h"
#include "games/RouteMapViews.h"
#include "platform/map/MapViewObserver.h"
#include "platform/ui/Screen.h"

#include <optional>

class QLabel;

namespace platform {
class ImageButton;
class MapView;
} // namespace platform

// The route editor over its CreateRouteModel: the map with the city packages, the user's position and the
// route as the model draws it (through RouteMapViews), the route's length and the upload's progress, the edit
// and upload buttons, and back, my-location, stop-locating and zoom buttons. The map opens on the game's
// city and shows a route the server holds whole, clear of the buttons. It is the map's observer while it is
// shown: taps on the map add places, a callout's tap deletes the place its marker carries, the last flag is
// dragged.
class CreateRouteViewController : public platform::Screen, public platform::MapViewObserver
{
    Q_OBJECT

public:
    // The map's zoom when the screen opens, and the farthest it zooms out.
    static constexpr double startZoomLevel = 18;
    static constexpr double smallestZoomLevel = 12;

    // Takes the model over as its child.
    explicit CreateRouteViewController(CreateRouteModel *model, QWidget *parent = nullptr);
    ~CreateRouteViewController() override;

    const CreateRouteModel &model() const { return *m_model; }
    const RouteMapViews &routeViews() const { return *m_routeViews; }

    void sureCreate();
    void EditRoute();
    void back();
    void myLocation();
    void stopLocate();
    void zoomIn();
    void zoomOut();

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *map, platform::MapAnnotation *annotation) override;
    std::optional<platform::MapOverlayStyle> styleForOverlay(platform::MapView *map,
                                                             const platform::MapOverlay &overlay) override;
    void calloutTapped(platform::MapView *map, platform::MapAnnotationView *view) override;
    void annotationDragStateChanged(platform::MapView *map, platform::MapAnnotationView *view,
                                    platform::MapDragState newState,
                                    platform::MapDragState oldState) override;
    void didTapEmptyPoint(platform::MapView *map, platform::Coordinate at) override;
    void didTapLabelledPlace(platform::MapView *map, const QString &name, platform::Coordinate at) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void configureMap();
    void placeViews();
    void connectModel();
    void render();

    CreateRouteModel *m_model;
    platform::MapView *m_mapView = nullptr;
    std::optional<RouteMapViews> m_routeViews;
    QLabel *m_totalDistance = nullptr;
    QLabel *m_pointsUploaded = nullptr;
    platform::ImageButton *m_editButton = nullptr;
    platform::ImageButton *m_sureCreateButton = nullptr;
    platform::ImageButton *m_backButton = nullptr;
    platform::ImageButton *m_myLocationButton = nullptr;
    platform::ImageButton *m_stopLocateButton = nullptr;
    platform::ImageButton *m_zoomInButton = nullptr;
    platform::ImageButton *m_zoomOutButton = nullptr;
};
