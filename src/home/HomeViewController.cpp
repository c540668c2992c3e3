#include "home/HomeViewController.h"

#include "app/AppServices.h"
#include "home/HomeTableViewCell.h"
#include "model/RunSetup.h"
#include "net/ServerValue.h"
#include "platform/http/ImageLoader.h"
#include "platform/location/LocationService.h"
#include "platform/location/PositionSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoopSpinner.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTag.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

const QString loadFailed = QStringLiteral("加载失败");
const QString cancel = QStringLiteral("取消");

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

QString characterImage(qint64 personId)
{
    return QStringLiteral("p%1.png").arg(personId);
}

} // namespace

HomeViewController::HomeViewController(AppServices &services, QWidget *parent)
    : platform::Screen(parent), m_services(services)
{}

ShopCatalogue HomeViewController::shopCatalogue()
{
    return {
        {{"+1000", "+2000", "+5000", "+10000", "+50000", "+100000"},
         {"10", "18", "45", "88", "430", "830"},
         {"golds.png"}},
        {{"+50", "+100", "+200", "+500", "+1000", "+5000", "+10000"},
         {"5", "9", "18", "45", "88", "430", "830"},
         {"diamonds.png"}},
        {{"+5", "+10", "+15", "+20", "+25"}, {"10", "20", "30", "40", "50"}, {"car_life.png"}},
    };
}

void HomeViewController::viewDidLoad()
{
    buildViews();
    for (QPushButton *button : std::as_const(m_hiddenButtons))
        button->hide();
    addRewardView();
    // Started here so the receiver has settled on a position by the time a run starts. The menu listens to
    // the headings while it is first shown and, as with fixes, makes no use of them.
    platform::LocationService &location = m_services.location();
    m_headingObservation =
        connect(&location, &platform::LocationService::headingUpdated, this, [](const auto &) {});
    location.start();
    m_middleView->setStyleSheet(QStringLiteral("background: transparent;"));
    getFontWithScale();

    m_bigArr = shopCatalogue();
    m_goldShopArr = m_bigArr.at(shop::Gold);
    m_diamondShopArr = m_bigArr.at(shop::Diamond);
    m_powerShopArr = m_bigArr.at(shop::Stamina);

    placeViews();
    addTheProgressView();
    getLoginInfo();
}

void HomeViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    if (m_isAddFriend)
        reloadData();
    updateUserStatic();
}

void HomeViewController::viewDidDisappear(bool animated)
{
    platform::Screen::viewDidDisappear(animated);
    // The service keeps running for the run screen; the menu stops listening for good.
    disconnect(m_headingObservation);
}

// Views

