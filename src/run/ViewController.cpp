/*
 * Builds and drives the run screen. viewDidLoad makes every view, starts location updates,
 * configures the map and connects the model, whose stateChanged signal calls render. render reads
 * one RunSnapshot and the model's flags, and it touches the digits, signal icon, start, option and
 * photo controls only when their state changed; it then hands the markers to RunMapMarkers. The
 * model's one-off signals start the countdown growth, the chest pick-up and the rising amount,
 * while the buttons only forward taps to the model. Appearing and disappearing attach and detach
 * the marker observer and tell the model whether the map is present.
 */
#include "run/ViewController.h"

#include "model/RunResult.h"
#include "platform/app/Application.h"
#include "platform/http/ImageLoader.h"
#include "platform/location/LocationManager.h"
#include "platform/map/MapView.h"
#include "platform/media/IdleTimer.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/PhotoPicker.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/Animations.h"
#include "platform/ui/CachedLabel.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OutlinedLabel.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Timers.h"
#include "platform/ui/ViewTag.h"
#include "run/RunMapMarkers.h"
#include "run/ViewControllerModel.h"
#include "run/ZDProgressView.h"
#include "util/GameViewUtil.h"

#include <QDebug>
#include <QLabel>
#include <QVariantAnimation>
#include <numbers>

using platform::Animations;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;
using Tint = RunSnapshot::Tint;

namespace {

// The map opens at zoom level 19, and configureMap lets the player zoom out only as far as level
// 12.
constexpr double startZoomLevel = 19;
constexpr double smallestZoomLevel = 12;
// Animation times are in milliseconds unless the name says seconds. The pulses pass twice their
// value to a keyframe run, so a start-button pulse lasts 1000 ms and a photo pulse 2000 ms.
constexpr int optionTurnMs = 2000;
constexpr int startPulseMs = 500;
constexpr int photoPulseMs = 1000;
constexpr int optionSlideMs = 300;
constexpr double optionHideSeconds = 0.2;
// A score or coin panel holds six digit views, and the rising amount holds four after its plus
// sign.
constexpr int scoreDigits = 6;
constexpr int amountDigits = 4;
constexpr double readyFontPoints = 72;
constexpr int readyGrowMs = 800;
constexpr int treasureTurnMs = 2000;
constexpr int chestStretchMs = 800;
constexpr int prizeGrowMs = 600;
constexpr int amountRiseMs = 1500;
constexpr double amountRisePoints = 150;
// The life bar's colours: green while the snapshot's lifeGreen is set, red otherwise. The bar's
// fill and border always share one colour.
const QColor lifeGreen(0, 201, 88);
const QColor lifeRed(230, 40, 40);

// Only one run screen's music plays: a run started again from the result screen stops the older one's.
QPointer<platform::MusicPlayer> &currentRunMusic()
{
    // A QPointer, so it reads null once the player it points to has been deleted with its screen.
    static QPointer<platform::MusicPlayer> current;
    return current;
}

// Unchanged maps to the light text colour, the one makeMapWords starts with.
QColor tintColour(Tint tint)
{
    switch (tint) {
    case Tint::Orange:
        return Theme::colour(Colour::CountdownOrange);
    case Tint::Green:
        return Theme::colour(Colour::CountdownGreen);
    case Tint::Blue:
        return Theme::colour(Colour::CountdownBlue);
    case Tint::Red:
        return Theme::colour(Colour::CountdownRed);
    case Tint::Unchanged:
        break;
    }
    return Theme::colour(Colour::LightText);
}

// The text's colour by the palette, not a style sheet: a label with a style sheet is painted through the
// style-sheet style, which costs more than its text, and most of the run screen's labels are painted every
// second.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Takes the numbers of RunRules::Kind: 1 life, 2 coins, 3 score. Every other number, the
// treasure's 4 among them, shows diamonds.
QString prizeImage(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("power.png");
    case 2:
        return QStringLiteral("golds.png");
    case 3:
        return QStringLiteral("score.png");
    default:
        return QStringLiteral("diamonds.png");
    }
}

// Cached: the labels stand over the map, so each is repainted every second, while most of their texts change
// far less often.
QLabel *makeLabel(QWidget *parent, const char *name, const QColor &colour = Qt::white)
{
    auto *label = new platform::CachedLabel(parent);
    label->setObjectName(QLatin1String(name));
    setTextColour(label, colour);
    return label;
}

