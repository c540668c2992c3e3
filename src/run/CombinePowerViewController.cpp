#include "run/CombinePowerViewController.h"

#include "model/RunStart.h"
#include "net/ServerValue.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Storyboard.h"
#include "run/CombineTableViewCell.h"
#include "session/TokenManage.h"

#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QVariant>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

const QString startBackground = QStringLiteral("combineStart_normal.png");
const QString startWithFriendBackground = QStringLiteral("combineStart.png");

} // namespace

CombinePowerViewController::CombinePowerViewController(const RunSetup &setup, TokenManage &session,
                                                       QWidget *parent)
    : platform::Screen(parent), m_setup(setup), m_session(session)
{}

qint64 CombinePowerViewController::lifeAddedBy(const FriendInfo &friendInfo)
{
    // Lifes comes from the server; a negative one must not take life away from the runner.
    return qMax<qint64>(0, ServerValue::toInteger(friendInfo.Lifes()) / 10);
}

void CombinePowerViewController::viewDidLoad()
{
    buildViews();
    getFontWithScale();
    placeViews();
    if (m_setup.userStatic) {
        m_goldLabel->setText(ServerValue::toText(m_setup.userStatic->value("GoldCoins")));
        m_diamondLabel->setText(ServerValue::toText(m_setup.userStatic->value("Diamonds")));
        m_staminaLabel->setText(ServerValue::toText(m_setup.userStatic->value("Powers")));
    }
    buildShownList();
}

void CombinePowerViewController::buildViews()
{
    auto *background = new ImageView(ImageLibrary::named("combine_bg.png"), this);
    background->setObjectName("backgroundImage");
    background->setContentMode(ImageView::ContentMode::AspectFill);
    m_background = background;

    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setBackgroundImage("title_btn.png");
    m_backBtn->setText(QStringLiteral("返回"));
    connect(m_backBtn, &platform::ImageButton::clicked, this,
            &CombinePowerViewController::backToHomeBtnClick);

    m_walletBar = new QWidget(this);
    m_walletBar->setObjectName("walletBar");
    const auto addWalletItem = [this](const QString &icon, const QString &labelName,
                                      const QString &buttonName,
                                      void (CombinePowerViewController::*action)()) {
        auto *pill = new QWidget(m_walletBar);
        pill->setObjectName("walletPill");
        pill->setAttribute(Qt::WA_StyledBackground);
        pill->setStyleSheet(
            QStringLiteral("#walletPill { background-color: rgba(40, 20, 0, 150); border-radius: %1px; }")
                .arg(qRound(Scale::pt(16))));
        auto *image = new ImageView(ImageLibrary::named(icon), pill);
        image->setObjectName(labelName + "Icon");
        image->setContentMode(ImageView::ContentMode::AspectFit);
        auto *label = new QLabel(pill);
        label->setObjectName(labelName);
        label->setStyleSheet(QStringLiteral("color: white;"));
        auto *shop = new platform::ImageButton(pill);
        shop->setObjectName(buttonName);
        shop->setAccessibleName(QStringLiteral("+"));
        shop->setBackgroundImage("add_btn.png");
        connect(shop, &platform::ImageButton::clicked, this, action);
        return label;
    };
    m_goldLabel = addWalletItem("golds.png", "goldLabel", "goldShopBtn",
                                &CombinePowerViewController::goGoldShopBtnClick);
    m_diamondLabel = addWalletItem("diamonds.png", "diamondLabel", "diamondShopBtn",
                                   &CombinePowerViewController::goDiamondsBtnClick);
    m_staminaLabel = addWalletItem("car_life.png", "staminaLabel", "powerShopBtn",
                                   &CombinePowerViewController::toPowerShopBtnClick);

    m_friendCombineLabel = new QLabel(QStringLiteral("好友助力"), this);
    m_friendCombineLabel->setObjectName("friendCombineLabel");
    m_friendCombineLabel->setAlignment(Qt::AlignCenter);
    m_friendCombineLabel->setStyleSheet(QStringLiteral("color: white;"));

    m_tableView = new QListWidget(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows draw their own chosen look.
    m_tableView->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; } QListWidget::item, QListWidget::item:selected,"
        " QListWidget::item:hover { background: transparent; border: none; }"));
    m_tableView->viewport()->setAutoFillBackground(false);
    connect(m_tableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseFriendAtRow(m_tableView->row(item)); });

    m_startBtn = new platform::ImageButton(this);
    m_startBtn->setObjectName("startBtn");
    m_startBtn->setBackgroundImage(startBackground);
    m_startBtn->setText(QStringLiteral("开始跑步"));
    connect(m_startBtn, &platform::ImageButton::clicked, this,
            &CombinePowerViewController::startRunningBtnClick);
}

void CombinePowerViewController::getFontWithScale()
{
    m_goldLabel->setFont(Scale::font(14));
    m_diamondLabel->setFont(Scale::font(14));
    m_friendCombineLabel->setFont(Scale::font(24, true));
    m_backBtn->setFont(Scale::font(24, true));
    m_startBtn->setFont(Scale::font(24, true));
    QFont stamina;
    stamina.setPixelSize(14);
    m_staminaLabel->setFont(stamina);
}