void HomeViewController::buildViews()
{
    setObjectName("homeView");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#homeView { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #5bb8f0, stop:0.55 #bfe6fb, stop:1 #8fd17a); }"));

    m_walletBar = new QWidget(this);
    m_walletBar->setObjectName("walletBar");
    m_walletBar->setAttribute(Qt::WA_StyledBackground);
    m_walletBar->setStyleSheet(QStringLiteral("#walletBar { background: rgba(0, 0, 0, 110); }"));
    const struct
    {
        const char *icon;
        const char *label;
        const char *button;
        int tag;
    } wallet[] = {{"golds.png", "goldLabel", "addGoldBtn", goldShopTag},
                  {"diamonds.png", "diamondLabel", "addDiamondBtn", diamondShopTag},
                  {"car_life.png", "powerLabel", "addPowerBtn", powerShopTag}};
    QList<QLabel *> labels;
    for (const auto &entry : wallet) {
        auto *icon = new ImageView(ImageLibrary::named(entry.icon), m_walletBar);
        icon->setContentMode(ImageView::ContentMode::AspectFit);
        m_walletIcons.append(icon);
        auto *label = new QLabel(QStringLiteral("0"), m_walletBar);
        label->setObjectName(entry.label);
        label->setStyleSheet(QStringLiteral("color: #ffffff;"));
        labels.append(label);
        QPushButton *add = addButton(m_walletBar, entry.button, QStringLiteral("+"), entry.tag);
        add->setStyleSheet(platform::ButtonStyle::flat("#ffb300", "#e08e00", "#ffffff"));
        connect(add, &QPushButton::clicked, this, [this, add] { addGoldBtnClick(add); });
        m_addButtons.append(add);
    }
    m_goldLabel = labels.at(0);
    m_diamondLabel = labels.at(1);
    m_powerLabel = labels.at(2);

    m_userInfoBtn = addButton(this, "userInfoBtn", QString());
    m_userInfoBtn->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ffffff; border: 2px solid #ffffff; border-radius: 10px; padding: 0; }"));
    m_userInfoBtn->setIcon(ImageLibrary::icon("defailHead.png"));
    connect(m_userInfoBtn, &QPushButton::clicked, this, &HomeViewController::userInfoBtnClick);
    m_nickNameLabel = new QLabel(this);
    m_nickNameLabel->setObjectName("nickNameLabel");
    m_nickNameLabel->setStyleSheet(QStringLiteral("color: #ffffff; font-weight: bold;"));

    m_scanBtn = addButton(this, "scanBtn", QStringLiteral("扫一扫"), scannerTag);
    m_scanBtn->setStyleSheet(platform::ButtonStyle::flat("#2f80ed", "#1b5fc0", "#ffffff"));
    connect(m_scanBtn, &QPushButton::clicked, this, [this] { theFourBtnClick(m_scanBtn); });

    // Buttons of features that are not offered; they stay hidden.
    const struct
    {
        const char *outlet;
        int tag;
    } hidden[] = {
        {"togetherRun", 0}, {"jiangliBtn", rewardTag}, {"activityBtn", activityTag}, {"taskBtn", taskTag}};
    for (const auto &entry : hidden) {
        QPushButton *button = addButton(this, entry.outlet, QString(), entry.tag);
        if (entry.tag)
            connect(button, &QPushButton::clicked, this, [this, button] { theFourBtnClick(button); });
        m_hiddenButtons.append(button);
    }

    m_middleView = new QWidget(this);
    m_middleView->setObjectName("middleView");
    m_personImageView = new ImageView(m_middleView);
    m_personImageView->setObjectName("personImageView");
    m_personImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_selectPersonButton = addButton(m_middleView, "selectPersonButton", QStringLiteral("选择角色"));
    m_selectPersonButton->setStyleSheet(platform::ButtonStyle::flat("#8e5bd9", "#6c3fb5", "#ffffff"));
    connect(m_selectPersonButton, &QPushButton::clicked, this, &HomeViewController::selectPersonButtonClick);

    m_rankingTitle = new QLabel(QStringLiteral("好友排行"), this);
    m_rankingTitle->setObjectName("rankingTitle");
    m_rankingTitle->setStyleSheet(QStringLiteral("color: #1d4f91; font-weight: bold;"));

    m_tableView = new QScrollArea(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setStyleSheet(QStringLiteral("QScrollArea, #tableContent { background: transparent; }"));
    m_tableContent = new QWidget;
    m_tableContent->setObjectName("tableContent");
    m_tableView->setWidget(m_tableContent);
    m_tableView->viewport()->setAutoFillBackground(false);

    m_startButton = addButton(this, "startButton", QStringLiteral("开始跑步"));
    m_startButton->setStyleSheet(platform::ButtonStyle::flat("#ff7a1a", "#e2611a", "#ffffff"));
    connect(m_startButton, &QPushButton::clicked, this, &HomeViewController::startButtonClick);
}

QPushButton *HomeViewController::addButton(QWidget *parent, const char *outlet, const QString &text, int tag)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(outlet));
    button->setCursor(Qt::PointingHandCursor);
    if (tag)
        platform::setTag(button, tag);
    return button;
}

void HomeViewController::getFontWithScale()
{
    for (QLabel *label : {m_goldLabel, m_diamondLabel, m_powerLabel})
        label->setFont(Scale::font(17));
}

void HomeViewController::addTheProgressView()
{
    m_progressView = new platform::LoopSpinner(this);
    m_progressView->setObjectName("progressView");
    const int side = qRound(Scale::pt(70));
    m_progressView->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    m_progressView->show();
    m_progressView->raise();
    m_progressView->start();
}

void HomeViewController::dismissProgressView()
{
    if (!m_progressView)
        return;
    m_progressView->stop();
    m_progressView->hide();
}

void HomeViewController::addRewardView()
{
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
    if (m_walletBar && size() != m_placedSize)
        placeViews();
}