// Words in the middle of the map, the countdown's and the revive's: centred, hidden until the run shows them,
// with a dark halo that keeps them readable whatever their tint and whatever the map shows below.
QLabel *makeMapWords(QWidget *parent, const char *name)
{
    auto *label = new platform::OutlinedLabel(Theme::colour(Colour::CountdownHalo), parent);
    label->setObjectName(QLatin1String(name));
    setTextColour(label, Theme::colour(Colour::LightText));
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

ImageView *makeImage(QWidget *parent, const char *name, const QString &image = {})
{
    // An empty name gives an empty pixmap, for views that are filled later by setPixmap.
    auto *view = new ImageView(image.isEmpty() ? QPixmap() : ImageLibrary::named(image), parent);
    view->setObjectName(QLatin1String(name));
    view->setContentMode(ImageView::ContentMode::AspectFit);
    return view;
}

// A panel: its background picture stretched over it, its views on top.
ImageView *makePanel(QWidget *parent, const char *name, const QString &image)
{
    ImageView *panel = makeImage(parent, name, image);
    panel->setContentMode(ImageView::ContentMode::ScaleToFill);
    return panel;
}

// A button drawn by a picture that can turn and pulse: the picture is a view of its own inside the button.
platform::ImageButton *makePictureButton(QWidget *parent, const char *name, const QString &image,
                                         ImageView **picture)
{
    // The picture is a centred child, so an animation can turn or scale it without moving the
    // button. It lets mouse events through so that taps reach the button.
    auto *button = new platform::ImageButton(parent);
    button->setObjectName(QLatin1String(name));
    *picture = makeImage(button, "picture", image);
    (*picture)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*picture)->setContentMode(ImageView::ContentMode::Center);
    return button;
}

} // namespace

ViewController::ViewController(const RunStart &start, ViewControllerModel *model, QWidget *parent)
    : platform::Screen(parent), m_start(start), m_model(model)
{
    bindModel(m_model);
}

// Members, m_markers among them, are destroyed before the base QWidget deletes its child map.
// Clearing the map's observer here leaves the map no pointer to a RunMapMarkers that is already
// gone.
ViewController::~ViewController()
{
    if (m_mapView)
        m_mapView->setObserver(nullptr);
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
}

void ViewController::viewDidLoad()
{
    setObjectName("runView");
    platform::IdleTimer::setDisabled(true);
    playMusic();
    // The order below matters: configureMap and setUpMode use views that buildViews made,
    // placeViews needs all of them, and connectModel comes once its handlers have views to touch.
    buildViews();

    m_userName->setText(m_model->userName());
    platform::ImageLoader::setImage(m_userHead, m_model->headUrl(), ImageLibrary::named("ic_launcher.png"));

    // Parented to the screen, so it is deleted with it; the destructor and leaveRun stop its
    // updates first.
    m_locationManager = new platform::LocationManager(this);
    m_locationManager->requestAlwaysAuthorization();
    m_locationManager->setAllowsBackgroundLocationUpdates(true);
    m_locationManager->startUpdatingLocation();

    configureMap();
    setUpMode();
    placeViews();
    // Read only after placeViews has given the panel its scaled height, and renderOptionPanel
    // slides the panel by exactly this amount.
    m_optionPanelHeight = m_gameOptionLayout->height();

    connectModel();
    auto &application = platform::Application::instance();
    // Going to the background asks the music to keep playing and marks the app inactive in the
    // model; becameActive marks it active again.
    connect(&application, &platform::Application::willResignActive, this, [this] {
        qInfo().noquote() << "-----------------ResignActive进入后台------------------";
        platform::MusicPlayer::keepPlayingInBackground();
        m_model->setAppActive(false);
    });
    connect(&application, &platform::Application::becameActive, this, [this] {
        qInfo().noquote() << "-----------------BecomeActive返回前台------------------";
        m_model->setAppActive(true);
    });
    m_model->startLocation();
    // A first render, so the labels show the model's state without waiting for its first
    // stateChanged.
    render();
}

void ViewController::playMusic()
{
    if (!m_model->musicOn())
        return;
    // Stops the player that the shared slot still points to before this screen's player takes the
    // slot.
    if (currentRunMusic())
        currentRunMusic()->stop();
    // Parented to the screen, so it is deleted with it and the shared QPointer then reads null.
    m_music = new platform::MusicPlayer(this);
    m_music->play(QStringLiteral("game_background_music"), QStringLiteral("mp3"));
    currentRunMusic() = m_music;
}

void ViewController::buildViews()
{
    // Made first so it is the lowest child, and every view made later is drawn over it.
    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName("mapView");
    m_mapView->setCityMaps(m_model->cityMaps());
    buildBoard();
    buildPanels();
    buildButtons();
}

void ViewController::buildBoard()
{
    m_board = makePanel(this, "runBoard", "run_board_bg.png");
    m_timeLabel = makeLabel(this, "timeLabel");
    m_distanceLabel = makeLabel(this, "distanceLabel");
    m_avgSpeedLabel = makeLabel(this, "avgSpeedLabel");
    m_currentSpeedLabel = makeLabel(this, "currentSpeedLabel");
    m_currentSpeedLabel->setAlignment(Qt::AlignCenter);
    m_speedDial = makeImage(this, "speedDial", "speed_dial.png");
    m_speedIndex = makeImage(this, "speedIndex", "speed_needle.png");
    // The needle's square reaches over the speed written under the dial; taps go through it.
    m_speedIndex->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_gpsSignal = makeImage(this, "gpsSignal");
    m_HPImage = makeImage(this, "HPImage", "hp_icon.png");
    // An invisible placeholder. placeViews gives it the life bar's geometry, and firstAppearance
    // builds the bar over it.
    m_tempLifeProgress = new QWidget(this);
    m_tempLifeProgress->setObjectName("tempLifeProgress");
    m_tempLifeProgress->hide();
    m_userHead = makeImage(this, "userHead");
    // A light backing keeps the name readable over the street names of a city map.
    m_userName = makeLabel(this, "userName");
    // A style sheet is used here, unlike the palette colours elsewhere, because the backing and
    // its rounded corners need one.
    m_userName->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 0 4px;")
                                  .arg(Theme::css(Colour::MapText), Theme::css(Colour::NameGround)));
}

