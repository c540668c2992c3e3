/*
 * Shows the gathering-order map over AssembleMapModel. It builds the map and its overlay buttons,
 * turns the model's pins into map annotations, and forwards the model's centre and player-position
 * requests to the map. viewDidLoad builds, sets up and places the views, connects the model, and
 * then calls load. viewDidAppear tells the model, so that owed pins can be drawn. The screen
 * observes the map only between viewWillAppear and viewWillDisappear, and gives every annotation
 * the same pin look.
 */
#include "friends/AssembleMapViewController.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"

using platform::ImageLibrary;
using platform::Scale;

AssembleMapViewController::AssembleMapViewController(AssembleMapModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
}

AssembleMapViewController::~AssembleMapViewController()
{
    // The map is a child widget and is destroyed after this body runs; clearing the observer first
    // keeps it from calling back into a screen that is being torn down.
    if (m_mapView)
        m_mapView->setObserver(nullptr);
}

void AssembleMapViewController::viewDidLoad()
{
    setObjectName("assembleMap");
    buildViews();
    configureMap();
    placeViews();
    // The model is connected before load, so no signal that load leads to is missed.
    connectModel();
    m_model->load();
}

void AssembleMapViewController::buildViews()
{
    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName("mapView");
    // The city map library comes from the model and may be null.
    m_mapView->setCityMaps(m_model->cityMaps());

    m_backBtn = platform::ImageButton::create(this, "backBtn", "back_btn.png", QStringLiteral("返回"));
    // The picture turns, not the button: the button only takes the tap.
    m_refreshBtn = platform::ImageButton::create(this, "refreshBtn", QString(), QStringLiteral("刷新"));
    // The image is a child of the refresh button, so it moves with the button, and clicks pass
    // through it to the button.
    m_refreshImage = new platform::ImageView(ImageLibrary::named("refresh_btn.png"), m_refreshBtn);
    m_refreshImage->setObjectName("refreshImage");
    m_refreshImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_refreshImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_locationCoordinateBtn = platform::ImageButton::create(this, "locationCoordinateBtn", "map_locate.png",
                                                            QStringLiteral("定位"));
    m_zoomInMapBtn =
        platform::ImageButton::create(this, "zoomInMapBtn", "map_zoom_in.png", QStringLiteral("放大"));
    m_zoomOutMapBtn =
        platform::ImageButton::create(this, "zoomOutMapBtn", "map_zoom_out.png", QStringLiteral("缩小"));
    connect(m_backBtn, &QAbstractButton::clicked, this, &AssembleMapViewController::backBtnClick);
    connect(m_refreshBtn, &QAbstractButton::clicked, this, &AssembleMapViewController::refreshBtnClick);
    connect(m_locationCoordinateBtn, &QAbstractButton::clicked, this,
            &AssembleMapViewController::locationCoordinateBtnClick);
    connect(m_zoomInMapBtn, &QAbstractButton::clicked, this, &AssembleMapViewController::zoomInMapBtnClick);
    connect(m_zoomOutMapBtn, &QAbstractButton::clicked, this, &AssembleMapViewController::zoomOutMapBtnClick);
}

void AssembleMapViewController::configureMap()
{
    m_mapView->setZoomLevel(firstZoomLevel);
    m_mapView->setMinZoomLevel(smallestZoomLevel);
    m_mapView->setZoomLevel(startZoomLevel);
    m_mapView->setShowsUserLocation(true);
    m_mapView->setShowsCompass(true);
    m_mapView->setCompassPosition(QPointF(Scale::pt(180), Scale::pt(200)));
    m_mapView->setShowsScaleBar(true);
}