void HomeViewController::placeViews()
{
    m_placedSize = size();
    m_walletBar->setGeometry(Scale::rect(0, 0, 375, 48));
    for (int i = 0; i < 3; ++i) {
        const double x = 125 * i;
        m_walletIcons[i]->setGeometry(Scale::rect(x + 6, 10, 28, 28));
        (i == 0   ? m_goldLabel
         : i == 1 ? m_diamondLabel
                  : m_powerLabel)
            ->setGeometry(Scale::rect(x + 38, 9, 58, 30));
        m_addButtons[i]->setGeometry(Scale::rect(x + 96, 12, 24, 24));
        m_addButtons[i]->setFont(Scale::font(18, true));
    }

    m_userInfoBtn->setGeometry(Scale::rect(12, 58, 48, 48));
    m_userInfoBtn->setIconSize(Scale::rect(0, 0, 44, 44).size());
    m_nickNameLabel->setGeometry(Scale::rect(68, 70, 200, 24));
    m_nickNameLabel->setFont(Scale::font(16, true));
    m_scanBtn->setGeometry(Scale::rect(295, 64, 68, 34));
    m_scanBtn->setFont(Scale::font(14, true));

    m_middleView->setGeometry(Scale::rect(0, 110, 375, 210));
    m_personImageView->setGeometry(Scale::rect(112, 0, 150, 170));
    m_selectPersonButton->setGeometry(Scale::rect(132, 176, 110, 30));
    m_selectPersonButton->setFont(Scale::font(14, true));
    // Where the reward button goes: 250 scaled points across, 15 down, 42 points square.
    m_rewardButton->setGeometry(qRound(Scale::pt(250)), 15, 42, 42);
    m_rewardButton->setIconSize(QSize(42, 42));

    m_rankingTitle->setGeometry(Scale::rect(14, 322, 200, 24));
    m_rankingTitle->setFont(Scale::font(16, true));
    m_tableView->setGeometry(Scale::rect(0, 348, 375, 246));
    m_startButton->setGeometry(Scale::rect(87.5, 604, 200, 50));
    m_startButton->setFont(Scale::font(20, true));

    if (m_progressView) {
        const int side = qRound(Scale::pt(70));
        m_progressView->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }
    layoutRows();
}

void HomeViewController::layoutRows()
{
    const int rowHeight = qRound(Scale::pt(HomeTableViewCell::rowHeight));
    const int width = m_tableView->viewport()->width();
    for (int row = 0; row < m_cells.size(); ++row)
        m_cells.at(row)->setGeometry(0, row * rowHeight, width, rowHeight);
    m_tableContent->resize(width, int(m_cells.size()) * rowHeight);
}

// Login information and wallet

void HomeViewController::getLoginInfo()
{
    m_services.server().users().getTheInformationAfterSuccessfulLoginWithUserID(
        this, m_services.session().getUserId(), [this](const ServerReply &reply) { takeLoginInfo(reply); },
        [this](const platform::HttpError &) {
            dismissProgressView();
            platform::Alert::show(QString(), loadFailed, {cancel});
        },
        [this](qint64, qint64 totalRead, qint64 totalExpected) {
            if (totalRead == totalExpected)
                dismissProgressView();
        });
}

void HomeViewController::takeLoginInfo(const ServerReply &reply)
{
    // A body without a length never reports its end through the progress; the reply itself does.
    dismissProgressView();
    const QJsonValue data = reply.data();
    if (!data.isObject())
        return;

    m_userFriendsArr.append(FriendInfo::listFromJson(ServerValue::at(data, QStringLiteral("FriendInfos"))));
    reloadData();
    // The wallet may have answered first; the player's own row still shows its latest character.
    updateFriendPerson();

    const QJsonValue user = ServerValue::at(data, QStringLiteral("User"));
    if (user.isObject()) {
        m_user = std::make_shared<User>(user);
        m_services.session().saveUserNickName(m_user->value(QStringLiteral("NickName")),
                                              QStringLiteral("nickName"));
        // Kept as soon as it is known: the wallet may have answered first, and the run and result screens
        // show the head from here.
        m_services.session().saveHeaderImageUrl(m_user->value(QStringLiteral("HeadImgUrl")),
                                                QStringLiteral("headerURL"));
        showUser();
    }

    const QJsonValue userStatic = ServerValue::at(data, QStringLiteral("UserStatic"));
    qInfo().noquote() << "=====" + QString::fromUtf8(
                                       QJsonDocument(userStatic.toObject()).toJson(QJsonDocument::Compact));

    if (m_user && m_user->IsSchoolMode() == 1)
        fillSchoolRun(ServerValue::at(data, QStringLiteral("SchoolRun")));
}

