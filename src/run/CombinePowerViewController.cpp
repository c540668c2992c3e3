/*
 * Builds the friend's power screen, with a wallet bar and its three shop buttons, a list of friend
 * rows and a start button, and hands every tap to the model. viewDidLoad builds, sets fonts,
 * places, fills the wallet and loads as many rows as the model shows. Each row is drawn on demand
 * from the model's rowAt. The model's signals come back to redraw the wallet and the chosen row,
 * and to push the run or shop screen or pop back.
 */
#include "run/CombinePowerViewController.h"

#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WalletBar.h"
#include "run/CombineTableViewCell.h"

#include <QLabel>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

// Start button look before any friend is chosen; showChoice switches to startWithFriendBackground
// and nothing switches it back.
const QString startBackground = QStringLiteral("combineStart_normal.png");
const QString startWithFriendBackground = QStringLiteral("combineStart.png");

} // namespace

CombinePowerViewController::CombinePowerViewController(CombinePowerModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // walletChanged can arrive before viewDidLoad, which is why showWallet checks that the bar
    // exists.
    connect(m_model, &CombinePowerModel::walletChanged, this, &CombinePowerViewController::showWallet);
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
    showWallet();
    // The row count is read once here; the list shows that many rows until it is reloaded.
    m_tableView->reload(int(m_model->shownFriends().size()));
}

void CombinePowerViewController::showWallet()
{
    // Before buildViews the bar does not exist yet.
    if (!m_walletBar)
        return;
    m_walletBar->setAmount(shop::Gold, m_model->goldText());
    m_walletBar->setAmount(shop::Diamond, m_model->diamondText());
    m_walletBar->setAmount(shop::Stamina, m_model->staminaText());
}

void CombinePowerViewController::buildViews()
{
    auto *background = new ImageView(ImageLibrary::named("combine_bg.png"), this);
    background->setObjectName("backgroundImage");
    background->setContentMode(ImageView::ContentMode::AspectFill);
    m_background = background;

    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this,
            &CombinePowerViewController::backToHomeBtnClick);

    // The entries in the catalogue's order.
    m_walletBar = new platform::WalletBar(platform::WalletBar::Look::Pills,
                                          {{"golds.png", "goldLabel", "goldShopBtn"},
                                           {"diamonds.png", "diamondLabel", "diamondShopBtn"},
                                           {"car_life.png", "staminaLabel", "powerShopBtn"}},
                                          this);
    // Entry indexes follow the order given to the bar: 0 gold, 1 diamonds, 2 stamina; any other
    // index does nothing.
    connect(m_walletBar, &platform::WalletBar::addTapped, this, [this](int entry) {
        switch (entry) {
        case 0:
            goGoldShopBtnClick();
            break;
        case 1:
            goDiamondsBtnClick();
            break;
        case 2:
            toPowerShopBtnClick();
            break;
        }
    });

    m_friendCombineLabel = new QLabel(QStringLiteral("好友助力"), this);
    m_friendCombineLabel->setObjectName("friendCombineLabel");
    m_friendCombineLabel->setAlignment(Qt::AlignCenter);
    m_friendCombineLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(platform::Theme::css(platform::Theme::Colour::LightText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(CombineTableViewCell::designHeight);
    // Each row is filled from the model when the list asks for it, so its data come from the
    // snapshot taken when the model was made.
    m_tableView->setRows<CombineTableViewCell>(
        [this](CombineTableViewCell &cell, int row) { fillRow(&cell, m_model->rowAt(row)); });
    connect(m_tableView, &platform::RowList::rowTapped, this, &CombinePowerViewController::chooseFriendAtRow);

    m_startBtn = new platform::ImageButton(this);
    m_startBtn->setObjectName("startBtn");
    m_startBtn->setBackgroundImage(startBackground);
    m_startBtn->setText(QStringLiteral("开始跑步"));
    connect(m_startBtn, &platform::ImageButton::clicked, this,
            &CombinePowerViewController::startRunningBtnClick);
}

void CombinePowerViewController::getFontWithScale()
{
    // Gold and diamond amounts get a scaled size 14, while the stamina amount below gets a plain
    // 14-pixel font that does not go through Scale.
    m_walletBar->amountLabel(shop::Gold)->setFont(Scale::font(14));
    m_walletBar->amountLabel(shop::Diamond)->setFont(Scale::font(14));
    m_friendCombineLabel->setFont(Scale::font(24, true));
    m_startBtn->setFont(Scale::font(24, true));
    QFont stamina;
    stamina.setPixelSize(14);
    m_walletBar->amountLabel(shop::Stamina)->setFont(stamina);
}

void CombinePowerViewController::placeViews()
{
    m_background->setGeometry(rect());
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_walletBar->setGeometry(Scale::rect(0, 72, 375, 36));
    m_friendCombineLabel->setGeometry(Scale::rect(60, 118, 255, 36));
    m_tableView->setGeometry(Scale::rect(10, 162, 355, 420));
    m_startBtn->setGeometry(Scale::rect(62.5, 594, 250, 56));
}

void CombinePowerViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_background is null until viewDidLoad has built the views, so a resize before that has
    // nothing to place.
    if (m_background)
        placeViews();
}

void CombinePowerViewController::fillRow(CombineTableViewCell *cell, const CombinePowerModel::Row &row) const
{
    cell->personImageView()->setPixmap(ImageLibrary::named(row.personImage));
    cell->powerLabel()->setText(row.power);
    // Fonts are set on every fill, so a reused cell always ends up with these sizes.
    cell->powerLabel()->setFont(Scale::font(16));
    cell->combineValueLabel()->setText(row.lifeAdded);
    cell->combineValueLabel()->setFont(Scale::font(16, true));
    cell->nickNameLabel()->setText(row.nickName);
    cell->nickNameLabel()->setFont(Scale::font(15, true));
    // The head image is asked for by the row's URL, with defailHead.png passed along to the
    // loader.
    platform::ImageLoader::setImage(cell->headerImageView(), row.headImageUrl,
                                    ImageLibrary::named("defailHead.png"));
}

void CombinePowerViewController::chooseFriendAtRow(int row)
{
    m_model->chooseFriendAtRow(row);
}

void CombinePowerViewController::showChoice(int row)
{
    // Any choice switches the start button to its with-friend look.
    m_startBtn->setBackgroundImage(startWithFriendBackground);
    // The chosen row keeps its look; the list never deselects it.
    m_tableView->setCurrentRow(row);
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
    // The shop screen is found by the identifier of its catalogue entry.
    pushScreen(ShopArguments::screenIdentifier(which), arguments);
}
