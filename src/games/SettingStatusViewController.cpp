/*
 * Builds the status step's widgets in viewDidLoad and lays them out on a 375-wide design through
 * Scale. It fills them from SettingStatusModel in showGame, which runs once at load and again on
 * every gameChanged. Buttons only forward to the model. Pushes, pops and step changes return as
 * model signals, which connectModel turns into navigation. The QR image is cached together with
 * its link, so a re-render rebuilds it only when the link changes.
 */
#include "games/SettingStatusViewController.h"

#include "games/GameStepsView.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/QrCodeOverlay.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"
#include "util/CreateQRCode.h"

#include <QLabel>
#include <numbers>

using platform::ImageButton;
using platform::ImageLibrary;
using platform::ImageView;
using platform::QrCodeOverlay;
using platform::Scale;
using platform::Theme;

namespace {

// Five rows, each 51 points tall with its 1-point rule at the bottom, starting at 206. Row 4 spans
// 410 to 461, just above the buttons at 482.
constexpr int rowCount = 5;
constexpr double rowHeight = 51;
constexpr double rowsTop = 206;

// The QR frame's picture holds the code 10 points in from each side of its 120.
constexpr double qrSide = 120;
constexpr double qrInset = 10;

} // namespace

SettingStatusViewController::SettingStatusViewController(SettingStatusModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void SettingStatusViewController::connectModel()
{
    connect(m_model, &SettingStatusModel::gameChanged, this, &SettingStatusViewController::showGame);
    connect(m_model, &SettingStatusModel::openStep, this,
            [this](GameWizard::Step step) { GameStepsView::openStep(this, step, m_model->wizard()); });
    connect(m_model, &SettingStatusModel::openRanking, this,
            [this](const GameRankingSetup &setup) { pushScreen(setup); });
    // Back pops all the way to the treasure-hunt games list, not just one screen.
    connect(m_model, &SettingStatusModel::goBackToGames, this, [this] { popToScreen<TreasureHuntGames>(); });
}

void SettingStatusViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, "settingStatusVC", platform::ScreenChrome::Ground::Night);
    buildViews();
    placeViews();
    // The first render happens here. Later renders come only from gameChanged.
    showGame();
}

ImageButton *SettingStatusViewController::addButton(const char *outlet, const QString &image,
                                                    const QString &title, int fontSize)
{
    auto *button = new ImageButton(this);
    button->setObjectName(QLatin1String(outlet));
    button->setBackgroundImage(image);
    button->setText(title);
    button->setFont(Scale::font(fontSize, true));
    return button;
}

void SettingStatusViewController::buildViews()
{
    m_backButton = platform::ScreenChrome::addBackButton(this, 20, QStringLiteral("backButton"));
    connect(m_backButton, &ImageButton::clicked, this, &SettingStatusViewController::backButtonClick);
    m_titleLabel = platform::ScreenChrome::addTitle(this, QStringLiteral("设置状态"));

    m_qrCodeButton = addButton("qrCodeButton", QStringLiteral("qr_frame.png"), QString(), 14);
    m_qrCodeView = new ImageView(m_qrCodeButton);
    m_qrCodeView->setObjectName("qrCodeImageView");
    // The image view lies inside the button, so clicks must pass through it to reach the button.
    m_qrCodeView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_qrCodeView->setContentMode(ImageView::ContentMode::AspectFit);
    // setRotation is given radians here: pi / 2 is a quarter turn.
    m_qrCodeView->setRotation(std::numbers::pi / 2);
    connect(m_qrCodeButton, &ImageButton::clicked, this,
            &SettingStatusViewController::showQRCodeImageViewBtnClick);

    const QString rowStyle =
        QStringLiteral("color: %1; background: transparent;").arg(Theme::css(Theme::Colour::LightText));
    for (int row = 0; row < rowCount; ++row) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("settingStatusCell%1").arg(row));
        label->setFont(Scale::font(17));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setStyleSheet(rowStyle);
        m_rows.append(label);
        // m_rows and m_rowLines are filled in step, one label and one rule per row, so placeViews
        // can index both by the same row.
        m_rowLines.append(new ImageView(ImageLibrary::named("设置界面_11.png"), this));
    }

    m_nextStepButton = addButton("nextStepButton", QStringLiteral("setting_status_btn.png"), QString(), 20);
    connect(m_nextStepButton, &ImageButton::clicked, this, &SettingStatusViewController::nextStepButtonClick);
    // This is the ranking button: its title is "比赛排名" and its click leads to showRanking.
    m_previousButton =
        addButton("previousButton", QStringLiteral("game_ranking_btn.png"), QStringLiteral("比赛排名"), 20);
    connect(m_previousButton, &ImageButton::clicked, this, &SettingStatusViewController::previousButtonClick);

    m_stepsView = new GameStepsView(this);
    m_stepsView->setObjectName("stepsView");
    m_stepsView->select(GameWizard::Step::Status);
    // The created flag is read once, at build time. showGame does not refresh it later.
    m_stepsView->showGameCreated(m_model->wizard()->isCreated());
    // Taps go straight to the model, which decides which step, if any, opens.
    connect(m_stepsView, &GameStepsView::stepTapped, m_model, &SettingStatusModel::tapStep);

    m_progressView = new platform::ScreenSpinner(this);
}

