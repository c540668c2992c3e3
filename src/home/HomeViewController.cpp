/*
 * Builds the main menu's widgets, places them on a 375-point design grid scaled to the screen, and
 * keeps them in step with a HomeModel. The model's signals redraw the ranking, the player, the
 * wallet or the waiting-runs label, or push a screen with the values the model gives. Taps go back
 * to the model as actions, and buttons that share a handler are told apart by their tags.
 * viewDidLoad builds and fills every view before it calls load, and each show method returns early
 * until the widgets it touches exist.
 */
#include "home/HomeViewController.h"

#include "home/HomeModel.h"
#include "home/HomeTableViewCell.h"
#include "model/RewardMessages.h"
#include "model/TogetherRunHub.h"
#include "platform/app/Application.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/WalletBar.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

using platform::ButtonStyle;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// Stored on the buttons with platform::setTag and read back by the click handlers. addButton
// treats 0 as no tag, so none of these may be 0.
enum Tag
{
    goldShopTag = 11,
    diamondShopTag = 22,
    powerShopTag = 33,
    rewardTag = 111,
    activityTag = 112,
    taskTag = 113,
    scannerTag = 114
};

// Character image name from its id: id 3 gives p3.png. Used for the player's character and for
// each friend's.
QString characterImage(qint64 personId)
{
    return QStringLiteral("p%1.png").arg(personId);
}

} // namespace

HomeViewController::HomeViewController(HomeModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    // The views are not built yet, so a model signal that comes before viewDidLoad meets the show
    // methods' null guards and draws nothing.
    bindModel(m_model);
    connectModel();
}

void HomeViewController::connectModel()
{
    // friendsChanged reloads the whole list; friendChanged refills only the one row.
    connect(m_model, &HomeModel::friendsChanged, this, &HomeViewController::reloadData);
    connect(m_model, &HomeModel::friendChanged, this, &HomeViewController::reloadRow);
    connect(m_model, &HomeModel::userChanged, this, &HomeViewController::showUser);
    connect(m_model, &HomeModel::userStaticChanged, this, &HomeViewController::showUserStatic);
    connect(m_model, &HomeModel::waitingRunsChanged, this, &HomeViewController::showWaitingRuns);
    // The connection ends with the model, a child of the screen.
    connect(&platform::Application::instance(), &platform::Application::becameActive, m_model,
            &HomeModel::appBecameActive);

    // Every screen the model names opens once: a second tap while the first one's screen slides in is
    // refused by the push.
    connect(m_model, &HomeModel::openDistanceChoice, this,
            [this](const RunSetup &setup) { pushScreen(setup); });
    // The shop screen is chosen by ShopArguments::screenIdentifier from the entry, and the
    // arguments travel with it.
    connect(m_model, &HomeModel::openShop, this,
            [this](shop::EntryIndex entry, const ShopArguments &arguments) {
                pushScreen(ShopArguments::screenIdentifier(entry), arguments);
            });
    connect(m_model, &HomeModel::openScanner, this, [this](const QrScanSetup &setup) { pushScreen(setup); });
    connect(m_model, &HomeModel::openProfile, this, [this](const ProfileSetup &setup) { pushScreen(setup); });
    connect(m_model, &HomeModel::openCharacterScreen, this,
            [this](const CharacterSetup &setup) { pushScreen(setup); });
    // The reward messages and the together-run hub are pushed with default-constructed values.
    connect(m_model, &HomeModel::openRewardMessages, this, [this] { pushScreen(RewardMessages{}); });
    connect(m_model, &HomeModel::openTogetherRunHub, this, [this] { pushScreen(TogetherRunHub{}); });
    connect(m_model, &HomeModel::openPlayerCard, this, [this](const PlayerCard &card) { pushScreen(card); });
}