void AssembleMapViewController::placeViews()
{
    // The map fills the screen, and the buttons are laid over it in scaled points, the right-hand
    // ones at x 321.
    m_mapView->setGeometry(rect());
    m_backBtn->setGeometry(Scale::rect(10, 26, 44, 44));
    m_refreshBtn->setGeometry(Scale::rect(321, 26, 44, 44));
    // The turning image covers the whole refresh button.
    m_refreshImage->setGeometry(m_refreshBtn->rect());
    m_zoomInMapBtn->setGeometry(Scale::rect(321, 430, 44, 44));
    m_zoomOutMapBtn->setGeometry(Scale::rect(321, 478, 44, 44));
    m_locationCoordinateBtn->setGeometry(Scale::rect(321, 540, 44, 44));
}

void AssembleMapViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Layout is skipped before viewDidLoad, because m_mapView is null until the views are built.
    if (m_mapView)
        placeViews();
}

void AssembleMapViewController::connectModel()
{
    connect(m_model, &AssembleMapModel::pinsChanged, this, &AssembleMapViewController::showPins);
    connect(m_model, &AssembleMapModel::centreRequested, this,
            [this](platform::Coordinate at) { m_mapView->setCenterCoordinate(at); });
    connect(m_model, &AssembleMapModel::userLocationChanged, this,
            [this](platform::Coordinate at, double accuracy) { m_mapView->setUserLocation(at, accuracy); });
    connect(m_model, &AssembleMapModel::goBack, this, &AssembleMapViewController::popScreen);
}

void AssembleMapViewController::showPins()
{
    // The player's position is no annotation: it stays.
    m_mapView->removeAllAnnotations();
    // Every pin becomes a fresh annotation; the old annotations were removed first, so pins never
    // pile up across replies.
    std::vector<std::shared_ptr<platform::MapAnnotation>> annotations;
    for (const AssembleMapModel::Pin &pin : m_model->pins())
        annotations.push_back(std::make_shared<platform::MapAnnotation>(pin.coordinate, pin.title));
    m_mapView->addAnnotations(annotations);
}

void AssembleMapViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    m_mapView->viewWillAppear();
    // The screen observes the map only from here until viewWillDisappear clears the observer.
    m_mapView->setObserver(this);
}

void AssembleMapViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    // The scale bar is placed once the screen has appeared, 40 points above the bottom of the map
    // at the height it has then.
    m_mapView->setScaleBarPosition(QPointF(10, m_mapView->height() - 40));
    // The model is told on every appearance, but it draws owed pins only on the first.
    m_model->appeared();
}

void AssembleMapViewController::viewWillDisappear(bool animated)
{
    platform::Screen::viewWillDisappear(animated);
    m_mapView->viewWillDisappear();
    m_mapView->setObserver(nullptr);
}

std::unique_ptr<platform::MapAnnotationView>
AssembleMapViewController::viewForAnnotation(platform::MapView *map, platform::MapAnnotation *)
{
    std::unique_ptr<platform::MapAnnotationView> view =
        map->dequeueReusableAnnotationView(pinReuseIdentifier);
    if (!view)
        view = std::make_unique<platform::MapAnnotationView>(pinReuseIdentifier);
    view->setPinColor(platform::MapPinColor::Purple);
    const QPixmap pin = ImageLibrary::named("assemble1.png");
    view->setImage(pin);
    // The picture is a drop whose tip marks the place.
    view->setCenterOffset(QPointF(0, -pin.deviceIndependentSize().height() / 2));
    view->setCanShowCallout(true);
    return view;
}

void AssembleMapViewController::refreshBtnClick()
{
    // The image turns at once, while the model waits refreshDelaySeconds before asking again.
    platform::Animations::refreshTurn(m_refreshImage);
    m_model->refresh();
}

void AssembleMapViewController::locationCoordinateBtnClick()
{
    // This does nothing until a draw has set a centre.
    m_model->locate();
}

void AssembleMapViewController::zoomInMapBtnClick()
{
    // Zooming goes straight to the map; the model is not involved.
    m_mapView->zoomIn();
}

void AssembleMapViewController::zoomOutMapBtnClick()
{
    m_mapView->zoomOut();
}

void AssembleMapViewController::backBtnClick()
{
    // Back goes through the model, whose goBack signal pops the screen.
    m_model->back();
}