QWidget *ViewController::buildDigitPanel(const QString &objectName, const QString &icon,
                                         QList<ImageView *> &digits)
{
    // Named after creation because makePanel takes a const char * and this name is a QString.
    ImageView *panel = makePanel(this, "", "digit_panel_bg.png");
    panel->setObjectName(objectName);
    makeImage(panel, "icon", icon);
    // The icon is the panel's first child, and the digits follow left to right. placeViews lays
    // the children out in that order, and the tags run from 6 at place 0 down to 1 at place 5.
    for (int place = 0; place < scoreDigits; ++place) {
        ImageView *digit = makeImage(panel, "digit");
        // Tag 1 is the last digit, at the right.
        platform::setTag(digit, scoreDigits - place);
        digits.append(digit);
    }
    return panel;
}

void ViewController::buildPanels()
{
    m_scoreView = buildDigitPanel("scoreView", "score.png", m_scoreViews);
    m_coinView = buildDigitPanel("coinView", "coin.png", m_coinViews);

    // The award panel and m_SchoolOrGameLayout use the same spot and both start hidden. setUpMode
    // shows the second for runs without items, and render shows the first when the model asks for
    // it.
    m_awardTreasureLayout = makePanel(this, "awardTreasureLayout", "award_panel_bg.png");
    m_awardLabel = makeLabel(m_awardTreasureLayout, "awardLabel");
    m_treasureLabel = makeLabel(m_awardTreasureLayout, "treasureLabel");
    m_nextNumberLabel =
        makeLabel(m_awardTreasureLayout, "nextNumberLabel", Theme::colour(Colour::NextPointNumber));
    m_nextNumberLabel->setAlignment(Qt::AlignCenter);
    m_awardTreasureLayout->hide();

    m_SchoolOrGameLayout = makePanel(this, "SchoolOrGameLayout", "award_panel_bg.png");
    m_schoolOrGameImage = makeImage(m_SchoolOrGameLayout, "schoolOrGameImage");
    m_leftPointsOrMyRanking = makeLabel(m_SchoolOrGameLayout, "leftPointsOrMyRanking");
    m_SchoolOrGameLayout->hide();

    m_readyLabel = makeMapWords(this, "readyLabel");
    m_reviveTimeLabel = makeMapWords(this, "reviveTimeLabel");
    m_takePhotoLabel =
        makeLabel(this, "takePhotoLabel", platform::Theme::colour(platform::Theme::Colour::MapText));
    m_takePhotoLabel->setText(QStringLiteral("拍照"));
    m_takePhotoLabel->hide();

    // The chest overlay: a background that turns, with the chest picture over it. It stays hidden
    // until runPickUp shows it.
    m_treasureView = new QWidget(this);
    m_treasureView->setObjectName("treasureView");
    m_treasureBg = makeImage(m_treasureView, "treasureBg", "treasure_bg.png");
    m_treasureIV = makeImage(m_treasureView, "treasureIV", "treasure_close.png");
    m_treasureView->hide();

    m_addAmountView = new QWidget(this);
    m_addAmountView->setObjectName("addAmountView");
    ImageView *plus = makeImage(m_addAmountView, "plus", "n_plus.png");
    // The plus sign has tag 0 and the digits have tags 1 to 4, left to right, in the order
    // placeViews lays them out.
    platform::setTag(plus, 0);
    for (int place = 1; place <= amountDigits; ++place) {
        ImageView *digit = makeImage(m_addAmountView, "digit");
        platform::setTag(digit, place);
        m_amountViews.append(digit);
    }
    m_addAmountView->hide();
}

