/*
 * Shows the picker's map and controls, passes every tap and button to the model and redraws from
 * the model's signals. viewDidLoad builds and places the views, connects the model, centres the
 * map on the offered place and draws once, and only then opens the model, so the first fixes
 * already find the views and connections in place. The screen observes the map from loading and
 * again on each appearance, and stops on disappearance and destruction, so taps on a hidden map
 * choose nothing.
 */
#include "friends/CreateAssembleInMapViewController.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QLabel>

using platform::Coordinate;
using platform::ImageButton;
using platform::Scale;
using platform::Theme;

CreateAssembleInMapViewController::CreateAssembleInMapViewController(CreateAssembleInMapModel *model,
                                                                     QWidget *parent)
    : platform::Screen(parent), m_model(model), m_pin(std::make_shared<platform::MapAnnotation>())
{
    bindModel(m_model);
}

CreateAssembleInMapViewController::~CreateAssembleInMapViewController()
{
    // The map is left with no observer pointing at this screen once it is destroyed.
    if (m_mapView)
        m_mapView->setObserver(nullptr);
}

void CreateAssembleInMapViewController::viewDidLoad()
{
    setObjectName("createAssembleInMap");
    buildViews();
    placeViews();
    connectModel();
    // Before any fix or tap this is fixedPlace.
    m_mapView->setCenterCoordinate(m_model->offeredPlace());
    render();
    // Opened last, after the signals are connected, so no early fix is missed.
    m_model->open();
}

void CreateAssembleInMapViewController::buildViews()
{
    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName("mapView");
    m_mapView->setCityMaps(m_model->cityMaps());
    m_mapView->setShowsUserLocation(true);
    m_mapView->setZoomLevel(startZoomLevel);
    m_mapView->setShowsScaleBar(true);
    // Observing starts here, before the first viewWillAppear sets it again.
    m_mapView->setObserver(this);

    m_placeLabel = new QLabel(this);
    m_placeLabel->setObjectName("placeLabel");
    m_placeLabel->setAlignment(Qt::AlignCenter);
    // A pill: the radius is 14 scaled points, cut to whole pixels.
    m_placeLabel->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: %3px;")
            .arg(Theme::css(Theme::Colour::LightText), Theme::css(Theme::Colour::HudGround))
            .arg(int(Scale::pt(14))));

    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &ImageButton::clicked, this, &CreateAssembleInMapViewController::backBtnClick);
    m_locationBtn = new ImageButton(this);
    m_locationBtn->setObjectName("locationCoordinateBtn");
    m_locationBtn->setBackgroundImage(QStringLiteral("map_locate.png"));
    m_locationBtn->setAccessibleName(QStringLiteral("定位"));
    connect(m_locationBtn, &ImageButton::clicked, this,
            &CreateAssembleInMapViewController::locationCoordinateBtnClick);
    m_createAssembleBtn = new ImageButton(this);
    m_createAssembleBtn->setObjectName("createAssembleBtn");
    m_createAssembleBtn->setBackgroundImage(QStringLiteral("title_btn.png"));
    m_createAssembleBtn->setText(platform::Prompt::okTitle());
    connect(m_createAssembleBtn, &ImageButton::clicked, this,
            &CreateAssembleInMapViewController::createAssembleBtnClick);
}

void CreateAssembleInMapViewController::placeViews()
{
    m_mapView->setGeometry(rect());
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_placeLabel->setGeometry(Scale::rect(40, 70, 295, 30));
    m_placeLabel->setFont(Scale::font(14, true));
    m_locationBtn->setGeometry(Scale::rect(321, 540, 44, 44));
    m_createAssembleBtn->setGeometry(Scale::rect(125.5, 600, 124, 46));
    m_createAssembleBtn->setFont(Scale::font(22, true));
    // The scale bar sits 10 from the left and 50 above the map's bottom, unscaled; the compass is
    // placed in scaled points.
    m_mapView->setScaleBarPosition(QPointF(10, m_mapView->height() - 50));
    m_mapView->setCompassPosition(QPointF(Scale::pt(16), Scale::pt(110)));
}

void CreateAssembleInMapViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Before viewDidLoad there are no views to place.
    if (m_mapView)
        placeViews();
}

void CreateAssembleInMapViewController::connectModel()
{
    connect(m_model, &CreateAssembleInMapModel::offeredPlaceChanged, this,
            &CreateAssembleInMapViewController::render);
    connect(m_model, &CreateAssembleInMapModel::userLocationChanged, this,
            [this](Coordinate at, double accuracy) { m_mapView->setUserLocation(at, accuracy); });
    connect(m_model, &CreateAssembleInMapModel::centreRequested, this,
            [this](Coordinate at) { m_mapView->setCenterCoordinate(at, true); });
    connect(m_model, &CreateAssembleInMapModel::goBack, this, &CreateAssembleInMapViewController::popScreen);
}

void CreateAssembleInMapViewController::render()
{
    m_placeLabel->setText(m_model->offeredText());
    const std::optional<Coordinate> chosen = m_model->chosenPlace();
    // The text shows the offered place even before a tap, but the pin appears only once a place
    // was tapped.
    if (!chosen)
        return;
    m_pin->setCoordinate(*chosen);
    m_mapView->addAnnotation(m_pin);
}

void CreateAssembleInMapViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    m_mapView->viewWillAppear();
    // Observing again on each appearance undoes the detach in viewWillDisappear.
    m_mapView->setObserver(this);
}

void CreateAssembleInMapViewController::viewWillDisappear(bool animated)
{
    platform::Screen::viewWillDisappear(animated);
    m_mapView->viewWillDisappear();
    // While hidden, taps on the map reach no one.
    m_mapView->setObserver(nullptr);
}

// Actions

void CreateAssembleInMapViewController::createAssembleBtnClick()
{
    m_model->createAssembleBtnClick();
}

void CreateAssembleInMapViewController::locationCoordinateBtnClick()
{
    m_model->locationCoordinateBtnClick();
}

void CreateAssembleInMapViewController::backBtnClick()
{
    m_model->back();
}

void CreateAssembleInMapViewController::didTapEmptyPoint(platform::MapView *, Coordinate at)
{
    m_model->tapMap(at);
}

void CreateAssembleInMapViewController::didTapLabelledPlace(platform::MapView *, const QString &,
                                                            Coordinate at)
{
    // A labelled place chooses its coordinate just like an empty point; the name is not used.
    m_model->tapMap(at);
}