// The order matters. All widgets must exist before they are hidden, placed or filled. The show
// calls draw the model's present state, since signals sent before now were dropped. The spinner is
// made last so it stacks above its siblings. load runs only after that, so the loading state it
// starts can show on the spinner.
void HomeViewController::viewDidLoad()
{
    buildViews();
    for (QPushButton *button : std::as_const(m_hiddenButtons))
        button->hide();
    addRewardView();
    // The middle view is transparent so the sky ground painted behind it shows through.
    m_middleView->setStyleSheet(QStringLiteral("background: transparent;"));
    getFontWithScale();
    placeViews();
    showUser();
    showUserStatic();
    showWaitingRuns();
    reloadData();
    addTheProgressView();
    m_model->load();
}

void HomeViewController::viewDidAppear(bool animated)
{
    // The base screen handles the appearance first, then the model asks for the wallet and sends
    // waiting reports.
    platform::Screen::viewDidAppear(animated);
    m_model->appeared();
}

void HomeViewController::viewDidDisappear(bool animated)
{
    platform::Screen::viewDidDisappear(animated);
    m_model->disappeared();
}

// Views

void HomeViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "homeView", platform::ScreenChrome::Ground::Sky);

    // The entries in the catalogue's order.
    m_walletBar = new platform::WalletBar(platform::WalletBar::Look::Strip,
                                          {{"golds.png", "goldLabel", "addGoldBtn"},
                                           {"diamonds.png", "diamondLabel", "addDiamondBtn"},
                                           {"car_life.png", "powerLabel", "addPowerBtn"}},
                                          this);
    // One shop tag per wallet entry, in the bar's entry order: gold, diamonds, stamina.
    const int shopTags[] = {goldShopTag, diamondShopTag, powerShopTag};
    for (int entry = 0; entry < m_walletBar->count(); ++entry) {
        // Amounts read 0 until a wallet arrives in showUserStatic.
        m_walletBar->setAmount(entry, QStringLiteral("0"));
        platform::setTag(m_walletBar->addButton(entry), shopTags[entry]);
    }
    // The bar reports only an entry index; the handler passes that entry's button so its tag
    // decides the shop.
    connect(m_walletBar, &platform::WalletBar::addTapped, this,
            [this](int entry) { addGoldBtnClick(m_walletBar->addButton(entry)); });

    m_userInfoBtn = addButton(this, "userInfoBtn", QString());
    m_userInfoBtn->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; border: 2px solid %1; border-radius: 10px; padding: 0; }")
            .arg(Theme::css(Colour::ButtonRim)));
    // The default head shows until showUser sets the player's own head image.
    m_userInfoBtn->setIcon(ImageLibrary::icon("defailHead.png"));
    connect(m_userInfoBtn, &QPushButton::clicked, this, &HomeViewController::userInfoBtnClick);
    m_nickNameLabel = new QLabel(this);
    m_nickNameLabel->setObjectName("nickNameLabel");
    m_nickNameLabel->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(Theme::css(Colour::LightText)));

    // Tagged with scannerTag so that theFourBtnClick sends the tap to the model's scan.
    m_scanBtn = addButton(this, "scanBtn", QStringLiteral("扫一扫"), scannerTag);
    m_scanBtn->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    connect(m_scanBtn, &QPushButton::clicked, this, [this] { theFourBtnClick(m_scanBtn); });

    // Buttons of features that are not offered; they stay hidden.
    const struct
    {
        const char *outlet;
        int tag;
    } hidden[] = {{"jiangliBtn", rewardTag}, {"activityBtn", activityTag}, {"taskBtn", taskTag}};
    for (const auto &entry : hidden) {
        QPushButton *button = addButton(this, entry.outlet, QString(), entry.tag);
        connect(button, &QPushButton::clicked, this, [this, button] { theFourBtnClick(button); });
        // Collected so that viewDidLoad can hide them all.
        m_hiddenButtons.append(button);
    }

    m_middleView = new QWidget(this);
    m_middleView->setObjectName("middleView");
    m_personImageView = new ImageView(m_middleView);
    m_personImageView->setObjectName("personImageView");
    m_personImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_selectPersonButton = addButton(m_middleView, "selectPersonButton", QStringLiteral("选择角色"));
    m_selectPersonButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Purple));
    connect(m_selectPersonButton, &QPushButton::clicked, this, &HomeViewController::selectPersonButtonClick);

    m_togetherRun = addButton(m_middleView, "togetherRun", QStringLiteral("一起跑"));
    m_togetherRun->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Gold));
    // Connected straight to the model, which does the work without going through the screen.
    connect(m_togetherRun, &QPushButton::clicked, m_model, &HomeModel::togetherRun);

    m_rankingTitle = new QLabel(QStringLiteral("好友排行"), this);
    m_rankingTitle->setObjectName("rankingTitle");
    m_rankingTitle->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(Theme::css(Colour::TitleText)));

    m_waitingRunsLabel = new QLabel(this);
    m_waitingRunsLabel->setObjectName("waitingRunsLabel");
    m_waitingRunsLabel->setAlignment(Qt::AlignCenter);
    m_waitingRunsLabel->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 11px;")
            .arg(Theme::css(Colour::WalletPill), Theme::css(Colour::LightText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->viewport()->setCursor(Qt::PointingHandCursor);
    m_tableView->setRowHeight(HomeTableViewCell::rowHeight);
    // Each row is a HomeTableViewCell that fillCell fills from its row index; a tap reaches
    // didSelectRow.
    m_tableView->setRows<HomeTableViewCell>(
        [this](HomeTableViewCell &cell, int row) { fillCell(&cell, row); });
    connect(m_tableView, &platform::RowList::rowTapped, this, &HomeViewController::didSelectRow);

    m_startButton = addButton(this, "startButton", QStringLiteral("开始跑步"));
    m_startButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    connect(m_startButton, &QPushButton::clicked, this, &HomeViewController::startButtonClick);
}

QPushButton *HomeViewController::addButton(QWidget *parent, const char *outlet, const QString &text, int tag)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(outlet));
    button->setCursor(Qt::PointingHandCursor);
    // With tag 0 the button stays untagged, and the tag switches fall through to their default
    // case.
    if (tag)
        platform::setTag(button, tag);
    return button;
}

