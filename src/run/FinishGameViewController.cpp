/*
 * Shows a FinishGameModel's result. viewDidLoad builds every widget, places it on the 375 × 667
 * design layout and fills it from the model in render, then starts the report. Only the best score
 * and level change afterwards, through the model's changed signal and showBestAndLevel. Button
 * taps go to the model, and the model's navigation signals come back here as screen-stack moves.
 * placeViews runs again after render and on each resize, because the coin panel's position depends
 * on whether the diamond panel is hidden.
 */
#include "run/FinishGameViewController.h"

#include "model/RunSetup.h"
#include "model/RunStart.h"
#include "platform/app/BuildSettings.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "run/FinishGameModel.h"
#include "util/CreateQRCode.h"
#include "util/GameUtil.h"
#include "util/GameViewUtil.h"
#include "util/ProgressGradientView.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

const QString headPlaceholder = QStringLiteral("defailHead.png");
// One full turn of the winning flash takes 2000 ms.
constexpr int flashMsPerTurn = 2000;

// Design sizes of the 375 × 667 layout.
constexpr double figureWidth = 343.0 / 3;
// Two rows of 75 fill the 150-high figure card, and three columns of 343 / 3 ≈ 114.33 fill its 343
// width.
constexpr double figureHeight = 75;

// The share site's QR code inside its frame, for the shared picture.
QPixmap framedShareCode()
{
    QPixmap framed = ImageLibrary::named(QStringLiteral("qr_frame.png"));
    const QImage code = CreateQRCode().qrCodeImageWithString(platform::BuildSettings::shareSite());
    // If either image is missing, the frame comes back unchanged, which may itself be null.
    if (framed.isNull() || code.isNull())
        return framed;
    const QRectF inside(QPointF(), framed.deviceIndependentSize());
    QPainter painter(&framed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The code is drawn 10 units inside each edge of the frame: a 120 × 120 frame gets a 100 × 100
    // code at (10, 10). Smoothing is off so the code's squares keep hard edges.
    painter.drawImage(inside.adjusted(10, 10, -10, -10), code);
    return framed;
}

} // namespace

FinishGameViewController::FinishGameViewController(FinishGameModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    // Binding is done before the other connections, so the model's own signals reach the screen
    // from the start.
    bindModel(m_model);
    connect(m_model, &FinishGameModel::changed, this, &FinishGameViewController::showBestAndLevel);
    connect(m_model, &FinishGameModel::openMenu, this, &FinishGameViewController::popToRootScreen);
    // Going back to the distance choice pops down to the RunSetup screen instead of pushing a new
    // one.
    connect(m_model, &FinishGameModel::openDistanceChoice, this, [this] { popToScreen<RunSetup>(); });
    // The finished run and this screen make way for the new run: neither stays below it with its music or
    // its positioning.
    connect(m_model, &FinishGameModel::openSchoolRun, this,
            [this](const RunStart &start) { replaceTopScreens(2, start); });
}

// Views must exist before placeViews and render touch them. endRun comes last, so the report's
// loading state starts over a screen that already shows the result.
void FinishGameViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, "finishGame", platform::ScreenChrome::Ground::Night);
    buildViews();
    placeViews();
    render();
    m_model->endRun();
}

void FinishGameViewController::buildViews()
{
    buildHeader();
    buildAmounts();
    buildFigures();
    buildLevel();
    buildOptions();

    // The framed code is built now but kept hidden; WXShare shows it only while it takes the
    // screenshot.
    m_qrCodeView = new ImageView(framedShareCode(), this);
    m_qrCodeView->setObjectName("qrCodeView");
    m_qrCodeView->setContentMode(ImageView::ContentMode::AspectFit);
    m_qrCodeView->hide();
}

