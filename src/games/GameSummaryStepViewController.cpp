/*
 * Shows a detail or route step of the creation wizard over a GameSummaryStepModel. The constructor
 * wires the model's signals to the summary, the step bar, the wizard's screen stack and the return
 * to the games list. viewDidLoad builds, places and fills the widgets, in that order. Button and
 * bar taps go straight to the model, which decides what they do, and a tap on the QR row opens the
 * code's overlay.
 */
#include "games/GameSummaryStepViewController.h"

#include "games/GameStepsView.h"
#include "games/GameSummaryView.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/QrCodeOverlay.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"

#include <QLabel>

using platform::ImageButton;
using platform::QrCodeOverlay;
using platform::Scale;

GameSummaryStepViewController::GameSummaryStepViewController(GameSummaryStepModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &GameSummaryStepModel::summaryChanged, this,
            &GameSummaryStepViewController::showSummary);
    connect(m_model, &GameSummaryStepModel::selectStep, this, [this](GameWizard::Step step) {
        // The model may ask for a step before viewDidLoad has made the bar; in that case nothing
        // is marked.
        if (m_stepsView)
            m_stepsView->select(step);
    });
    connect(m_model, &GameSummaryStepModel::openStep, this,
            [this](GameWizard::Step step) { GameStepsView::openStep(this, step, m_model->wizard()); });
    connect(m_model, &GameSummaryStepModel::backToGames, this, [this] { popToScreen<TreasureHuntGames>(); });
}

void GameSummaryStepViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, storyboardIdentifier(), platform::ScreenChrome::Ground::Night);
    buildViews();
    placeViews();
    showSummary();
}

ImageButton *GameSummaryStepViewController::addButton(const char *outlet, const QString &image,
                                                      const QString &name)
{
    auto *button = new ImageButton(this);
    button->setObjectName(QLatin1String(outlet));
    button->setBackgroundImage(image);
    button->setAccessibleName(name);
    return button;
}

void GameSummaryStepViewController::buildViews()
{
    m_backButton = addButton("backButton", QStringLiteral("back_btn.png"), QStringLiteral("返回"));
    // Back and previous are shown for opposite kinds of game, so exactly one of them is visible.
    m_backButton->setVisible(m_model->showsBack());
    connect(m_backButton, &ImageButton::clicked, m_model, &GameSummaryStepModel::back);

    m_titleLabel = platform::ScreenChrome::addTitle(this, m_model->title());

    m_summaryView = new GameSummaryView(this);
    m_summaryView->setObjectName("summaryView");
    connect(m_summaryView, &GameSummaryView::qrCodeTapped, this, [this] {
        // The code is read from the model at tap time, so it follows the game's current id.
        QrCodeOverlay::show(this, m_model, m_model->qrCode(), QrCodeOverlay::longPressCaption());
    });

    m_previousButton =
        addButton("previousButton", QStringLiteral("previous_btn.png"), QStringLiteral("上一步"));
    m_previousButton->setVisible(m_model->showsPrevious());
    connect(m_previousButton, &ImageButton::clicked, m_model, &GameSummaryStepModel::previous);
    m_nextButton = addButton("nextButton", QStringLiteral("next_btn.png"), QStringLiteral("下一步"));
    connect(m_nextButton, &ImageButton::clicked, m_model, &GameSummaryStepModel::next);

    m_stepsView = new GameStepsView(this);
    m_stepsView->setObjectName("stepsView");
    m_stepsView->select(m_model->step());
    // The bar's form button shows the edit pictures when the wizard's game already exists.
    m_stepsView->showGameCreated(m_model->wizard()->isCreated());
    connect(m_stepsView, &GameStepsView::stepTapped, m_model, &GameSummaryStepModel::tapStep);
}

void GameSummaryStepViewController::placeViews()
{
    const int bottom = height();
    const auto pt = [](double designPoints) { return qRound(Scale::pt(designPoints)); };
    m_backButton->setGeometry(Scale::rect(10, 16, 44, 44));
    m_titleLabel->setGeometry(Scale::rect(70, 16, 235, 44));

    m_stepsView->setGeometry(pt(10), bottom - pt(48), width() - pt(20), pt(38));
    // The previous and next buttons sit 42 points above the bar, which is 48 points from the
    // bottom: on a 667-point-high screen at scale 1, the bar starts at 619 and the buttons at 577.
    const int buttonsTop = m_stepsView->y() - pt(42);
    m_previousButton->setGeometry(pt(22), buttonsTop, pt(160), pt(32));
    // The next button is placed from the right edge: on a 375-wide screen it spans 193 to 353,
    // mirroring the previous button's 22 to 182.
    m_nextButton->setGeometry(width() - pt(22 + 160), buttonsTop, pt(160), pt(32));

    // The summary's rows fit between the title and the buttons on a 375 × 667 design; a shorter screen
    // scrolls them.
    const int summaryTop = pt(62);
    m_summaryView->setGeometry(0, summaryTop, width(), buttonsTop - pt(6) - summaryTop);
}

void GameSummaryStepViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Placing needs the widgets from buildViews; m_titleLabel being set shows they exist.
    if (m_titleLabel)
        placeViews();
}

void GameSummaryStepViewController::showSummary()
{
    // The summary may change before viewDidLoad; in that case the showSummary call in viewDidLoad
    // fills it.
    if (m_summaryView)
        m_summaryView->setSummary(m_model->summary(), m_model->qrCode());
}