void HomeViewController::getFontWithScale()
{
    // The wallet amounts use a scaled 17-point font.
    for (int entry = 0; entry < m_walletBar->count(); ++entry)
        m_walletBar->amountLabel(entry)->setFont(Scale::font(17));
}

void HomeViewController::addTheProgressView()
{
    m_progressView = new platform::ScreenSpinner(this);
    // Centred now and again by placeViews after every layout.
    m_progressView->centre();
}

void HomeViewController::showLoading(bool loading)
{
    // Loading changes that come before addTheProgressView are ignored.
    if (!m_progressView)
        return;
    m_progressView->setSpinning(loading);
}

void HomeViewController::addRewardView()
{
    // A child of the middle view, so its geometry is relative to that view.
    m_rewardButton = new QPushButton(m_middleView);
    m_rewardButton->setObjectName("rewardButton");
    m_rewardButton->setCursor(Qt::PointingHandCursor);
    m_rewardButton->setFlat(true);
    m_rewardButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_rewardButton->setIcon(ImageLibrary::icon("首页.html_20.png"));
    connect(m_rewardButton, &QPushButton::clicked, this, &HomeViewController::toGetRewardButtonClick);
}

void HomeViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_walletBar is null until buildViews runs, so no layout happens before viewDidLoad.
    // m_placedSize skips a layout when the size has not changed.
    if (m_walletBar && size() != m_placedSize)
        placeViews();
}