void SettingStatusViewController::placeViews()
{
    m_backButton->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleLabel->setGeometry(Scale::rect(100, 20, 175, 40));

    m_qrCodeButton->setGeometry(Scale::rect((375 - qrSide) / 2, 74, qrSide, qrSide));
    // The inset scales with the button. At the design side of 120 it is 10, and if Scale makes the
    // button 240 wide it becomes 20, keeping the code inside the frame picture.
    const int inset = qRound(m_qrCodeButton->width() * qrInset / qrSide);
    m_qrCodeView->setGeometry(m_qrCodeButton->rect().adjusted(inset, inset, -inset, -inset));

    for (int row = 0; row < rowCount; ++row) {
        // For example, row 2 starts at 206 + 2 × 51 = 308. Its label is 50 tall, and its rule
        // takes the last point at 358.
        const double top = rowsTop + row * rowHeight;
        m_rows.at(row)->setGeometry(Scale::rect(40, top, 295, rowHeight - 1));
        m_rowLines.at(row)->setGeometry(Scale::rect(35, top + rowHeight - 1, 305, 1));
    }

    m_nextStepButton->setGeometry(Scale::rect(25, 482, 155, 48));
    m_previousButton->setGeometry(Scale::rect(195, 482, 155, 48));
    m_stepsView->setGeometry(Scale::rect(10, 612, 355, 40));

    m_progressView->centre();
}

void SettingStatusViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Resizes can come before viewDidLoad has built anything. A set title label shows that the
    // views exist.
    if (m_titleLabel)
        placeViews();
}

void SettingStatusViewController::showGame()
{
    const QStringList rows = m_model->rows();
    // Bounded by both lengths, so a list of another size from the model never indexes past either
    // one.
    for (int row = 0; row < m_rows.size() && row < rows.size(); ++row)
        m_rows.at(row)->setText(rows.at(row));
    showQrCode();
    showStatusButton();
}

void SettingStatusViewController::showQrCode()
{
    const QString link = m_model->qrLink();
    // Skips the rebuild when the link is unchanged and an image exists. An empty link falls
    // through on every call and leaves the image null.
    if (link == m_qrLink && !m_qrcodeImage.isNull())
        return;
    m_qrLink = link;
    m_qrcodeImage = link.isEmpty() ? QImage() : CreateQRCode().qrCodeImageWithString(link);
    m_qrCodeView->setPixmap(QPixmap::fromImage(m_qrcodeImage));
    // Without a game id there is no code to show, here or large.
    m_qrCodeButton->setVisible(!m_qrcodeImage.isNull());
}

void SettingStatusViewController::showStatusButton()
{
    m_nextStepButton->setText(m_model->statusButtonTitle());
}

void SettingStatusViewController::showLoading(bool loading)
{
    // The spinner only exists once buildViews has run. Loading changes before that are dropped.
    if (m_progressView)
        m_progressView->setSpinning(loading);
}

void SettingStatusViewController::nextStepButtonClick()
{
    m_model->changeStatus();
}

void SettingStatusViewController::previousButtonClick()
{
    // The ranking opens when the game's reply comes; a tap while this screen cannot push would open it later.
    if (canPushNow())
        m_model->showRanking();
}

void SettingStatusViewController::backButtonClick()
{
    m_model->back();
}

void SettingStatusViewController::showQRCodeImageViewBtnClick()
{
    // The overlay gets the cached image, so the large code matches the small one. Nothing opens
    // while there is no image.
    if (!m_qrcodeImage.isNull())
        QrCodeOverlay::show(this, m_model, m_qrcodeImage, QrCodeOverlay::longPressCaption(),
                            QStringLiteral("扫一扫，加入比赛一起跑"));
}