void CombinePowerViewController::placeViews()
{
    m_background->setGeometry(rect());
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_walletBar->setGeometry(Scale::rect(0, 72, 375, 36));
    const QList<QWidget *> pills = m_walletBar->findChildren<QWidget *>("walletPill");
    for (int index = 0; index < pills.size(); ++index) {
        QWidget *pill = pills[index];
        pill->setGeometry(Scale::rect(10 + index * 122, 2, 111, 32));
        const QList<QWidget *> parts = pill->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Icon, amount, then the shop's plus button.
        parts[0]->setGeometry(Scale::rect(2, 2, 28, 28));
        parts[1]->setGeometry(Scale::rect(34, 0, 48, 32));
        parts[2]->setGeometry(Scale::rect(82, 3, 26, 26));
    }
    m_friendCombineLabel->setGeometry(Scale::rect(60, 118, 255, 36));
    m_tableView->setGeometry(Scale::rect(10, 162, 355, 420));
    for (int row = 0; row < m_tableView->count(); ++row)
        m_tableView->item(row)->setSizeHint(
            Scale::rect(0, 0, CombineTableViewCell::designWidth, CombineTableViewCell::designHeight).size());
    m_startBtn->setGeometry(Scale::rect(62.5, 594, 250, 56));
}

void CombinePowerViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    if (m_background)
        placeViews();
}

void CombinePowerViewController::buildShownList()
{
    const qint64 ownId = ServerValue::toInteger(m_session.getUserId());
    for (const FriendInfoRef &friendInfo : m_setup.friends)
        if (friendInfo && friendInfo->UserID() != ownId)
            m_shownFriends.append(friendInfo);
    for (const FriendInfoRef &friendInfo : m_shownFriends) {
        auto *item = new QListWidgetItem(m_tableView);
        item->setSizeHint(
            Scale::rect(0, 0, CombineTableViewCell::designWidth, CombineTableViewCell::designHeight).size());
        auto *cell = new CombineTableViewCell;
        fillRow(cell, *friendInfo);
        m_tableView->setItemWidget(item, cell);
    }
}

void CombinePowerViewController::fillRow(CombineTableViewCell *cell, const FriendInfo &friendInfo) const
{
    cell->personImageView()->setPixmap(ImageLibrary::named(
        QStringLiteral("p%1.png").arg(ServerValue::toText(friendInfo.value("PersonId")))));
    cell->powerLabel()->setText(QStringLiteral("体力:%1").arg(friendInfo.Lifes()));
    cell->powerLabel()->setFont(Scale::font(16));
    cell->combineValueLabel()->setText(QString::number(lifeAddedBy(friendInfo)));
    cell->combineValueLabel()->setFont(Scale::font(16, true));
    cell->nickNameLabel()->setText(friendInfo.NickName());
    cell->nickNameLabel()->setFont(Scale::font(15, true));
    platform::ImageLoader::setImage(cell->headerImageView(), friendInfo.HeadImgUrl(),
                                    ImageLibrary::named("defailHead.png"));
}

void CombinePowerViewController::chooseFriendAtRow(int row)
{
    if (row < 0 || row >= m_shownFriends.size())
        return;
    m_currentIndex = QString::number(row);
    m_startBtn->setBackgroundImage(startWithFriendBackground);
    const FriendInfo &chosen = *m_shownFriends.at(row);
    m_fUserId = QJsonValue(chosen.UserID());
    m_addLife = QJsonValue(lifeAddedBy(chosen));
    m_session.saveFriendHeaderImageURL(chosen.HeadImgUrl(), QStringLiteral("friendHeadURL"));
    // The chosen row keeps its look; the list never deselects it.
    m_tableView->setCurrentRow(row);
    for (int each = 0; each < m_tableView->count(); ++each)
        if (auto *cell =
                qobject_cast<CombineTableViewCell *>(m_tableView->itemWidget(m_tableView->item(each))))
            cell->setSelected(each == row);
}

QJsonObject CombinePowerViewController::gameData() const
{
    QJsonObject data{{"GameMode", "Running"}};
    const auto addIfSet = [&data](const QString &key, const QJsonValue &value) {
        if (!ServerValue::isNone(value))
            data.insert(key, value);
    };
    addIfSet("Level_Length", m_setup.Level_Length);
    addIfSet("fUserId", m_fUserId);
    addIfSet("addLife", m_addLife);
    return data;
}

void CombinePowerViewController::startRunningBtnClick()
{
    if (pushUnderWay())
        return;
    // Reached without a distance (the screen was opened after a school run was chosen), the run would have
    // a target of 0 and be won at its first step.
    if (ServerValue::toInteger(m_setup.Level_Length) <= 0) {
        qDebug() << "no distance to run; the start is ignored";
        return;
    }
    pushFromStoryboard(QStringLiteral("runVC"), RunStart{gameData()});
}

void CombinePowerViewController::backToHomeBtnClick()
{
    if (navigationStack() && !pushUnderWay())
        navigationStack()->pop(true);
}

void CombinePowerViewController::goGoldShopBtnClick()
{
    openShop(QStringLiteral("shop"));
}

void CombinePowerViewController::goDiamondsBtnClick()
{
    openShop(QStringLiteral("diamond"));
}

void CombinePowerViewController::toPowerShopBtnClick()
{
    openShop(QStringLiteral("power"));
}

void CombinePowerViewController::openShop(const QString &identifier)
{
    if (!navigationStack() || pushUnderWay())
        return;
    platform::Screen *shop = storyboard()->instantiate(identifier);
    if (!shop)
        return;
    shop->setProperty("userInfo", QVariant::fromValue(m_setup.userStatic));
    shop->setProperty("bigArr", QVariant::fromValue(m_setup.catalogue));
    navigationStack()->push(shop, true);
}

bool CombinePowerViewController::pushUnderWay() const
{
    const platform::NavigationStack *stack = navigationStack();
    return stack && stack->topScreen() != this;
}