// Both head layouts are built, the single head in its frame and the two-head row; render hides the
// one it does not need.
void FinishGameViewController::buildHeader()
{
    m_winOrFailBg = new ImageView(ImageLibrary::named("win_headBG.png"), this);
    m_winOrFailBg->setObjectName("winOrFailBg");
    m_winOrFailBg->setContentMode(ImageView::ContentMode::AspectFill);

    m_winFlash = new ImageView(ImageLibrary::named("win_flash.png"), this);
    m_winFlash->setObjectName("winFlash");
    m_winFlash->setContentMode(ImageView::ContentMode::AspectFit);

    m_userHeadFrame = new ImageView(ImageLibrary::named("win_head_frame.png"), this);
    m_userHeadFrame->setObjectName("userHeadFrame");
    m_userHead = new ImageView(ImageLibrary::named(headPlaceholder), this);
    m_userHead->setObjectName("userHead");
    m_userHead->setContentMode(ImageView::ContentMode::AspectFill);

    m_UserHead2Layout = new QWidget(this);
    m_UserHead2Layout->setObjectName("UserHead2Layout");
    m_userHead1 = new ImageView(ImageLibrary::named(headPlaceholder), m_UserHead2Layout);
    m_userHead1->setObjectName("userHead1");
    m_userAnd = new ImageView(ImageLibrary::named("win_and.png"), m_UserHead2Layout);
    m_userAnd->setObjectName("userAnd");
    m_userHead2 = new ImageView(ImageLibrary::named(headPlaceholder), m_UserHead2Layout);
    m_userHead2->setObjectName("userHead2");
    for (ImageView *head : {m_userHead1, m_userHead2})
        head->setContentMode(ImageView::ContentMode::AspectFill);
    m_UserHead2Layout->hide();

    // The loss badge starts hidden and only render shows it, for a lost run.
    m_SBImage = new ImageView(ImageLibrary::named("win_sb.png"), this);
    m_SBImage->setObjectName("SBImage");
    m_SBImage->setContentMode(ImageView::ContentMode::AspectFit);
    m_SBImage->hide();

    // Starts empty; render gives it the score drawn as an image.
    m_ScoresIV = new ImageView(this);
    m_ScoresIV->setObjectName("ScoresIV");
    m_ScoresIV->setContentMode(ImageView::ContentMode::AspectFit);
}

// The transparent background lets the panel or card behind the label show through.
QLabel *FinishGameViewController::plainLabel(const char *objectName, QWidget *parent, Theme::Colour colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Theme::css(colour)));
    return label;
}

// The label comes back through the reference, and the panel is the return value. The icon is named
// "amountIcon" so placeViews can find it without keeping a pointer.
QWidget *FinishGameViewController::amountPanel(const char *objectName, const char *labelName,
                                               const QString &icon, QLabel *&label)
{
    auto *panel = new ImageView(ImageLibrary::named("result_amount_bg.png"), this);
    panel->setObjectName(QLatin1String(objectName));
    auto *image = new ImageView(ImageLibrary::named(icon), panel);
    image->setObjectName("amountIcon");
    image->setContentMode(ImageView::ContentMode::AspectFit);
    label = plainLabel(labelName, panel, Colour::AmountText);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return panel;
}

void FinishGameViewController::buildAmounts()
{
    m_winGoldsLayout = amountPanel("winGoldsLayout", "winGolds", QStringLiteral("golds.png"), m_winGolds);
    m_winDiamondsLayout =
        amountPanel("winDiamondsLayout", "winDiamonds", QStringLiteral("diamonds.png"), m_winDiamonds);
}

// Cells are children of m_figureCard, so buildFigures must create the card before the first call.
// The names "figureIcon" and "figureCaption" are how placeViews finds the parts again.
FinishGameViewController::Figure FinishGameViewController::figure(const char *objectName, const QString &icon,
                                                                  const QString &caption)
{
    auto *cell = new QWidget(m_figureCard);
    auto *image = new ImageView(ImageLibrary::named(icon), cell);
    image->setObjectName("figureIcon");
    image->setContentMode(ImageView::ContentMode::AspectFit);
    QLabel *value = plainLabel(objectName, cell, Colour::FigureText);
    value->setAlignment(Qt::AlignCenter);
    QLabel *captionLabel = plainLabel("figureCaption", cell, Colour::FigureCaptionText);
    captionLabel->setText(caption);
    captionLabel->setAlignment(Qt::AlignCenter);
    return {cell, value};
}

void FinishGameViewController::buildFigures()
{
    m_figureCard = new ImageView(ImageLibrary::named("result_card_bg.png"), this);
    m_figureCard->setObjectName("figureCard");
    // Row by row, three to a row; the captions are this screen's own.
    m_figures = {figure("gameDistance", "stat_distance.png", QStringLiteral("距离")),
                 figure("gameTimes", "stat_time.png", QStringLiteral("用时")),
                 figure("gameSpeedSecond", "stat_speed.png", QStringLiteral("速度")),
                 figure("gameTimesForOneKm", "stat_pace.png", QStringLiteral("配速")),
                 figure("gameCalorie", "stat_calorie.png", QStringLiteral("卡路里")),
                 figure("bestScores", "stat_best.png", QStringLiteral("最高分"))};
    // These indexes follow the order of the list above. Reordering it without them would put texts
    // under the wrong captions.
    m_gameDistance = m_figures[0].value;
    m_gameTimes = m_figures[1].value;
    m_gameSpeedSecond = m_figures[2].value;
    m_gameTimesForOneKm = m_figures[3].value;
    m_gameCalorie = m_figures[4].value;
    m_bestScores = m_figures[5].value;
}

