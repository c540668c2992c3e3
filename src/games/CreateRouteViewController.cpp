/*
 * Drives the route editor screen. It builds the map, two figure labels and the image buttons,
 * passes each press and each map event to the CreateRouteModel, and redraws whenever the model
 * signals a change. viewDidLoad keeps a fixed order: widgets, map settings, geometry, model
 * connections, a first render and the first drawing, and only then opens the model, so every
 * signal that opening causes finds its widget and its connection in place. The route's markers and
 * lines go through RouteMapViews, which answers the map's requests for annotation views and
 * overlay styles. The controller is the map's observer only while it is shown.
 */
#include "games/CreateRouteViewController.h"

#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QDebug>
#include <QLabel>

using platform::Coordinate;
using platform::MapDragState;
using platform::Scale;
using platform::Theme;

namespace {

// Room above a place for its flag: the flag pictures' height.
constexpr double flagRoom = 88;

// A figure over the map, on a dark pill so that it reads over streets and names alike.
QLabel *makeMapLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Scale::font(15, true));
    // The two colours fill %1 and %2 in one arg call, which takes only strings; the scaled corner
    // radius is an int, so it needs a second call to fill %3.
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px;")
                             .arg(Theme::css(Theme::Colour::LightText), Theme::css(Theme::Colour::HudGround))
                             .arg(int(Scale::pt(14))));
    return label;
}

} // namespace

CreateRouteViewController::CreateRouteViewController(CreateRouteModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    // The model is bound before any widget exists; the widgets are built later, in viewDidLoad.
    bindModel(m_model);
}

CreateRouteViewController::~CreateRouteViewController()
{
    // If the screen never disappeared, the map still holds this controller as its observer;
    // clearing it stops the map from calling into a controller that is being destroyed. m_mapView
    // is null when viewDidLoad never ran.
    if (m_mapView)
        m_mapView->setObserver(nullptr);
}

void CreateRouteViewController::viewDidLoad()
{
    setObjectName("createRoute");
    buildViews();
    configureMap();
    placeViews();
    connectModel();
    render();
    // The first drawing is shown here because the drawingChanged connection only relays later
    // changes.
    m_routeViews->show(m_model->drawing());
    // Last, because opening starts the position updates and the points request, whose replies
    // arrive through the connections made above.
    m_model->open();
}

void CreateRouteViewController::buildViews()
{
    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName("mapView");
    m_mapView->setCityMaps(m_model->cityMaps());
    // RouteMapViews is built in place only now because it needs the map. routeViews() and the
    // observer callbacks dereference it, so they depend on viewDidLoad having run.
    m_routeViews.emplace(m_mapView);

    m_totalDistance = makeMapLabel(this, "totalDistance");
    m_pointsUploaded = makeMapLabel(this, "pointsUploaded");

    m_backButton = platform::ImageButton::create(this, "backButton", "back_btn.png", QStringLiteral("返回"));
    m_myLocationButton =
        platform::ImageButton::create(this, "myLocationButton", "map_locate.png", QStringLiteral("定位"));
    m_stopLocateButton = platform::ImageButton::create(this, "stopLocateButton", "map_locate_stop.png",
                                                       QStringLiteral("停止定位"));
    m_zoomInButton =
        platform::ImageButton::create(this, "zoomInButton", "map_zoom_in.png", QStringLiteral("放大"));
    m_zoomOutButton =
        platform::ImageButton::create(this, "zoomOutButton", "map_zoom_out.png", QStringLiteral("缩小"));
    m_editButton =
        platform::ImageButton::create(this, "editButton", "edit_route.png", QStringLiteral("编辑"));
    // The upload button starts with the model's current image; render swaps it whenever the mode
    // changes.
    m_sureCreateButton = platform::ImageButton::create(this, "sureCreateButton", m_model->uploadButtonImage(),
                                                       QStringLiteral("上传"));
    // Each button goes through a controller slot that forwards to the model, or, for zoom, to the
    // map.
    connect(m_backButton, &QAbstractButton::clicked, this, &CreateRouteViewController::back);
    connect(m_myLocationButton, &QAbstractButton::clicked, this, &CreateRouteViewController::myLocation);
    connect(m_stopLocateButton, &QAbstractButton::clicked, this, &CreateRouteViewController::stopLocate);
    connect(m_zoomInButton, &QAbstractButton::clicked, this, &CreateRouteViewController::zoomIn);
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, &CreateRouteViewController::zoomOut);
    connect(m_editButton, &QAbstractButton::clicked, this, &CreateRouteViewController::EditRoute);
    connect(m_sureCreateButton, &QAbstractButton::clicked, this, &CreateRouteViewController::sureCreate);
}

