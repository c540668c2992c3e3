/*
 * Lays out the city map screen over its OfflineDemoMapModel once the view loads. Back goes through
 * the model's goBack to popScreen, and "更新" calls the model's update. The MapView is handed the
 * service's library, zoomed to street level and centred on the city. The screen forwards its
 * appear and disappear events to the map view.
 */
#include "account/OfflineDemoMapViewController.h"

#include "platform/map/MapView.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

using platform::ButtonStyle;
using platform::Scale;
using platform::Theme;

namespace {
// Close enough to read the streets of the city's centre.
constexpr double kCityZoomLevel = 14;
} // namespace

OfflineDemoMapViewController::OfflineDemoMapViewController(OfflineDemoMapModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &OfflineDemoMapModel::goBack, this, &OfflineDemoMapViewController::popScreen);
}

void OfflineDemoMapViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, "offlineDemoMapScreen", platform::ScreenChrome::Ground::Sky);

    m_backButton = new QPushButton(QStringLiteral("返回"), this);
    m_backButton->setObjectName("backButton");
    m_backButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    connect(m_backButton, &QPushButton::clicked, m_model, &OfflineDemoMapModel::back);

    // The name is read once, so it is empty if the service no longer keeps the city when the
    // screen loads.
    m_titleLabel = new QLabel(m_model->cityName(), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Scale::font(18, true));
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::TitleText)));

    m_updateButton = new QPushButton(QStringLiteral("更新"), this);
    m_updateButton->setObjectName("updateButton");
    m_updateButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    // The click ignores update's result, so the screen gives no sign of whether a download began.
    connect(m_updateButton, &QPushButton::clicked, m_model, &OfflineDemoMapModel::update);

    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName("mapView");
    // The map keeps a pointer to the library, which is returned by reference from the service
    // rather than copied.
    m_mapView->setCityMaps(&m_model->library());
    m_mapView->setZoomLevel(kCityZoomLevel);
    // A city the service has dropped centres the map on a default coordinate.
    m_mapView->setCenterCoordinate(m_model->centre());
    placeViews();
}

void OfflineDemoMapViewController::viewWillAppear(bool)
{
    m_mapView->viewWillAppear();
}

void OfflineDemoMapViewController::viewWillDisappear(bool)
{
    m_mapView->viewWillDisappear();
}

void OfflineDemoMapViewController::placeViews()
{
    m_backButton->setGeometry(Scale::rect(15, 24, 64, 34));
    m_titleLabel->setGeometry(Scale::rect(90, 24, 195, 34));
    m_updateButton->setGeometry(Scale::rect(296, 24, 64, 34));
    // The map fills everything below the 70-point top strip, using the widget's real width and
    // height.
    m_mapView->setGeometry(0, int(Scale::pt(70)), width(), height() - int(Scale::pt(70)));
}

void OfflineDemoMapViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_mapView stays null until viewDidLoad, so earlier resizes lay nothing out.
    if (m_mapView)
        placeViews();
}