void HomeViewController::fillSchoolRun(const QJsonValue &schoolRun)
{
    const auto value = [&schoolRun](const char *key) {
        return ServerValue::at(schoolRun, QLatin1String(key));
    };
    SchoolRun &rules = m_services.schoolRun();
    rules.setUserId(value("UserId"));
    rules.setSex(value("Sex"));
    rules.setSchoolId(value("SchoolId"));
    rules.setMinSpeed(value("MinSpeed"));
    rules.setMaxSpeed(value("MaxSpeed"));
    rules.setLengths(value("Lengths"));
    rules.setIsNeedPhoto(value("IsNeedPhoto"));
}

void HomeViewController::showUser()
{
    m_nickNameLabel->setText(m_user->NickName());
    platform::ImageLoader::setButtonImage(m_userInfoBtn, m_user->HeadImgUrl(),
                                          ImageLibrary::named("defailHead.png"));
}

void HomeViewController::updateUserStatic()
{
    // The call reports no failure: the labels and the start button keep the previous wallet.
    m_services.server().userStatic().getUserStaticInfoRequestWithUserId(
        this, m_services.session().getUserId(), [this](const ServerReply &reply) { takeUserStatic(reply); });
}

void HomeViewController::takeUserStatic(const ServerReply &reply)
{
    const QJsonValue data = reply.data();
    if (!data.isObject())
        return;
    m_userStatic = std::make_shared<UserStatic>(data);
    m_goldLabel->setText(QString::number(m_userStatic->GoldCoins()));
    m_diamondLabel->setText(QString::number(m_userStatic->Diamonds()));
    m_powerLabel->setText(QString::number(m_userStatic->Powers()));
    m_personImageView->setPixmap(ImageLibrary::named(characterImage(m_userStatic->LastPersonId())));

    m_services.session().savepersonID(m_userStatic->value(QStringLiteral("LastPersonId")),
                                      QStringLiteral("personId"));
    // Before the login information there is no user; the head stored by an earlier login stays.
    if (m_user)
        m_services.session().saveHeaderImageUrl(m_user->value(QStringLiteral("HeadImgUrl")),
                                                QStringLiteral("headerURL"));
    updateFriendPerson();
}

void HomeViewController::updateFriendPerson()
{
    if (!m_userStatic)
        return;
    const qint64 me = ServerValue::toInteger(m_services.session().getUserId());
    for (int row = 0; row < m_userFriendsArr.size(); ++row) {
        const FriendInfoRef &friendInfo = m_userFriendsArr.at(row);
        if (friendInfo->UserID() != me)
            continue;
        friendInfo->setPersonId(m_userStatic->value(QStringLiteral("LastPersonId")));
        reloadRow(row);
    }
}

void HomeViewController::setUserFriendsArr(const QList<FriendInfoRef> &friends)
{
    m_userFriendsArr = friends;
}

// Ranking table

void HomeViewController::reloadData()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < m_userFriendsArr.size(); ++row) {
        auto *cell = new HomeTableViewCell(m_tableContent);
        fillCell(cell, row);
        connect(cell, &HomeTableViewCell::tapped, this, [this, row] { didSelectRow(row); });
        cell->show();
        m_cells.append(cell);
    }
    layoutRows();
}

void HomeViewController::reloadRow(int row)
{
    if (row >= 0 && row < m_cells.size())
        fillCell(m_cells.at(row), row);
}

void HomeViewController::fillCell(HomeTableViewCell *cell, int row) const
{
    const FriendInfo &friendInfo = *m_userFriendsArr.at(row);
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

    for (ImageView *view : cell->rankViews())
        view->hide();
    for (const HomeTableViewCell::RankImage &rank : HomeTableViewCell::rankImages(row + 1)) {
        auto *view = cell->findChild<ImageView *>(rank.outlet);
        view->setPixmap(ImageLibrary::named(rank.image));
        view->setContentMode(ImageView::ContentMode::AspectFit);
        view->show();
    }
}

