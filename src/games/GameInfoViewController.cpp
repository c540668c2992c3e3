/*
 * Builds the game information screen's widgets over a GameInfoModel and forwards button taps to
 * it. The constructor wires the model's signals: gameInfoChanged refills the detail rows,
 * joinedChanged restyles the join button, and the three destinations push or pop screens.
 * viewDidLoad builds, places and then fills the views, and resizeEvent places them again once they
 * exist. Positions mix Scale's design points with fixed pixels. The detail rows stack downward
 * from the password box, or from the caption when the box is hidden.
 */
#include "games/GameInfoViewController.h"

#include "model/TogetherRunHub.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QLineEdit>

using platform::ImageButton;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

// The detail rows' value labels, in the model's order.
const char *const valueOutlets[] = {"gameNameLabel", "gameDateLabel", "createrLabel", "pCountLabel",
                                    "introLabel"};

// The size is set in pixels as given, without passing through Scale.
QFont pixelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

GameInfoViewController::GameInfoViewController(GameInfoModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &GameInfoModel::gameInfoChanged, this, &GameInfoViewController::showDetails);
    connect(m_model, &GameInfoModel::joinedChanged, this, &GameInfoViewController::showJoinButton);
    connect(m_model, &GameInfoModel::openRun, this, [this](const RunStart &start) { pushScreen(start); });
    connect(m_model, &GameInfoModel::openRanking, this,
            [this](const GameRankingSetup &setup) { pushScreen(setup); });
    connect(m_model, &GameInfoModel::goBackToHub, this, [this] { popToScreen<TogetherRunHub>(); });
}

void GameInfoViewController::viewDidLoad()
{
    // The ground is painted before any child is built, so it lies beneath all of them.
    platform::ScreenChrome::paintGround(this, "gameInfo", platform::ScreenChrome::Ground::Night);
    buildViews();
    placeViews();
    showDetails();
    showJoinButton();
}

ImageButton *GameInfoViewController::addButton(const char *outlet, const QString &image, const QString &title)
{
    auto *button = new ImageButton(this);
    button->setObjectName(QLatin1String(outlet));
    button->setBackgroundImage(image);
    button->setText(title);
    button->setFont(pixelFont(21));
    return button;
}

QLabel *GameInfoViewController::addWhiteLabel(const char *outlet, int pixelSize, Qt::Alignment alignment)
{
    // A value longer than its row keeps its start and ends in "…".
    auto *label = new platform::ElidedLabel(this);
    label->setObjectName(QLatin1String(outlet));
    label->setFont(pixelFont(pixelSize));
    label->setAlignment(alignment);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg(platform::Theme::css(platform::Theme::Colour::LightText)));
    return label;
}

void GameInfoViewController::buildViews()
{
    m_exitBtn = addButton("exitBtn", QStringLiteral("title_btn.png"), QStringLiteral("退出"));
    connect(m_exitBtn, &ImageButton::clicked, this, &GameInfoViewController::exitBtnClick);

    m_titleLabel = addWhiteLabel("titleLabel", 24, Qt::AlignCenter);
    m_titleLabel->setText(QStringLiteral("比赛信息"));

    m_codeImageView = new ImageView(ImageLibrary::named("two-dimensioncode.png"), this);
    m_codeImageView->setObjectName("codeImageView");
    m_codeImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_codeLabel = addWhiteLabel("codeLabel", 15, Qt::AlignCenter);
    m_codeLabel->setText(QStringLiteral("[扫一扫,一起跑]"));

    m_passwordBox = new ImageView(ImageLibrary::named("textBgImage.png"), this);
    m_passwordBox->setObjectName("passwordBox");
    // The field is a child of the box, so it hides with the box and is positioned inside it.
    m_passwordField = new QLineEdit(m_passwordBox);
    m_passwordField->setObjectName("passwordField");
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setPlaceholderText(QStringLiteral("请输入比赛密码"));
    m_passwordField->setFrame(false);
    m_passwordField->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                       .arg(platform::Theme::css(platform::Theme::Colour::DialogText)));
    // The return key only puts the keyboard away.
    connect(m_passwordField, &QLineEdit::returnPressed, m_passwordField, &QWidget::clearFocus);
    // Visibility is set once here, which holds because the model fixes `showsPasswordBox` at
    // construction.
    m_passwordBox->setVisible(m_model->showsPasswordBox());

    // Five rows are built, one per value outlet. Each title label has an empty object name, and
    // showDetails fills the rows by index in the model's order.
    for (const char *outlet : valueOutlets) {
        auto *icon = new ImageView(ImageLibrary::named("设置界面_06.png"), this);
        auto *line = new ImageView(ImageLibrary::named("设置界面_11.png"), this);
        m_rows.append({addWhiteLabel("", 17, Qt::AlignLeft | Qt::AlignVCenter),
                       addWhiteLabel(outlet, 17, Qt::AlignRight | Qt::AlignVCenter), icon, line});
    }

    m_gameDetailBtn = addButton("gameDetailBtn", QStringLiteral("title_btn.png"), QStringLiteral("比赛详情"));
    connect(m_gameDetailBtn, &ImageButton::clicked, this, &GameInfoViewController::gameDetailBtnClick);
    // The join button's first image and title come from the model. showJoinButton sets them again
    // after a join.
    m_joinGameBtn = addButton("joinGameBtn", m_model->joinButtonImage(), m_model->joinButtonTitle());
    connect(m_joinGameBtn, &ImageButton::clicked, this, &GameInfoViewController::joinGameBtnClick);

    m_progressView = new platform::ScreenSpinner(this);
}

