#pragma once

#include "model/RunStart.h"
#include "platform/ui/Screen.h"

#include <QList>
#include <QPointer>
#include <memory>

class QLabel;
class QVariantAnimation;
class RunMapMarkers;
class ViewControllerModel;
class ZDProgressView;

namespace platform {
class ImageButton;
class ImageView;
class LocationManager;
class MapView;
class MusicPlayer;
} // namespace platform

// The run screen: a full-screen map that follows the runner, the start button, the countdown, the labels of
// time, distance and speeds, the life bar, score and coin digits, the item and treasure panel, and the option
// panel. The run itself is its model's (ViewControllerModel); this screen draws it, passes taps on, plays its
// sounds and music, animates pick-ups, and opens the result screen when a run that started
// ends, or goes back to the main menu (the root of the stack) when it never started.
class ViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    ViewController(const RunStart &start, ViewControllerModel *model, QWidget *parent = nullptr);
    ~ViewController() override;

    // What the run was started with.
    const RunStart &start() const { return m_start; }
    ViewControllerModel *model() const { return m_model; }
    platform::MapView *mapView() const { return m_mapView; }
    const RunMapMarkers *markers() const { return m_markers.get(); }

    // The screen's actions.
    void playBegin();
    void gameOption();
    void GameNextPoint();
    void GameRestart();
    void GameReturn();
    void GameFinish();
    void TakePhoto();
    void lcoateMyLocation();
    void zoomInMap();
    void zoomOutMap();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void playMusic();
    void buildViews();
    void buildBoard();
    void buildPanels();
    void buildButtons();
    QWidget *buildDigitPanel(const QString &objectName, const QString &icon,
                             QList<platform::ImageView *> &digits);
    void configureMap();
    void setUpMode();
    void connectModel();
    void placeViews();
    void firstAppearance();

    void render();
    void renderStartButton();
    void renderOptionPanel();
    void renderPhotoButton();
    void growReadyLabel();
    void runPickUp(int kind, quint64 ticket);
    void showAmount(int amount);
    void leaveRun();

    RunStart m_start;
    ViewControllerModel *m_model;
    std::unique_ptr<RunMapMarkers> m_markers;
    platform::MusicPlayer *m_music = nullptr;
    platform::LocationManager *m_locationManager = nullptr;
    bool m_appeared = false;
    double m_optionPanelHeight = 0;

    platform::MapView *m_mapView = nullptr;
    platform::ImageView *m_board = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_avgSpeedLabel = nullptr;
    QLabel *m_currentSpeedLabel = nullptr;
    QLabel *m_nextNumberLabel = nullptr;
    QLabel *m_readyLabel = nullptr;
    QLabel *m_awardLabel = nullptr;
    QLabel *m_treasureLabel = nullptr;
    QLabel *m_takePhotoLabel = nullptr;
    QLabel *m_reviveTimeLabel = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_leftPointsOrMyRanking = nullptr;
    platform::ImageView *m_speedDial = nullptr;
    platform::ImageView *m_speedIndex = nullptr;
    platform::ImageView *m_gpsSignal = nullptr;
    platform::ImageView *m_HPImage = nullptr;
    platform::ImageView *m_userHead = nullptr;
    QWidget *m_tempLifeProgress = nullptr;
    ZDProgressView *m_lifeProgress = nullptr;

    QWidget *m_awardTreasureLayout = nullptr;
    QWidget *m_SchoolOrGameLayout = nullptr;
    platform::ImageView *m_schoolOrGameImage = nullptr;
    QWidget *m_scoreView = nullptr;
    QWidget *m_coinView = nullptr;
    QList<platform::ImageView *> m_scoreViews;
    QList<platform::ImageView *> m_coinViews;
    QWidget *m_addAmountView = nullptr;
    QList<platform::ImageView *> m_amountViews;
    QWidget *m_treasureView = nullptr;
    platform::ImageView *m_treasureBg = nullptr;
    platform::ImageView *m_treasureIV = nullptr;

    platform::ImageButton *m_buttonPlay = nullptr;
    platform::ImageView *m_playImage = nullptr;
    platform::ImageButton *m_buttonOption = nullptr;
    platform::ImageView *m_optionImage = nullptr;
    platform::ImageButton *m_takePhotoButton = nullptr;
    platform::ImageView *m_takePhotoImage = nullptr;
    QWidget *m_gameOptionLayout = nullptr;
    platform::ImageButton *m_gameNextPoint = nullptr;
    platform::ImageButton *m_gameRestart = nullptr;
    platform::ImageButton *m_gameReturn = nullptr;
    platform::ImageButton *m_gamOver = nullptr;
    platform::ImageButton *m_locateButton = nullptr;
    platform::ImageButton *m_zoomInButton = nullptr;
    platform::ImageButton *m_zoomOutButton = nullptr;

    // What is drawn now, so a state change redraws only what changed.
    QString m_shownSignal;
    QString m_shownStartImage;
    bool m_startPulsing = false;
    bool m_optionSpinning = false;
    bool m_optionPanelShown = false;
    QString m_shownReadyText;
    qint64 m_shownScores = -1;
    qint64 m_shownGolds = -1;
    QPointer<QVariantAnimation> m_readyGrowth;
};
