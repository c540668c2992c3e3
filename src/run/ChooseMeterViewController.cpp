/*
 * Builds the distance screen's widgets on the 375 × 667 design grid, scaled through Scale, and
 * mirrors the model into them. viewDidLoad must run before anything touches the widgets. It builds
 * and places them, writes each table row's metres, score and coins onto the button at the same
 * position, then shows the school panel and the choosable badges. Taps, the next button and the
 * left swipe go straight to the model, and the model's signals come back to redraw the selection
 * or to push, segue or pop.
 */
#include "run/ChooseMeterViewController.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LeftSwipeRecognizer.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"
#include "run/DistanceTable.h"
#include "run/MeterButton.h"

#include <QDebug>
#include <QLabel>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// Background of a distance badge the player may choose; every other distance badge keeps
// lockedBackground.
const QString enabledBackground = QStringLiteral("distance_bg_btn.png");
const QString lockedBackground = QStringLiteral("distance_gray_btn.png");

// Design sizes of the 375 × 667 layout.
constexpr double buttonWidth = 160;
constexpr double buttonHeight = 86;
constexpr double gridLeft = 20;
constexpr double gridTop = 84;
constexpr double columnGap = 15;
constexpr double rowGap = 12;
// Horizontal travel, in design points, that a left swipe needs before it counts; scaled and
// rounded when the recogniser is made in viewDidLoad.
constexpr double swipeDistance = 50;

} // namespace

ChooseMeterViewController::ChooseMeterViewController(ChooseMeterModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &ChooseMeterModel::choiceChanged, this, &ChooseMeterViewController::showChoice);
    // The school run pushes the run screen directly, with no segue.
    connect(m_model, &ChooseMeterModel::openRun, this, [this](const RunStart &start) { pushScreen(start); });
    // The next button and the swipe both lead through the segue to the friend's power screen.
    connect(m_model, &ChooseMeterModel::openFriendsPower, this,
            [this](const CombinePowerSetup &handedOn) { performSegueWith(friendsPowerSegue, handedOn); });
    connect(m_model, &ChooseMeterModel::goBack, this, &ChooseMeterViewController::popScreen);
}

void ChooseMeterViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // Position n pairs table row n with button n, and buildViews created the buttons in tag order
    // from firstTag; only buttons with a row at their position get row values.
    for (int position = 0; position < DistanceTable::rows().size(); ++position) {
        const DistanceTable::Row &row = DistanceTable::rows().at(position);
        m_buttons[position]->setMeter(row.meter);
        m_buttons[position]->setScore(row.score);
        m_buttons[position]->setCoin(row.coin);
    }
    // Both show steps read the model into widgets, so they must follow buildViews; showDistances
    // also selects the tag preselected at load.
    showSchoolRun();
    showDistances();
    auto *swipe = new platform::LeftSwipeRecognizer(this, qRound(Scale::pt(swipeDistance)));
    connect(swipe, &platform::LeftSwipeRecognizer::swiped, this, &ChooseMeterViewController::swipeGesture);
}

void ChooseMeterViewController::buildViews()
{
    auto *background = new platform::ImageView(platform::ImageLibrary::named("chooseMeter_bg.png"), this);
    background->setObjectName("backgroundImage");
    background->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_background = background;

    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    m_backBtn->setBackgroundImage("back_btn.png");
    connect(m_backBtn, &platform::ImageButton::clicked, this, &ChooseMeterViewController::backBtnClick);

    m_challengeDistantLabel = new QLabel(QStringLiteral("挑战距离"), this);
    m_challengeDistantLabel->setObjectName("ChallengeDistantLabel");
    m_challengeDistantLabel->setAlignment(Qt::AlignCenter);
    m_challengeDistantLabel->setFont(Scale::font(24, true));
    m_challengeDistantLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));

    m_schoolRunView = new QWidget(this);
    m_schoolRunView->setObjectName("schoolRunView");
    m_schoolRunView->setAttribute(Qt::WA_StyledBackground);
    m_schoolRunView->setStyleSheet(
        QStringLiteral("#schoolRunView { background-color: %1; border: 2px solid %2; border-radius: 12px; }")
            .arg(Theme::css(Colour::PanelGround), Theme::css(Colour::Badge)));
    m_sexLabel = new QLabel(QStringLiteral("性别:"), m_schoolRunView);
    m_sexLabel->setObjectName("sexLabel");
    m_speedAnddistanceLabel = new QLabel(QStringLiteral("速度要求:"), m_schoolRunView);
    m_speedAnddistanceLabel->setObjectName("speedAnddistanceLabel");
    m_speedAnddistanceLabel->setWordWrap(true);
    for (QLabel *label : {m_sexLabel, m_speedAnddistanceLabel}) {
        label->setFont(Scale::font(13));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::CaptionText)));
    }

    // One button per tag from firstTag through schoolTag inclusive, so the school-run button is
    // always last in m_buttons, which showSchoolRun and placeViews rely on.
    for (int tag = DistanceTable::firstTag; tag <= DistanceTable::schoolTag; ++tag) {
        auto *button = new MeterButton(this);
        button->setObjectName("buttons");
        platform::setTag(button, tag);
        button->setBackgroundImage(tag == DistanceTable::schoolTag ? QStringLiteral("school_run_btn.png")
                                                                   : lockedBackground);
        // The lambda keeps the button pointer so the click handler can read the button's tag.
        connect(button, &MeterButton::clicked, this, [this, button] { chooseMeterBtnClick(button); });
        m_buttons.append(button);
    }

    m_nextBtn = new platform::ImageButton(this);
    m_nextBtn->setObjectName("nextBtn");
    m_nextBtn->setAccessibleName(QStringLiteral("下一步"));
    m_nextBtn->setBackgroundImage("next_btn.png");
    // The next button skips the controller and calls the model's handOn itself.
    connect(m_nextBtn, &platform::ImageButton::clicked, m_model, &ChooseMeterModel::handOn);
}