void CreateRouteViewController::configureMap()
{
    m_mapView->setShowsUserLocation(true);
    m_mapView->setMapType(platform::MapType::Standard);
    m_mapView->setZoomEnabled(true);
    m_mapView->setScrollEnabled(true);
    m_mapView->setZoomLevel(startZoomLevel);
    m_mapView->setMinZoomLevel(smallestZoomLevel);
    m_mapView->setShowsScaleBar(true);
    platform::MapPositionStyle style;
    style.showsAccuracyCircle = true;
    m_mapView->setPositionStyle(style);
    // The map never follows the position by itself; it centres only when the model emits
    // centreRequested.
    m_mapView->setTrackingMode(platform::MapTrackingMode::None);
    // Without a known city the map keeps its own starting centre.
    if (const auto city = m_model->cityCentre())
        m_mapView->setCenterCoordinate(*city);
    m_mapView->setObserver(this);
}

void CreateRouteViewController::placeViews()
{
    // The map fills the screen and the other widgets sit over it in scaled points. The upload
    // button's middle is 72.5 + 230 / 2 = 187.5, the same as the figures' middle, 120 + 135 / 2.
    m_mapView->setGeometry(rect());
    m_backButton->setGeometry(Scale::rect(10, 26, 44, 44));
    m_totalDistance->setGeometry(Scale::rect(120, 30, 135, 30));
    m_pointsUploaded->setGeometry(Scale::rect(120, 66, 135, 30));
    m_zoomInButton->setGeometry(Scale::rect(321, 430, 44, 44));
    m_zoomOutButton->setGeometry(Scale::rect(321, 478, 44, 44));
    m_myLocationButton->setGeometry(Scale::rect(321, 540, 44, 44));
    m_stopLocateButton->setGeometry(Scale::rect(321, 588, 44, 44));
    m_editButton->setGeometry(Scale::rect(318, 370, 50, 50));
    m_sureCreateButton->setGeometry(Scale::rect(72.5, 604, 230, 46));
}

void CreateRouteViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can come before viewDidLoad, and placeViews dereferences every widget, so it waits
    // until the map exists.
    if (m_mapView)
        placeViews();
}

void CreateRouteViewController::connectModel()
{
    connect(m_model, &CreateRouteModel::stateChanged, this, &CreateRouteViewController::render);
    connect(m_model, &CreateRouteModel::drawingChanged, this,
            [this] { m_routeViews->show(m_model->drawing()); });
    connect(m_model, &CreateRouteModel::userLocationChanged, this,
            [this](Coordinate at, double accuracy) { m_mapView->setUserLocation(at, accuracy); });
    connect(m_model, &CreateRouteModel::centreRequested, this,
            [this](Coordinate at) { m_mapView->setCenterCoordinate(at, true); });
    connect(m_model, &CreateRouteModel::placesInViewRequested, this, [this](const QList<Coordinate> &places) {
        // Clear of the figures and the back button above, the upload button below and the buttons on the
        // right; a flag stands above and to the right of its place.
        const QMarginsF padding(Scale::pt(24), Scale::pt(100) + flagRoom, Scale::pt(60), Scale::pt(84));
        m_mapView->showCoordinates({places.cbegin(), places.cend()}, padding, startZoomLevel);
    });
    // The model's goBack pops this screen.
    connect(m_model, &CreateRouteModel::goBack, this, &CreateRouteViewController::popScreen);
}