void HomeViewController::placeViews()
{
    // Recorded first, so that a resize to the same size later does nothing.
    m_placedSize = size();
    m_walletBar->setGeometry(Scale::rect(0, 0, 375, 48));

    m_userInfoBtn->setGeometry(Scale::rect(12, 58, 48, 48));
    m_userInfoBtn->setIconSize(Scale::rect(0, 0, 44, 44).size());
    m_nickNameLabel->setGeometry(Scale::rect(68, 70, 200, 24));
    m_nickNameLabel->setFont(Scale::font(16, true));
    m_scanBtn->setGeometry(Scale::rect(295, 64, 68, 34));
    m_scanBtn->setFont(Scale::font(14, true));

    m_middleView->setGeometry(Scale::rect(0, 108, 375, 178));
    m_personImageView->setGeometry(Scale::rect(112, 0, 150, 142));
    m_selectPersonButton->setGeometry(Scale::rect(132, 146, 110, 30));
    m_selectPersonButton->setFont(Scale::font(14, true));
    // Under the scan button, right of the reward button.
    m_togetherRun->setGeometry(Scale::rect(295, 4, 68, 34));
    m_togetherRun->setFont(Scale::font(14, true));
    // Where the reward button goes: 250 scaled points across, 15 down, 42 points square.
    m_rewardButton->setGeometry(qRound(Scale::pt(250)), 15, 42, 42);
    m_rewardButton->setIconSize(QSize(42, 42));

    m_rankingTitle->setGeometry(Scale::rect(14, 289, 200, 24));
    m_rankingTitle->setFont(Scale::font(16, true));
    m_waitingRunsLabel->setGeometry(Scale::rect(213, 290, 150, 22));
    m_waitingRunsLabel->setFont(Scale::font(12));
    // Four whole friends' rows above the start button; the rest scroll up under the ranking's title.
    const QRect table = Scale::rect(0, 315, 375, 0);
    // The height is four rounded scaled row heights. At scale 1 that is 4 × 71 = 284, so the list
    // runs from 315 to 599, just above the start button at 605.
    m_tableView->setGeometry(table.x(), table.y(), table.width(),
                             4 * qRound(Scale::pt(HomeTableViewCell::rowHeight)));
    m_startButton->setGeometry(Scale::rect(87.5, 605, 200, 50));
    m_startButton->setFont(Scale::font(20, true));

    if (m_progressView)
        m_progressView->centre();
}

// The model's state on screen

void HomeViewController::showUser()
{
    const UserRef user = m_model->user();
    // Before its views are built the menu shows nothing; viewDidLoad shows the state.
    if (!user || !m_nickNameLabel)
        return;
    m_nickNameLabel->setText(user->NickName());
    // The head image is loaded from the user's URL into the button, with defailHead.png given as
    // its default image.
    platform::ImageLoader::setButtonImage(m_userInfoBtn, user->HeadImgUrl(),
                                          ImageLibrary::named("defailHead.png"));
}

void HomeViewController::showWaitingRuns()
{
    // Does nothing before buildViews has made the label.
    if (!m_waitingRunsLabel)
        return;
    const QString text = m_model->waitingRunsText();
    m_waitingRunsLabel->setText(text);
    // The label shows only while the model gives a text, that is while some report waits to be
    // sent.
    m_waitingRunsLabel->setVisible(!text.isEmpty());
}

void HomeViewController::showUserStatic()
{
    const UserStaticRef userStatic = m_model->userStatic();
    // With no wallet yet, or before the views exist, the amounts keep their last values (0 at
    // first) and the character does not change.
    if (!userStatic || !m_walletBar)
        return;
    m_walletBar->setAmount(shop::Gold, QString::number(userStatic->GoldCoins()));
    m_walletBar->setAmount(shop::Diamond, QString::number(userStatic->Diamonds()));
    m_walletBar->setAmount(shop::Stamina, QString::number(userStatic->Powers()));
    // The big character is the one the player last chose.
    m_personImageView->setPixmap(ImageLibrary::named(characterImage(userStatic->LastPersonId())));
}