void ChooseMeterViewController::placeViews()
{
    m_background->setGeometry(rect());
    m_backBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_challengeDistantLabel->setGeometry(Scale::rect(60, 22, 255, 40));
    for (int position = 0; position < DistanceTable::rows().size(); ++position) {
        // Two columns: position 3 gives column 1, row 1, at design x 20 + 175 = 195 and y 84 + 98
        // = 182.
        const int column = position % 2;
        const int row = position / 2;
        m_buttons[position]->setGeometry(Scale::rect(gridLeft + column * (buttonWidth + columnGap),
                                                     gridTop + row * (buttonHeight + rowGap), buttonWidth,
                                                     buttonHeight));
    }
    m_schoolRunView->setGeometry(Scale::rect(20, 482, 335, 92));
    // The school-run button is a child of the screen, not of the panel, so it is placed in screen
    // coordinates 8 points inside the panel's corner, while the two labels below use coordinates
    // within the panel.
    m_buttons.last()->setGeometry(Scale::rect(28, 490, 112, 76));
    m_sexLabel->setGeometry(Scale::rect(132, 12, 195, 22));
    m_speedAnddistanceLabel->setGeometry(Scale::rect(132, 36, 195, 46));
    m_nextBtn->setGeometry(Scale::rect(62.5, 596, 250, 50));
}

void ChooseMeterViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_background is null until viewDidLoad has built the views, so a resize before that has
    // nothing to place.
    if (m_background)
        placeViews();
}

void ChooseMeterViewController::showSchoolRun()
{
    // Mode 1 fills the rule texts. Any other non-zero mode leaves the panel and button visible
    // with their bare captions, and the model refuses the tap. Mode 0 or no user hides both.
    if (m_model->schoolRunOffered()) {
        m_sexLabel->setText(m_model->sexText());
        m_speedAnddistanceLabel->setText(m_model->speedAndDistanceText());
    } else if (!m_model->schoolRunShown()) {
        m_buttons.last()->hide();
        m_schoolRunView->hide();
    }
}

void ChooseMeterViewController::showDistances()
{
    // A player whose highest tag is firstTag keeps every badge in its locked look, though the
    // first distance can still be chosen.
    if (m_model->distancesEarned())
        for (MeterButton *button : m_buttons) {
            const int tag = platform::tag(button);
            // The school-run button keeps its own background.
            if (tag != DistanceTable::schoolTag && m_model->isChoosable(tag))
                button->setBackgroundImage(enabledBackground);
        }
    showChoice(m_model->currentIndex());
}

void ChooseMeterViewController::showChoice(int tag)
{
    // Exactly the button whose tag matches is selected; a tag that no button has clears them all.
    for (MeterButton *button : m_buttons)
        button->setSelected(platform::tag(button) == tag);
}

void ChooseMeterViewController::chooseMeterBtnClick(MeterButton *button)
{
    m_model->choose(platform::tag(button));
}

void ChooseMeterViewController::swipeGesture()
{
    m_model->handOn();
}

void ChooseMeterViewController::backBtnClick()
{
    m_model->back();
}

void ChooseMeterViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    // Logs the friend count after "----" each time the screen appears.
    qDebug().noquote() << QStringLiteral("----%1").arg(m_model->friendCount());
}
