#pragma once

#include "friends/CreateAssembleInMapModel.h"
#include "platform/map/MapViewObserver.h"
#include "platform/ui/Screen.h"

#include <memory>

class QLabel;

namespace platform {
class ImageButton;
class MapAnnotation;
class MapView;
} // namespace platform

// The gathering-order form's place picker over its CreateAssembleInMapModel: the map with the city
// packages and the player's position, a pin where the player tapped, the offered place's text on a pill at
// the top, and the back, my-location and confirm buttons. It is the map's observer while it is shown: a tap
// anywhere on the map chooses that place.
class CreateAssembleInMapViewController : public platform::Screen, public platform::MapViewObserver
{
    Q_OBJECT

public:
    static constexpr double startZoomLevel = 16;

    // Takes the model over as its child.
    explicit CreateAssembleInMapViewController(CreateAssembleInMapModel *model, QWidget *parent = nullptr);
    ~CreateAssembleInMapViewController() override;

    const CreateAssembleInMapModel &model() const { return *m_model; }
    platform::MapView *mapView() const { return m_mapView; }
    // The pin of the place tapped; on the map only once there is one.
    const platform::MapAnnotation &pin() const { return *m_pin; }

    void createAssembleBtnClick();
    void locationCoordinateBtnClick();
    void backBtnClick();

    void didTapEmptyPoint(platform::MapView *map, platform::Coordinate at) override;
    void didTapLabelledPlace(platform::MapView *map, const QString &name, platform::Coordinate at) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void connectModel();
    void render();

    CreateAssembleInMapModel *m_model;
    platform::MapView *m_mapView = nullptr;
    std::shared_ptr<platform::MapAnnotation> m_pin;
    QLabel *m_placeLabel = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    platform::ImageButton *m_locationBtn = nullptr;
    platform::ImageButton *m_createAssembleBtn = nullptr;
};
