#pragma once

#include "friends/AssembleMapModel.h"
#include "platform/map/MapViewObserver.h"
#include "platform/ui/Screen.h"

namespace platform {
class ImageButton;
class ImageView;
class MapView;
} // namespace platform

// The gathering orders' map over its AssembleMapModel: the map with the player's position and a purple
// pin ("assemble1.png") per order, whose callout shows the order's title; the back, refresh, locate and zoom
// buttons. The map opens at zoom 19, may zoom out to 14 and starts at 14.5, with the compass at (180, 200)
// and the scale bar 40 points above the map's bottom. The screen is the map's observer while it is shown. The
// refresh button's picture turns for a second while the model waits to ask again.
class AssembleMapViewController : public platform::Screen, public platform::MapViewObserver
{
    Q_OBJECT

public:
    static constexpr double firstZoomLevel = 19;
    static constexpr double smallestZoomLevel = 14;
    static constexpr double startZoomLevel = 14.5;
    static inline const QString pinReuseIdentifier = QStringLiteral("myAnnotation");

    // Takes the model over as its child.
    explicit AssembleMapViewController(AssembleMapModel *model, QWidget *parent = nullptr);
    ~AssembleMapViewController() override;

    const AssembleMapModel &model() const { return *m_model; }
    platform::MapView *mapView() const { return m_mapView; }

    void refreshBtnClick();
    void locationCoordinateBtnClick();
    void zoomInMapBtnClick();
    void zoomOutMapBtnClick();
    void backBtnClick();

    std::unique_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView *map, platform::MapAnnotation *annotation) override;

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
    void showPins();

    AssembleMapModel *m_model;
    platform::MapView *m_mapView = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    platform::ImageButton *m_refreshBtn = nullptr;
    platform::ImageView *m_refreshImage = nullptr;
    platform::ImageButton *m_locationCoordinateBtn = nullptr;
    platform::ImageButton *m_zoomInMapBtn = nullptr;
    platform::ImageButton *m_zoomOutMapBtn = nullptr;
};
