#include "run/CombinePowerViewController.h"

#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "run/CombineTableViewCell.h"

#include <QLabel>
#include <QListWidget>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

const QString startBackground = QStringLiteral("combineStart_normal.png");
const QString startWithFriendBackground = QStringLiteral("combineStart.png");

} // namespace

CombinePowerViewController::CombinePowerViewController(const RunSetup &setup, TokenManage &session,
                                                       QWidget *parent)
    : platform::Screen(parent), m_model(new CombinePowerModel(setup, session, this))
{
    connect(m_model, &CombinePowerModel::choiceChanged, this, &CombinePowerViewController::showChoice);
    connect(m_model, &CombinePowerModel::openRun, this, [this](const RunStart &start) { pushScreen(start); });
    connect(m_model, &CombinePowerModel::openShop, this, &CombinePowerViewController::openShop);
    connect(m_model, &CombinePowerModel::goBack, this, &CombinePowerViewController::popScreen);
}

void CombinePowerViewController::viewDidLoad()
{
    buildViews();
    getFontWithScale();
    placeViews();
    m_goldLabel->setText(m_model->goldText());
    m_diamondLabel->setText(m_model->diamondText());
    m_staminaLabel->setText(m_model->staminaText());
    buildRows();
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

void CombinePowerViewController::buildRows()
{
    for (int row = 0; row < m_model->shownFriends().size(); ++row) {
        auto *item = new QListWidgetItem(m_tableView);
        item->setSizeHint(
            Scale::rect(0, 0, CombineTableViewCell::designWidth, CombineTableViewCell::designHeight).size());
        auto *cell = new CombineTableViewCell;
        fillRow(cell, m_model->rowAt(row));
        m_tableView->setItemWidget(item, cell);
    }
}

void CombinePowerViewController::fillRow(CombineTableViewCell *cell, const CombinePowerModel::Row &row) const
{
    cell->personImageView()->setPixmap(ImageLibrary::named(row.personImage));
    cell->powerLabel()->setText(row.power);
    cell->powerLabel()->setFont(Scale::font(16));
    cell->combineValueLabel()->setText(row.lifeAdded);
    cell->combineValueLabel()->setFont(Scale::font(16, true));
    cell->nickNameLabel()->setText(row.nickName);
    cell->nickNameLabel()->setFont(Scale::font(15, true));
    platform::ImageLoader::setImage(cell->headerImageView(), row.headImageUrl,
                                    ImageLibrary::named("defailHead.png"));
}

void CombinePowerViewController::chooseFriendAtRow(int row)
{
    m_model->chooseFriendAtRow(row);
}

void CombinePowerViewController::showChoice(int row)
{
    m_startBtn->setBackgroundImage(startWithFriendBackground);
    // The chosen row keeps its look; the list never deselects it.
    m_tableView->setCurrentRow(row);
    for (int each = 0; each < m_tableView->count(); ++each)
        if (auto *cell =
                qobject_cast<CombineTableViewCell *>(m_tableView->itemWidget(m_tableView->item(each))))
            cell->setSelected(each == row);
}

void CombinePowerViewController::startRunningBtnClick()
{
    m_model->start();
}

void CombinePowerViewController::backToHomeBtnClick()
{
    m_model->back();
}

void CombinePowerViewController::goGoldShopBtnClick()
{
    m_model->visitShop(shop::Gold);
}

void CombinePowerViewController::goDiamondsBtnClick()
{
    m_model->visitShop(shop::Diamond);
}

void CombinePowerViewController::toPowerShopBtnClick()
{
    m_model->visitShop(shop::Stamina);
}

void CombinePowerViewController::openShop(shop::EntryIndex which, const ShopArguments &arguments)
{
    pushScreen(ShopArguments::screenIdentifier(which), arguments);
}