void HomeViewController::didSelectRow(int row)
{
    if (row < 0 || row >= m_userFriendsArr.size() || !canPush())
        return;
    const FriendInfoRef friendInfo = m_userFriendsArr.at(row);
    const QString userId = QString::number(friendInfo->UserID());
    const int serial = ++m_friendRequestSerial;
    m_services.server().userStatic().getUserStaticInfoRequestWithUserId(
        this, userId, [=, this](const ServerReply &reply) {
            const QJsonValue data = reply.data();
            if (serial != m_friendRequestSerial || !data.isObject())
                return;
            pushScreen(QStringLiteral("FriendInformationViewController"),
                       {{"headImgURL", friendInfo->HeadImgUrl()},
                        {"nickName", friendInfo->NickName()},
                        {"sex", friendInfo->Sex()},
                        {"userID", userId},
                        // Friends are not offered the add button.
                        {"addbtnHidden", true},
                        {"userStatic", QVariant::fromValue(std::make_shared<UserStatic>(data))}});
        });
}

// Buttons

bool HomeViewController::canPush() const
{
    const platform::NavigationStack *stack = navigationStack();
    return stack && stack->topScreen() == this && !stack->isTransitioning();
}

bool HomeViewController::pushScreen(const QString &identifier, const QVariantMap &values)
{
    if (!canPush())
        return false;
    platform::Screen *screen = storyboard()->instantiate(identifier);
    if (!screen)
        return false;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        screen->setProperty(value.key().toUtf8().constData(), value.value());
    navigationStack()->push(screen, true);
    return true;
}

void HomeViewController::startButtonClick()
{
    if (!m_userStatic) {
        // No wallet has arrived: its request failed or is still on its way. That is no lack of stamina, so
        // the player is told the loading failed, and the wallet is asked for again.
        platform::ProgressHud::showInfo(loadFailed);
        updateUserStatic();
        return;
    }
    if (m_userStatic->Powers() < 1) {
        platform::Alert::show(QString(), QStringLiteral("体力不足请购买"), {cancel});
        return;
    }
    if (!canPush())
        return;
    const RunSetup setup{
        .friends = m_userFriendsArr, .userStatic = m_userStatic, .catalogue = m_bigArr, .user = m_user};
    pushFromStoryboard(QStringLiteral("toChooseMeterVC"), setup);
}

void HomeViewController::addGoldBtnClick(QWidget *sender)
{
    QString identifier;
    QVariantMap values{{"userInfo", QVariant::fromValue(m_userStatic)},
                       {"bigArr", QVariant::fromValue(m_bigArr)}};
    switch (platform::tag(sender)) {
    case goldShopTag:
        identifier = QStringLiteral("shop");
        values.insert("goldShopArr", QVariant::fromValue(m_goldShopArr));
        break;
    case diamondShopTag:
        identifier = QStringLiteral("diamond");
        values.insert("diamondArr", QVariant::fromValue(m_diamondShopArr));
        break;
    case powerShopTag:
        identifier = QStringLiteral("power");
        values.insert("powerShopArr", QVariant::fromValue(m_powerShopArr));
        break;
    default:
        return;
    }
    pushScreen(identifier, values);
}

void HomeViewController::theFourBtnClick(QWidget *sender)
{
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
        pushScreen(QStringLiteral("ScanQrcodeViewController"),
                   {{"friendsArray", QVariant::fromValue(m_userFriendsArr)}});
        break;
    default:
        break;
    }
}

void HomeViewController::userInfoBtnClick()
{
    pushScreen(QStringLiteral("toUserInfoVC"), {{"user", QVariant::fromValue(m_user)}});
}

void HomeViewController::selectPersonButtonClick()
{
    const QString personId =
        m_userStatic ? ServerValue::toText(m_userStatic->value("LastPersonId")) : QString();
    pushScreen(QStringLiteral("RoleViewController"), {{"userInfo", QVariant::fromValue(m_userStatic)},
                                                      {"bigArr", QVariant::fromValue(m_bigArr)},
                                                      {"personId", personId}});
}

void HomeViewController::toGetRewardButtonClick()
{
    if (ServerValue::toInteger(m_services.appInfo().RewardMsgCount()) > 0)
        pushScreen(QStringLiteral("RewardViewController"), {});
}