void ViewController::buildButtons()
{
    m_locateButton =
        platform::ImageButton::create(this, "locateButton", "map_locate.png", QStringLiteral("定位"));
    m_zoomInButton =
        platform::ImageButton::create(this, "zoomInButton", "map_zoom_in.png", QStringLiteral("放大"));
    m_zoomOutButton =
        platform::ImageButton::create(this, "zoomOutButton", "map_zoom_out.png", QStringLiteral("缩小"));
    connect(m_locateButton, &QAbstractButton::clicked, this, &ViewController::lcoateMyLocation);
    connect(m_zoomInButton, &QAbstractButton::clicked, this, &ViewController::zoomInMap);
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, &ViewController::zoomOutMap);

    m_takePhotoButton = makePictureButton(this, "takePhotoButton", "take_photo.png", &m_takePhotoImage);
    m_takePhotoButton->setAccessibleName(QStringLiteral("拍照"));
    connect(m_takePhotoButton, &QAbstractButton::clicked, this, &ViewController::TakePhoto);
    // Hidden until renderPhotoButton sees the model ask for it.
    m_takePhotoButton->hide();

    m_gameOptionLayout = makePanel(this, "gameOptionLayout", "option_panel_bg.png");
    m_gameNextPoint = platform::ImageButton::create(m_gameOptionLayout, "gameNextPoint", "option_next.png",
                                                    QStringLiteral("跳过"));
    m_gameRestart = platform::ImageButton::create(m_gameOptionLayout, "gameRestart", "option_restart.png",
                                                  QStringLiteral("重新开始"));
    m_gameReturn = platform::ImageButton::create(m_gameOptionLayout, "gameReturn", "option_return.png",
                                                 QStringLiteral("返回"));
    m_gamOver = platform::ImageButton::create(m_gameOptionLayout, "gamOver", "option_finish.png",
                                              QStringLiteral("结束"));
    connect(m_gameNextPoint, &QAbstractButton::clicked, this, &ViewController::GameNextPoint);
    connect(m_gameRestart, &QAbstractButton::clicked, this, &ViewController::GameRestart);
    connect(m_gameReturn, &QAbstractButton::clicked, this, &ViewController::GameReturn);
    connect(m_gamOver, &QAbstractButton::clicked, this, &ViewController::GameFinish);
    // Hidden until renderOptionPanel slides it in.
    m_gameOptionLayout->hide();

    m_buttonOption = makePictureButton(this, "buttonOption", "game_option.png", &m_optionImage);
    m_buttonOption->setAccessibleName(QStringLiteral("选项"));
    connect(m_buttonOption, &QAbstractButton::clicked, this, &ViewController::gameOption);
    m_buttonPlay = makePictureButton(this, "buttonPlay", "play_begin.png", &m_playImage);
    m_buttonPlay->setAccessibleName(QStringLiteral("开始"));
    connect(m_buttonPlay, &QAbstractButton::clicked, this, &ViewController::playBegin);
}

void ViewController::configureMap()
{
    m_mapView->setShowsUserLocation(true);
    m_mapView->setMapType(platform::MapType::Standard);
    m_mapView->setZoomEnabled(true);
    m_mapView->setScrollEnabled(true);
    m_mapView->setZoomLevel(startZoomLevel);
    m_mapView->setMinZoomLevel(smallestZoomLevel);
    m_mapView->setShowsScaleBar(true);
    platform::MapPositionStyle style;
    style.image = ImageLibrary::named(m_model->runnerImage());
    style.showsAccuracyCircle = true;
    style.rotatesByHeading = true;
    m_mapView->setPositionStyle(style);
    // The markers need the map made in buildViews. viewWillAppear sets them as the observer again
    // after each viewWillDisappear has cleared it.
    m_markers = std::make_unique<RunMapMarkers>(m_mapView);
    m_mapView->setObserver(m_markers.get());
}

void ViewController::setUpMode()
{
    const RunData &data = m_model->data();
    // Runs with items keep the default layout, which firstAppearance finishes with the compass
    // lower and a life bar. The other runs get the compass higher, no m_gameNextPoint, no life
    // icon and the flag panel, with next_flag.png for a school run and flag.png for any other
    // mode.
    if (data.hasItems())
        return;
    m_mapView->setCompassPosition(QPointF(8, 10));
    m_gameNextPoint->hide();
    m_HPImage->hide();
    m_SchoolOrGameLayout->show();
    m_schoolOrGameImage->show();
    m_schoolOrGameImage->setPixmap(
        ImageLibrary::named(data.mode == GameMode::School ? "next_flag.png" : "flag.png"));
}

void ViewController::connectModel()
{
    connect(m_model, &ViewControllerModel::stateChanged, this, &ViewController::render);
    connect(m_model, &ViewControllerModel::soundRequested, this,
            [](int id) { platform::SystemSound::play(id); });
    connect(m_model, &ViewControllerModel::countdownStepped, this, &ViewController::growReadyLabel);
    connect(m_model, &ViewControllerModel::speedShown, this,
            [this](double speed) { GameViewUtil::rotateSpeed(speed, m_speedIndex); });
    connect(m_model, &ViewControllerModel::pickUpStarted, this, &ViewController::runPickUp);
    connect(m_model, &ViewControllerModel::amountShown, this, &ViewController::showAmount);
    connect(m_model, &ViewControllerModel::centreRequested, this,
            [this](platform::Coordinate at) { m_mapView->setCenterCoordinate(at, true); });
    connect(m_model, &ViewControllerModel::mapRotationResetRequested, this,
            [this] { m_mapView->setRotation(0); });
    connect(m_model, &ViewControllerModel::photoPickerRequested, this, [this] {
        // The picker answers the model, and only while it lives.
        ViewControllerModel *model = m_model;
        platform::PhotoPicker::pick(
            this, model, [model](const platform::PickedPhoto &picked) { model->photoPicked(picked); });
    });
    connect(m_model, &ViewControllerModel::userLocationChanged, this,
            [this](platform::Coordinate at, double accuracy) {
                // Each location update sets Follow again when the map has left that mode, and the
                // check skips the call when it is already set.
                if (m_mapView->trackingMode() != platform::MapTrackingMode::Follow)
                    m_mapView->setTrackingMode(platform::MapTrackingMode::Follow);
                m_mapView->setUserLocation(at, accuracy);
            });
    connect(m_model, &ViewControllerModel::headingChanged, this,
            [this](double degrees) { m_mapView->setHeading(degrees); });
    connect(m_model, &ViewControllerModel::finished, this, [this](const RunResult &result) {
        // leaveRun comes first in both handlers, so location updates stop and the runner's dot is
        // hidden before the screen changes.
        leaveRun();
        pushScreen(result);
    });
    connect(m_model, &ViewControllerModel::returnToMenu, this, [this] {
        leaveRun();
        popToRootScreen();
    });
}