void GameInfoViewController::placeViews()
{
    m_exitBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleLabel->setGeometry(Scale::rect(100, 20, 175, 40));

    const int width = this->width();
    const auto pt = [](double designPoints) { return qRound(Scale::pt(designPoints)); };
    // The code image starts 32 pixels below the title label's top, plus 5 points.
    const int codeTop = m_titleLabel->y() + 32 + pt(5);
    m_codeImageView->setGeometry(pt(125), codeTop, pt(120), pt(110));
    const QRect code = m_codeImageView->geometry();
    m_codeLabel->setGeometry(0, 0, pt(110), pt(21));
    // `bottom()` is the last pixel row of the rect, so `+ 1` reaches the first row below it and a
    // further 1 leaves a one-pixel gap. The caption is centred horizontally under the code image.
    m_codeLabel->move(code.center().x() - m_codeLabel->width() / 2, code.bottom() + 1 + 1);

    // The box is inset 40 points on each side and is 32 pixels tall. The field sits 8 pixels in
    // from each side and 1 pixel down.
    m_passwordBox->setGeometry(pt(40), m_codeLabel->geometry().bottom() + 1 + pt(5), width - pt(80), 32);
    m_passwordField->setGeometry(8, 1, m_passwordBox->width() - 16, 30);

    // The details start under the password box, or under the caption for a game without one.
    int top = !m_passwordBox->isHidden() ? m_passwordBox->geometry().bottom() + 1 + pt(8)
                                         : m_codeLabel->geometry().bottom() + 1 + pt(15);
    // With one design point per pixel and a 375-wide screen, each row works out as follows. The
    // title spans 40 to 109 and the value starts at 118, 202 wide, ending at 319. The arrow covers
    // 325 to 339 and the line covers 35 to 339. The next row starts 47 pixels lower.
    for (const DetailRow &row : std::as_const(m_rows)) {
        const int height = pt(30);
        row.title->setGeometry(pt(40), top, pt(70), height);
        // Apart from the title, so that a value that fills its row does not read on from it.
        const int valueLeft = row.title->geometry().right() + 1 + pt(8);
        // The value's width leaves room on the right for the 15-pixel arrow, which is placed just
        // after it.
        row.value->setGeometry(valueLeft, top, width - pt(40) - 15 - valueLeft, height);
        row.icon->setGeometry(row.value->geometry().right() + 1 + 5, top + pt(6), 15, 16);
        const int lineTop = top + height + pt(8);
        row.line->setGeometry(pt(35), lineTop, width - pt(70), 1);
        top = lineTop + 1 + pt(8);
    }

    // The buttons sit at fixed design positions and do not follow the detail rows.
    m_joinGameBtn->setGeometry(Scale::rect(62.5, 520, 250, 56));
    m_gameDetailBtn->setGeometry(Scale::rect(107.5, 590, 160, 44));

    m_progressView->centre();
}

void GameInfoViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // `m_titleLabel` is null until buildViews runs, so a resize before viewDidLoad places nothing.
    if (m_titleLabel)
        placeViews();
}

void GameInfoViewController::showDetails()
{
    const QList<GameInfoModel::Row> rows = m_model->rows();
    // Only as many rows as both lists hold are filled; extra rows on either side are left as they
    // are.
    for (int index = 0; index < m_rows.size() && index < rows.size(); ++index) {
        m_rows.at(index).title->setText(rows.at(index).title);
        m_rows.at(index).value->setText(rows.at(index).value);
    }
}

void GameInfoViewController::showJoinButton()
{
    m_joinGameBtn->setBackgroundImage(m_model->joinButtonImage());
    m_joinGameBtn->setText(m_model->joinButtonTitle());
}

void GameInfoViewController::showLoading(bool loading)
{
    // The spinner does not exist until buildViews, so loading reported before that is ignored.
    if (!m_progressView)
        return;
    m_progressView->setSpinning(loading);
}

void GameInfoViewController::joinGameBtnClick()
{
    // The field's text is always passed, and the model ignores it when the box is hidden.
    m_model->joinGame(m_passwordField->text());
}

void GameInfoViewController::gameDetailBtnClick()
{
    // The ranking opens when the game's reply comes; a tap while this screen cannot push would open it later.
    if (canPushNow())
        m_model->showRanking();
}

void GameInfoViewController::exitBtnClick()
{
    m_model->exit();
}