void CreateRouteViewController::render()
{
    // Everything is read again from the model on each stateChanged, so it does not matter which
    // part changed.
    m_totalDistance->setText(m_model->lengthText());
    m_pointsUploaded->setText(m_model->progressText());
    // An empty progress hides the label, so no blank pill shows.
    m_pointsUploaded->setVisible(!m_model->progressText().isEmpty());
    m_editButton->setVisible(m_model->editButtonShown());
    // After stopLocate both the position dot and the stop button go; myLocation brings them back
    // through the model.
    m_mapView->setShowsUserLocation(m_model->followsPosition());
    m_stopLocateButton->setVisible(m_model->followsPosition());
    // The image is reloaded only when the mode has changed it, not on every render.
    if (m_sureCreateButton->backgroundImageName() != m_model->uploadButtonImage())
        m_sureCreateButton->setBackgroundImage(m_model->uploadButtonImage());
}

void CreateRouteViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    m_mapView->viewWillAppear();
    // The observer is set again here because viewWillDisappear clears it.
    m_mapView->setObserver(this);
}

void CreateRouteViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    // The scale bar is placed from the map's height as read once the screen is shown.
    m_mapView->setScaleBarPosition(QPointF(10, m_mapView->height() - 50));
    // Under the back button, clear of the figures at the top.
    m_mapView->setCompassPosition(QPointF(Scale::pt(16), Scale::pt(80)));
}

void CreateRouteViewController::viewWillDisappear(bool animated)
{
    platform::Screen::viewWillDisappear(animated);
    m_mapView->viewWillDisappear();
    // A hidden screen stops hearing taps, callouts and drags.
    m_mapView->setObserver(nullptr);
}

void CreateRouteViewController::sureCreate()
{
    m_model->sureCreate();
}

void CreateRouteViewController::EditRoute()
{
    m_model->EditRoute();
}

void CreateRouteViewController::back()
{
    m_model->back();
}

void CreateRouteViewController::myLocation()
{
    m_model->myLocation();
}

void CreateRouteViewController::stopLocate()
{
    m_model->stopLocate();
}

// Zoom belongs to the map alone; the model is not told.
void CreateRouteViewController::zoomIn()
{
    m_mapView->zoomIn();
}

void CreateRouteViewController::zoomOut()
{
    m_mapView->zoomOut();
}

std::unique_ptr<platform::MapAnnotationView>
CreateRouteViewController::viewForAnnotation(platform::MapView *, platform::MapAnnotation *annotation)
{
    // The route's markers and lines belong to RouteMapViews, so it supplies their views and
    // styles.
    return m_routeViews->viewForAnnotation(annotation);
}

std::optional<platform::MapOverlayStyle>
CreateRouteViewController::styleForOverlay(platform::MapView *, const platform::MapOverlay &overlay)
{
    return m_routeViews->styleForOverlay(overlay);
}

void CreateRouteViewController::calloutTapped(platform::MapView *, platform::MapAnnotationView *view)
{
    // The marker's tag is the place index that the model expects; the model decides whether that
    // place may go and tells the player when it may not.
    m_model->deletePlace(view->annotation()->tag());
}

void CreateRouteViewController::annotationDragStateChanged(platform::MapView *,
                                                           platform::MapAnnotationView *view,
                                                           MapDragState newState, MapDragState)
{
    // Only the end of a drag reaches the model; the start and the movement are just logged, and a
    // cancelled drag is not passed on at all.
    switch (newState) {
    case MapDragState::Starting:
        qInfo().noquote() << "开始拖动";
        break;
    case MapDragState::Dragging:
        qInfo().noquote() << "拖动中";
        break;
    case MapDragState::Ending:
        qInfo().noquote() << "拖动完毕";
        // The annotation's coordinate at this point is where the flag was dropped. The model moves
        // the last place there, or sends the drawing again so the flag returns.
        m_model->dragEnded(view->annotation()->tag(), view->annotation()->coordinate());
        break;
    case MapDragState::None:
    case MapDragState::Canceling:
        break;
    }
}

void CreateRouteViewController::didTapEmptyPoint(platform::MapView *, Coordinate at)
{
    // A tap on a named place counts like a tap on empty ground at the same point, and the name is
    // ignored, so places can be added on top of the map's labels.
    m_model->myMapClick(at);
}

void CreateRouteViewController::didTapLabelledPlace(platform::MapView *, const QString &, Coordinate at)
{
    m_model->myMapClick(at);
}