void ViewController::placeViews()
{
    // The map fills the whole screen under the other views.
    m_mapView->setGeometry(rect());
    m_board->setGeometry(Scale::rect(0, 0, 375, 92));
    m_timeLabel->setGeometry(Scale::rect(12, 22, 120, 24));
    m_timeLabel->setFont(Scale::font(20, true));
    m_distanceLabel->setGeometry(Scale::rect(136, 22, 130, 24));
    m_distanceLabel->setFont(Scale::font(20, true));
    m_avgSpeedLabel->setGeometry(Scale::rect(12, 46, 120, 20));
    m_avgSpeedLabel->setFont(Scale::font(14));
    m_gpsSignal->setGeometry(Scale::rect(136, 44, 64, 24));
    // The dial at 0.6 of its art; the needle turns about the dial's hub at (60, 62) of the art.
    m_speedDial->setGeometry(Scale::rect(293, 14, 72, 41));
    m_speedIndex->setGeometry(Scale::rect(293, 15.2, 72, 72));
    m_currentSpeedLabel->setGeometry(Scale::rect(279, 58, 96, 18));
    m_currentSpeedLabel->setFont(Scale::font(13, true));
    m_HPImage->setGeometry(Scale::rect(10, 68, 20, 20));
    m_tempLifeProgress->setGeometry(Scale::rect(34, 68, 150, 20));
    // The life bar exists only after firstAppearance; until then only its placeholder is moved.
    if (m_lifeProgress)
        m_lifeProgress->setFrame(m_tempLifeProgress->geometry());

    m_userHead->setGeometry(Scale::rect(10, 98, 32, 32));
    m_userName->setFont(Scale::font(15, true));
    // As wide as the name, up to its 150 points, so the backing ends with the text.
    const QRect nameSlot = Scale::rect(48, 104, 150, 20);
    // A name whose hint is 90 wide, in a slot 150 wide, gets min(0, 90 − 150) = −60 of adjustment
    // and so a 90-wide slot. A name wider than 150 keeps the full slot and is cut.
    m_userName->setGeometry(
        nameSlot.adjusted(0, 0, std::min(0, m_userName->sizeHint().width() - nameSlot.width()), 0));

    // A digit panel: its icon, then six digits from the left.
    const auto placeDigits = [](QWidget *panel, double y) {
        panel->setGeometry(Scale::rect(215, y, 150, 34));
        // The panel's direct children in creation order: the icon, then the six digits.
        const QList<QWidget *> parts = panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        parts[0]->setGeometry(Scale::rect(4, 4, 26, 26));
        for (int place = 1; place < parts.size(); ++place)
            parts[place]->setGeometry(Scale::rect(34 + (place - 1) * 19, 4, 18, 26));
    };
    placeDigits(m_scoreView, 98);
    placeDigits(m_coinView, 136);

    m_awardTreasureLayout->setGeometry(Scale::rect(10, 136, 180, 56));
    m_awardLabel->setGeometry(Scale::rect(12, 6, 120, 20));
    m_treasureLabel->setGeometry(Scale::rect(12, 30, 120, 20));
    m_nextNumberLabel->setGeometry(Scale::rect(134, 12, 38, 32));
    for (QLabel *label : {m_awardLabel, m_treasureLabel})
        label->setFont(Scale::font(13, true));
    m_nextNumberLabel->setFont(Scale::font(24, true));
    m_SchoolOrGameLayout->setGeometry(Scale::rect(10, 136, 180, 56));
    m_schoolOrGameImage->setGeometry(Scale::rect(8, 12, 32, 32));
    m_leftPointsOrMyRanking->setGeometry(Scale::rect(46, 16, 126, 24));
    m_leftPointsOrMyRanking->setFont(Scale::font(16, true));

    m_readyLabel->setGeometry(Scale::rect(37.5, 230, 300, 120));
    m_reviveTimeLabel->setGeometry(Scale::rect(137.5, 200, 100, 80));
    m_reviveTimeLabel->setFont(Scale::font(56, true));
    m_takePhotoLabel->setGeometry(Scale::rect(64, 540, 96, 20));
    m_takePhotoLabel->setAlignment(Qt::AlignCenter);
    m_takePhotoLabel->setFont(Scale::font(15, true));

    m_treasureView->setGeometry(Scale::rect(87.5, 233, 200, 200));
    m_treasureBg->setGeometry(Scale::rect(0, 0, 200, 200));
    m_treasureIV->setGeometry(Scale::rect(50, 50, 100, 100));
    m_addAmountView->setGeometry(Scale::rect(135, 300, 105, 30));
    // The plus sign, then four digits, each 19 points to the right of the one before.
    const QList<QWidget *> amountParts = m_addAmountView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (int place = 0; place < amountParts.size(); ++place)
        amountParts[place]->setGeometry(Scale::rect(place * 19, 2, 18, 26));

    m_locateButton->setGeometry(Scale::rect(327, 420, 40, 40));
    m_zoomInButton->setGeometry(Scale::rect(327, 468, 40, 40));
    m_zoomOutButton->setGeometry(Scale::rect(327, 510, 40, 40));
    // Room for the pulse: the picture is 52 points, the button 1.8 times more.
    m_takePhotoButton->setGeometry(Scale::rect(64, 562, 96, 96));
    m_takePhotoImage->setGeometry(m_takePhotoButton->rect());
    m_takePhotoImage->setPixmap(
        ImageLibrary::named("take_photo.png")
            .scaled(Scale::rect(0, 0, 52, 52).size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Left of the map's buttons, which stay in reach while it is shown.
    m_gameOptionLayout->setGeometry(Scale::rect(10, 490, 307, 100));
    // Four buttons 72 points apart starting at 17.5. The last one starts at 233.5 and ends at
    // 289.5, inside the 307-wide panel.
    const QList<platform::ImageButton *> options{m_gameNextPoint, m_gameRestart, m_gameReturn, m_gamOver};
    for (int place = 0; place < options.size(); ++place)
        options[place]->setGeometry(Scale::rect(17.5 + place * 72, 22, 56, 56));
    m_buttonOption->setGeometry(Scale::rect(317, 605, 48, 48));
    m_optionImage->setGeometry(m_buttonOption->rect());
    m_optionImage->setPixmap(
        ImageLibrary::named("game_option.png")
            .scaled(m_buttonOption->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Room for the pulse: the picture is 80 points, the button a third more.
    m_buttonPlay->setGeometry(Scale::rect(135.5, 555, 104, 104));
    m_playImage->setGeometry(m_buttonPlay->rect());
    // Clearing the remembered image makes renderStartButton rescale the picture for the new size,
    // even when the image name is unchanged.
    m_shownStartImage.clear();
    renderStartButton();
}

void ViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can come before viewDidLoad has built the views, so the map's pointer tells whether
    // they exist yet.
    if (m_mapView)
        placeViews();
}

void ViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    m_mapView->viewWillAppear();
    // Set on every appearance because viewWillDisappear clears it; the model is told whether the
    // map is on screen.
    m_mapView->setObserver(m_markers.get());
    m_model->setMapPresent(true);
    // Runs once. It places the scale bar by the map's height at that time.
    if (!m_appeared) {
        m_appeared = true;
        firstAppearance();
    }
}

void ViewController::viewWillDisappear(bool animated)
{
    platform::Screen::viewWillDisappear(animated);
    m_mapView->viewWillDisappear();
    m_mapView->setObserver(nullptr);
    m_model->setMapPresent(false);
}

void ViewController::firstAppearance()
{
    m_mapView->setTrackingMode(platform::MapTrackingMode::Follow);
    m_mapView->setScaleBarPosition(QPointF(10, m_mapView->height() - 50));
    if (m_model->data().hasItems()) {
        m_mapView->setCompassPosition(QPointF(8, 40));
        // Built only for runs with items, over the placeholder's current geometry. render updates
        // it only while the snapshot has a life bar.
        m_lifeProgress = new ZDProgressView(m_tempLifeProgress->geometry(), this);
        m_lifeProgress->setObjectName("lifeProgress");
        m_lifeProgress->setText(QStringLiteral("生命值"));
        m_lifeProgress->setTextColor(Qt::red);
        m_lifeProgress->setTextFont(Scale::font(13, true));
        m_lifeProgress->setProgress(1.0);
        m_lifeProgress->setNoColor(Qt::transparent);
        m_lifeProgress->setPrsColor(lifeGreen);
        m_lifeProgress->setBorderColor(lifeGreen);
        m_lifeProgress->show();
    } else {
        m_mapView->setCompassPosition(QPointF(8, 10));
    }
    render();
}

void ViewController::render()
{
    // One snapshot per render, so every label reads the same state.
    const RunSnapshot shot = m_model->snapshot();
    m_timeLabel->setText(shot.timeText);
    m_distanceLabel->setText(shot.distanceText);
    m_avgSpeedLabel->setText(shot.averageSpeedText);
    m_currentSpeedLabel->setText(shot.currentSpeedText);
    m_nextNumberLabel->setText(shot.nextNumberText);
    m_leftPointsOrMyRanking->setText(shot.leftPointsText);
    m_awardLabel->setText(shot.awardText);
    m_treasureLabel->setText(shot.treasureText);

    m_readyLabel->setVisible(shot.readyVisible);
    // The text and tint are set only when the text changes. The remembered text is cleared while
    // the label is hidden, so the same word shown again later is set again.
    if (shot.readyVisible && shot.readyText != m_shownReadyText) {
        m_readyLabel->setText(shot.readyText);
        setTextColour(m_readyLabel, tintColour(shot.readyColor));
    }
    m_shownReadyText = shot.readyVisible ? shot.readyText : QString();
    // The revive label's text and tint are set on every render while it is shown.
    m_reviveTimeLabel->setVisible(shot.reviveVisible);
    if (shot.reviveVisible) {
        m_reviveTimeLabel->setText(shot.reviveText);
        setTextColour(m_reviveTimeLabel, tintColour(shot.reviveColor));
    }

    if (m_lifeProgress && shot.hasLifeBar) {
        m_lifeProgress->setText(shot.lifeText);
        m_lifeProgress->setProgress(shot.lifeProgress);
        const QColor colour = shot.lifeGreen ? lifeGreen : lifeRed;
        m_lifeProgress->setPrsColor(colour);
        m_lifeProgress->setBorderColor(colour);
    }
    // The digit images are redrawn only when the number differs from the last one shown.
    if (shot.scores != m_shownScores) {
        m_shownScores = shot.scores;
        GameViewUtil::showScoresOrCoins(shot.scores, m_scoreViews);
    }
    if (shot.golds != m_shownGolds) {
        m_shownGolds = shot.golds;
        GameViewUtil::showScoresOrCoins(shot.golds, m_coinViews);
    }

    if (m_model->signalImage() != m_shownSignal) {
        m_shownSignal = m_model->signalImage();
        m_gpsSignal->setPixmap(ImageLibrary::named(m_shownSignal));
    }
    renderStartButton();
    // The spin changes only when the model's flag flips; removeAll first ends any turn still
    // running.
    if (m_model->optionSpinning() != m_optionSpinning) {
        m_optionSpinning = m_model->optionSpinning();
        Animations::removeAll(m_optionImage);
        if (m_optionSpinning)
            Animations::rotateForever(m_optionImage, optionTurnMs);
    }
    renderOptionPanel();
    renderPhotoButton();
    m_awardTreasureLayout->setVisible(m_model->awardPanelShown());

    // The markers are brought in line with the model on every render.
    m_markers->showItems(m_model->mapItems());
    m_markers->showTreasure(m_model->treasureMarker());
    m_markers->showTreasureLine(m_model->treasureLine());
    m_markers->showRoute(m_model->route());
}

void ViewController::renderStartButton()
{
    m_buttonPlay->setVisible(m_model->startButtonVisible());
    // Rescaled to 80 points only when the image name changes; the 104-point button leaves room for
    // the pulse.
    if (m_model->startButtonImage() != m_shownStartImage) {
        m_shownStartImage = m_model->startButtonImage();
        m_playImage->setPixmap(
            ImageLibrary::named(m_shownStartImage)
                .scaled(Scale::rect(0, 0, 80, 80).size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const bool pulsing = m_model->startButtonPulsing();
    // A pulse is restarted only when the flag flips, so renders made while it pulses don't reset
    // it.
    if (pulsing == m_startPulsing)
        return;
    m_startPulsing = pulsing;
    Animations::removeAll(m_playImage);
    if (pulsing)
        Animations::keyframes(m_playImage, "scale", {{0, 1.0}, {0.5, 1.3}, {1, 1.0}}, 2 * startPulseMs, -1);
}

void ViewController::renderPhotoButton()
{
    const bool shown = m_model->photoButtonVisible();
    // isVisibleTo(this) reads the button's own shown state, so nothing is restarted while the
    // button already matches the model, even when the screen itself is hidden.
    if (shown == m_takePhotoButton->isVisibleTo(this))
        return;
    m_takePhotoButton->setVisible(shown);
    m_takePhotoLabel->setVisible(shown);
    Animations::removeAll(m_takePhotoImage);
    if (shown) {
        // Raised above its siblings, then pulsed to 1.8 times its size over 2000 ms.
        m_takePhotoButton->raise();
        Animations::keyframes(m_takePhotoImage, "scale", {{0, 1.0}, {0.5, 1.8}, {1, 1.0}}, 2 * photoPulseMs,
                              -1);
    }
}

void ViewController::renderOptionPanel()
{
    // m_optionPanelShown remembers the last state acted on, so the slide runs once per change.
    if (m_model->optionPanelShown() == m_optionPanelShown)
        return;
    m_optionPanelShown = m_model->optionPanelShown();
    Animations::removeAll(m_gameOptionLayout);
    if (m_optionPanelShown) {
        m_gameOptionLayout->show();
        m_gameOptionLayout->raise();
        // Slides up from one panel height below its place into place over 300 ms.
        Animations::translate(m_gameOptionLayout, QPointF(0, m_optionPanelHeight), QPointF(0, 0),
                              optionSlideMs, true);
        return;
    }
    Animations::translate(m_gameOptionLayout, QPointF(0, 0), QPointF(0, m_optionPanelHeight), optionSlideMs,
                          true);
    // The check lets a show that comes before the delay ends keep the panel visible.
    platform::after(m_gameOptionLayout, optionHideSeconds, [this] {
        if (!m_optionPanelShown)
            m_gameOptionLayout->hide();
    });
}

void ViewController::growReadyLabel()
{
    // Grows only while the countdown is shown.
    if (!m_readyLabel->isVisible())
        return;
    // A growth that is still running is deleted first, so two animations don't both set the font.
    delete m_readyGrowth.data();
    auto *growth = new QVariantAnimation(m_readyLabel);
    growth->setStartValue(0.1);
    growth->setEndValue(1.0);
    growth->setDuration(readyGrowMs);
    connect(growth, &QVariantAnimation::valueChanged, m_readyLabel, [this](const QVariant &factor) {
        m_readyLabel->setFont(Scale::font(readyFontPoints * factor.toDouble(), true));
    });
    m_readyGrowth = growth;
    // The animation deletes itself when it stops.
    growth->start(QAbstractAnimation::DeleteWhenStopped);
}

// The chest appears, shakes open, shows its prize, and the prize is counted when the chest has gone.
void ViewController::runPickUp(int kind, quint64 ticket)
{
    m_treasureView->show();
    m_treasureView->raise();
    // Back to the closed chest, since the previous pick-up left its prize picture here.
    m_treasureIV->setPixmap(ImageLibrary::named("treasure_close.png"));
    Animations::removeAll(m_treasureBg);
    Animations::removeAll(m_treasureIV);
    Animations::rotateForever(m_treasureBg, treasureTurnMs);
    Animations::keyframes(m_treasureIV, "scale", {{0, 1.0}, {1, 1.3}}, chestStretchMs);
    // Guarded, so the last step reports only to a model that still exists.
    QPointer<ViewControllerModel> model = m_model;
    // The timeline: the closed chest stretches for 0.8 s and opens. 0.3 s later it shows the prize
    // growing from 0.2. 1.5 s after that, 2.6 s from the start, the overlay hides and the ticket
    // goes back to the model.
    platform::after(m_treasureIV, 0.8, [this, kind, ticket, model] {
        m_treasureIV->setPixmap(ImageLibrary::named("treasure_open.png"));
        platform::after(m_treasureIV, 0.3, [this, kind, ticket, model] {
            m_treasureIV->setPixmap(ImageLibrary::named(prizeImage(kind)));
            Animations::scale(m_treasureIV, 0.2, 1.0, prizeGrowMs);
            platform::after(m_treasureIV, 1.5, [this, ticket, model] {
                Animations::removeAll(m_treasureBg);
                Animations::removeAll(m_treasureIV);
                m_treasureView->hide();
                if (model)
                    model->prizeAnimationEnded(ticket);
            });
        });
    });
}

void ViewController::showAmount(int amount)
{
    // A new amount cancels the previous rise and starts again from the view's own place.
    Animations::removeAll(m_addAmountView);
    m_addAmountView->show();
    m_addAmountView->raise();
    GameViewUtil::showAddAmount(amount, m_amountViews);
    // Rises 150 scaled points over 1500 ms, and the view is hidden after 1.4 s.
    Animations::translate(m_addAmountView, QPointF(0, 0), QPointF(0, -Scale::pt(amountRisePoints)),
                          amountRiseMs, false);
    platform::after(m_addAmountView, 1.4, [this] {
        Animations::removeAll(m_addAmountView);
        m_addAmountView->hide();
    });
}

void ViewController::leaveRun()
{
    // Called before the screen is left, on both the finished path and the return-to-menu path.
    m_mapView->setShowsUserLocation(false);
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
}

void ViewController::playBegin()
{
    // The buttons' slots only forward to the model; the screen then follows what the model does
    // through its signals and render.
    m_model->playBegin();
}

void ViewController::gameOption()
{
    m_model->gameOption();
}

void ViewController::GameNextPoint()
{
    m_model->GameNextPoint();
}

void ViewController::GameRestart()
{
    m_model->GameRestart();
}

void ViewController::GameReturn()
{
    m_model->GameReturn();
}

void ViewController::GameFinish()
{
    m_model->GameFinish();
}

void ViewController::TakePhoto()
{
    m_model->TakePhoto();
}

void ViewController::lcoateMyLocation()
{
    // Centres, animated, on the snapshot's myLocation rather than on the map's own user location.
    m_mapView->setCenterCoordinate(m_model->snapshot().myLocation, true);
}

void ViewController::zoomInMap()
{
    m_mapView->zoomIn();
}

void ViewController::zoomOutMap()
{
    m_mapView->zoomOut();
}