void FinishGameViewController::buildLevel()
{
    m_userLevel = plainLabel("userLevel", this, Colour::LightText);
    m_userLevel->setAlignment(Qt::AlignCenter);
    // This style sheet replaces the one plainLabel set, adding the badge background and rounded
    // corners.
    m_userLevel->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px;")
                                   .arg(Theme::css(Colour::LightText), Theme::css(Colour::Badge)));
    m_userLevelProgress = new ProgressGradientView(Scale::rect(112, 489, 204, 16), this);
    m_userLevelProgress->setObjectName("userLevelProgress");
    // The bar starts empty. showBestAndLevel moves it once the report is accepted.
    m_userLevelProgress->setProgress(0, false);
}

platform::ImageButton *FinishGameViewController::optionButton(const char *objectName, const QString &image,
                                                              const QString &name)
{
    // Each button is a child of m_optionView, so buildOptions creates that view first, and hiding
    // it hides all three buttons.
    auto *button = new platform::ImageButton(m_optionView);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(name);
    button->setBackgroundImage(image);
    return button;
}

void FinishGameViewController::buildOptions()
{
    m_optionView = new QWidget(this);
    m_optionView->setObjectName("optionView");
    m_back = optionButton("backButton", QStringLiteral("result_back_btn.png"), QStringLiteral("返回"));
    m_playAgain =
        optionButton("playAgainButton", QStringLiteral("result_again_btn.png"), QStringLiteral("再来一次"));
    m_WXShare = optionButton("shareButton", QStringLiteral("result_share_btn.png"), QStringLiteral("分享"));
    connect(m_back, &platform::ImageButton::clicked, this, &FinishGameViewController::back);
    connect(m_playAgain, &platform::ImageButton::clicked, this, &FinishGameViewController::playAgain);
    connect(m_WXShare, &platform::ImageButton::clicked, this, &FinishGameViewController::WXShare);
}

// Every rectangle is in 375 × 667 design units, scaled by Scale::rect. Child rectangles are
// relative to their own parent.
void FinishGameViewController::placeViews()
{
    m_winOrFailBg->setGeometry(Scale::rect(0, 0, 375, 260));
    m_winFlash->setGeometry(Scale::rect(77.5, 10, 220, 220));
    m_userHeadFrame->setGeometry(Scale::rect(139.5, 72, 96, 96));
    m_userHead->setGeometry(Scale::rect(147.5, 80, 80, 80));
    m_UserHead2Layout->setGeometry(Scale::rect(87.5, 88, 200, 64));
    m_userHead1->setGeometry(Scale::rect(0, 0, 64, 64));
    m_userAnd->setGeometry(Scale::rect(84, 16, 32, 32));
    m_userHead2->setGeometry(Scale::rect(136, 0, 64, 64));
    m_SBImage->setGeometry(Scale::rect(243, 20, 120, 60));
    m_ScoresIV->setGeometry(Scale::rect(62.5, 196, 250, 40));

    // The coins alone sit in the middle; with the diamonds the two share the row.
    const bool both = !m_winDiamondsLayout->isHidden();
    // Alone, the coins are centred: (375 − 132) / 2 = 121.5. Together, the panels span 47–179 and
    // 196–328, a margin of 47 on each side. This reads the diamond panel's visibility, so it is
    // right only after render has set it.
    m_winGoldsLayout->setGeometry(Scale::rect(both ? 47 : 121.5, 272, 132, 36));
    m_winDiamondsLayout->setGeometry(Scale::rect(196, 272, 132, 36));
    for (QLabel *amount : {m_winGolds, m_winDiamonds}) {
        // Each amount's icon is found by name in that amount's own panel.
        amount->parentWidget()->findChild<QWidget *>("amountIcon")->setGeometry(Scale::rect(8, 6, 24, 24));
        amount->setGeometry(Scale::rect(40, 0, 86, 36));
        amount->setFont(Scale::font(18, true));
    }

    m_figureCard->setGeometry(Scale::rect(16, 324, 343, 150));
    for (int position = 0; position < m_figures.size(); ++position) {
        QWidget *cell = m_figures[position].cell;
        // Position goes row by row, three to a row. For example, position 4 is column 1 and row 1,
        // so the cell sits at (114.33, 75).
        cell->setGeometry(
            Scale::rect(position % 3 * figureWidth, position / 3 * figureHeight, figureWidth, figureHeight));
        // The 20-wide icon is centred in its cell: 114.33 / 2 − 10 ≈ 47.17.
        cell->findChild<QWidget *>("figureIcon")->setGeometry(Scale::rect(figureWidth / 2 - 10, 6, 20, 20));
        m_figures[position].value->setGeometry(Scale::rect(0, 27, figureWidth, 24));
        m_figures[position].value->setFont(Scale::font(17, true));
        auto *caption = cell->findChild<QLabel *>("figureCaption");
        caption->setGeometry(Scale::rect(0, 51, figureWidth, 18));
        caption->setFont(Scale::font(12));
    }

    m_userLevel->setGeometry(Scale::rect(40, 486, 64, 22));
    m_userLevel->setFont(Scale::font(13, true));
    // The bar gets the same rectangle it was created with, so it scales again on resize.
    m_userLevelProgress->setGeometry(Scale::rect(112, 489, 204, 16));

    m_optionView->setGeometry(Scale::rect(0, 580, 375, 72));
    m_back->setGeometry(Scale::rect(22.5, 16, 96, 40));
    m_playAgain->setGeometry(Scale::rect(139.5, 16, 96, 40));
    m_WXShare->setGeometry(Scale::rect(256.5, 16, 96, 40));
    // The code's area overlaps the option row (528–648 against 580–652). That works only because
    // the buttons are hidden whenever the code is shown.
    m_qrCodeView->setGeometry(Scale::rect(243, 528, 120, 120));
}

void FinishGameViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Before buildViews has run these pointers are null, so early resizes only reach the base
    // class.
    if (m_winOrFailBg)
        placeViews();
}

void FinishGameViewController::render()
{
    if (m_model->winGame()) {
        // A win keeps the winning images and sets the flash spinning; a loss shows the badge and
        // swaps both header images instead.
        platform::Animations::rotateForever(m_winFlash, flashMsPerTurn);
    } else {
        m_SBImage->show();
        m_winFlash->setPixmap(ImageLibrary::named("win_failureHeadBG@3x.png"));
        m_winOrFailBg->setPixmap(ImageLibrary::named("win_headFailure@3x.png"));
    }

    const QPixmap placeholder = ImageLibrary::named(headPlaceholder);
    // With two heads, the single head and its frame are hidden and the two-head row is shown, each
    // head loaded from the model's URL with the placeholder passed along.
    if (m_model->twoHeads()) {
        m_userHeadFrame->hide();
        m_userHead->hide();
        platform::ImageLoader::setImage(m_userHead1, m_model->headUrl1(), placeholder);
        platform::ImageLoader::setImage(m_userHead2, m_model->headUrl2(), placeholder);
        m_UserHead2Layout->show();
    } else {
        platform::ImageLoader::setImage(m_userHead, m_model->headUrl1(), placeholder);
    }

    m_winGolds->setText(m_model->goldsText());
    // Diamond visibility is set here, before the placeViews call below, which reads it.
    m_winDiamondsLayout->setHidden(!m_model->showsDiamonds());
    m_winDiamonds->setText(m_model->diamondsText());
    m_ScoresIV->setPixmap(QPixmap::fromImage(GameUtil::ConvertScoresToImage(m_model->scores())));
    m_gameDistance->setText(m_model->distanceText());
    m_gameSpeedSecond->setText(m_model->speedText());
    m_gameTimes->setText(m_model->timeText());
    m_gameTimesForOneKm->setText(m_model->paceText());
    m_gameCalorie->setText(m_model->calorieText());
    // Lays the views out again now that the diamond panel's visibility is known.
    placeViews();
}

// Runs on each changed signal from the model. Until the first one, the best-score figure and the
// level badge are blank and the bar stays empty.
void FinishGameViewController::showBestAndLevel()
{
    m_bestScores->setText(m_model->bestScoresText());
    m_userLevel->setText(m_model->levelText());
    m_userLevelProgress->setProgress(m_model->levelProgress());
}

void FinishGameViewController::back()
{
    m_model->back();
}

void FinishGameViewController::playAgain()
{
    m_model->playAgain();
}

void FinishGameViewController::WXShare()
{
    // The shot must show the QR code and none of the buttons. Both views are restored right after
    // the synchronous grab, before the model shares the picture.
    m_qrCodeView->show();
    m_optionView->hide();
    const QImage shot = GameViewUtil::ScreenShot(this);
    m_qrCodeView->hide();
    m_optionView->show();
    m_model->WXShare(shot);
}