// Ranking table

void HomeViewController::reloadData()
{
    if (m_tableView)
        m_tableView->reload(int(m_model->userFriendsArr().size()));
}

void HomeViewController::reloadRow(int row)
{
    if (m_tableView)
        m_tableView->reloadRow(row);
}

QList<HomeTableViewCell *> HomeViewController::cells() const
{
    // Empty before the table exists.
    return m_tableView ? m_tableView->rows<HomeTableViewCell>() : QList<HomeTableViewCell *>();
}

void HomeViewController::fillCell(HomeTableViewCell *cell, int row) const
{
    // Reads the model's list at fill time; `row` must lie within the count last given to reload.
    const FriendInfo &friendInfo = *m_model->userFriendsArr().at(row);
    cell->setBackgroundImage(ImageLibrary::named("图标_17.png"));
    cell->setSelectedBackgroundImage(ImageLibrary::named("首页.html_39.png"));

    cell->nameLabel()->setFont(Scale::font(15));
    cell->nameLabel()->setText(friendInfo.NickName());
    cell->lifeForceLabel()->setFont(Scale::font(17));
    cell->lifeForceLabel()->setText(QString::number(friendInfo.Scores()));
    cell->meterLabel()->setFont(Scale::font(12));
    cell->meterLabel()->setText(QStringLiteral("%1m").arg(friendInfo.Lengths()));
    platform::ImageLoader::setImage(cell->headPhotoImageview(), friendInfo.HeadImgUrl(),
                                    ImageLibrary::named("defailHead.png"));
    cell->roleImageview()->setPixmap(ImageLibrary::named(characterImage(friendInfo.PersonId())));

    // All seven rank views are hidden first, then only those rankImages names for rank row + 1 are
    // shown. Row 0 is rank 1 and shows its medal in rankImageView. Row 11 is rank 12 and shows
    // number_01.png and number_02.png in rankImageView21 and rankImageView22.
    for (ImageView *view : cell->rankViews())
        view->hide();
    for (const HomeTableViewCell::RankImage &rank : HomeTableViewCell::rankImages(row + 1)) {
        // Found by object name, which is the outlet the cell gave the view.
        auto *view = cell->findChild<ImageView *>(rank.outlet);
        view->setPixmap(ImageLibrary::named(rank.image));
        view->setContentMode(ImageView::ContentMode::AspectFit);
        view->show();
    }
}

void HomeViewController::didSelectRow(int row)
{
    // The card opens when the server answers: a tap the push would refuse now sends nothing.
    if (canPushNow())
        m_model->selectFriend(row);
}

// Buttons

void HomeViewController::startButtonClick()
{
    m_model->start();
}

void HomeViewController::addGoldBtnClick(QWidget *sender)
{
    // The tag picks the shop entry. An untagged or unknown sender does nothing.
    switch (platform::tag(sender)) {
    case goldShopTag:
        m_model->addToWallet(shop::Gold);
        break;
    case diamondShopTag:
        m_model->addToWallet(shop::Diamond);
        break;
    case powerShopTag:
        m_model->addToWallet(shop::Stamina);
        break;
    default:
        break;
    }
}

void HomeViewController::theFourBtnClick(QWidget *sender)
{
    // Only the scanner tag leads to an action; the other three tags just log their button's name.
    switch (platform::tag(sender)) {
    case rewardTag:
        qInfo().noquote() << "奖励";
        break;
    case activityTag:
        qInfo().noquote() << "活动";
        break;
    case taskTag:
        qInfo().noquote() << "任务";
        break;
    case scannerTag:
        m_model->scan();
        break;
    default:
        break;
    }
}

void HomeViewController::userInfoBtnClick()
{
    m_model->showProfile();
}

void HomeViewController::selectPersonButtonClick()
{
    m_model->selectCharacter();
}

void HomeViewController::toGetRewardButtonClick()
{
    m_model->getReward();
}
