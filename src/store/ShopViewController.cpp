/*
 * Runs a shop screen as a view over its ShopModel. The constructor wires the model's signals, and
 * viewDidLoad then builds the views, places them, shows the wallet and fills the rows, in that
 * order. Taps go back to the model: a plus in the wallet goes to openOtherShop, a row to buy and
 * the back button to back. The model answers with signals: walletChanged refreshes the amounts,
 * openShop pushes another shop and goBack pops past all of them. The views stay null until
 * viewDidLoad, so showWallet and resizeEvent check for them first.
 */
#include "store/ShopViewController.h"

#include "model/CharacterSetup.h"
#include "model/MainMenu.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/WalletBar.h"
#include "store/ShopTableViewCell.h"

#include <QLabel>

using platform::Animations;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

// The sign's two pictures, one cycle in 0.8 s; the star turns once in 2 s.
const QString blinkImages[] = {QStringLiteral("qiepian_27.png"), QStringLiteral("qiepian_41.png")};
constexpr int blinkStepMs = 400;
constexpr int fanTurnMs = 2000;

} // namespace

ShopViewController::ShopViewController(ShopModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // The wallet can change before the views exist, so showWallet returns early in that case.
    connect(m_model, &ShopModel::walletChanged, this, &ShopViewController::showWallet);
    connect(m_model, &ShopModel::openShop, this,
            [this](shop::EntryIndex entry, const ShopArguments &arguments) {
                // Each shop entry maps to its own screen identifier, so the new shop is pushed on
                // top of this one.
                pushScreen(ShopArguments::screenIdentifier(entry), arguments);
            });
    connect(m_model, &ShopModel::goBack, this, &ShopViewController::goBack);
    // Only the interval is set here. viewDidAppear starts the timer and viewDidDisappear stops it,
    // so a hidden shop does not keep swapping pictures.
    m_blinkTimer.setInterval(blinkStepMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, &ShopViewController::blink);
}

void ShopViewController::viewDidLoad()
{
    // The order matters: placeViews, showWallet and reloadRows all use views that buildViews
    // creates.
    buildViews();
    placeViews();
    showWallet();
    reloadRows();
}

void ShopViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    m_blinkTimer.start();
    // A new appearance starts the turn afresh rather than adding a second one.
    Animations::removeAll(m_fanImageView);
    Animations::rotateForever(m_fanImageView, fanTurnMs);
}

void ShopViewController::viewDidDisappear(bool animated)
{
    platform::Screen::viewDidDisappear(animated);
    m_blinkTimer.stop();
    // This stops the endless turn while the screen is off; viewDidAppear adds it back.
    Animations::removeAll(m_fanImageView);
}

void ShopViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "shopView", platform::ScreenChrome::Ground::Sky);

    // The entries in the catalogue's order; the plus of another shop's entry opens that shop.
    m_walletBar = new platform::WalletBar(platform::WalletBar::Look::Pills,
                                          {{"golds.png", "goldLabel", "goldShopBtn"},
                                           {"diamonds.png", "diamondLabel", "diamondShopBtn"},
                                           {"car_life.png", "powerLabel", "powerShopBtn"}},
                                          this);
    // The loop index is cast straight to shop::EntryIndex, so the bar's entry order must match
    // that enum's order. A plus appears only for entries the model lists in otherShops.
    for (int entry = 0; entry < m_walletBar->count(); ++entry) {
        m_walletBar->amountLabel(entry)->setFont(Scale::font(14));
        m_walletBar->addButton(entry)->setVisible(m_model->otherShops().contains(shop::EntryIndex(entry)));
    }
    connect(m_walletBar, &platform::WalletBar::addTapped, m_model,
            [this](int entry) { m_model->openOtherShop(shop::EntryIndex(entry)); });

    m_headerView = new ImageView(ImageLibrary::named(QStringLiteral("qiepian_bg09.png")), this);
    m_fanImageView = new ImageView(ImageLibrary::named(QStringLiteral("shop_star.png")), this);
    m_fanImageView->setObjectName("fanImageView");
    m_fanImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_blinkView = new ImageView(ImageLibrary::named(blinkImages[0]), this);
    m_blinkView->setObjectName("blinkView");
    m_titleView = new ImageView(ImageLibrary::named(m_model->titleImage()), this);
    m_titleView->setObjectName("titleView");

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(ShopTableViewCell::rowHeight);
    m_tableView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: "
                                              "transparent; }"));
    // Only the diamond shop puts prices on buttons. The flag is read once, when the row filler is
    // made.
    const bool priceOnButton = m_model->kind() == shop::Diamond;
    m_tableView->setRows<ShopTableViewCell>([this, priceOnButton](ShopTableViewCell &cell, int index) {
        // QList::value gives a default-constructed Row for an index outside the rows, instead of
        // reading out of range.
        const ShopModel::Row row = m_model->rows().value(index);
        cell.fill(row.image, row.amount, row.price, priceOnButton);
    });
    // A tap on a row passes the row's index straight to buy. Taps on a row's price button are not
    // row taps.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &ShopModel::buy);

    m_backButton = new platform::ImageButton(this);
    m_backButton->setObjectName("backButton");
    m_backButton->setBackgroundImage(QStringLiteral("back_btn.png"));
    connect(m_backButton, &platform::ImageButton::clicked, this, &ShopViewController::backBtnClick);
}

void ShopViewController::placeViews()
{
    const int width = this->width();
    const int height = this->height();
    m_walletBar->setGeometry(Scale::rect(0, 22, 375, 36));
    // The header keeps 14 pixels of margin on each side, so its width follows the screen while its
    // height scales.
    m_headerView->setGeometry(14, 68, width - 28, Scale::px(115));
    const QRect blink(Scale::px(89), 65, Scale::px(198), Scale::px(94));
    m_blinkView->setGeometry(blink);
    const QSize title(Scale::px(122), Scale::px(36));
    // The title is centred on the sign's centre, moved 10 scaled points down. The star below
    // shares the sign's exact centre.
    m_titleView->setGeometry(blink.center().x() - title.width() / 2,
                             blink.center().y() + Scale::px(10) - title.height() / 2, title.width(),
                             title.height());
    const int fanSide = Scale::px(120);
    m_fanImageView->setGeometry(blink.center().x() - fanSide / 2, blink.center().y() - fanSide / 2, fanSide,
                                fanSide);
    // Screens narrower than 375 start the list at a fixed 175, and wider ones at the scaled 190.
    // On a 667-high screen the back button's top is 606 and the list ends at 601, five above it.
    const int tableTop = width < 375 ? 175 : Scale::px(190);
    const int backTop = height - 51 - 10;
    m_tableView->setGeometry(0, tableTop, width, backTop - 5 - tableTop);
    m_backButton->setGeometry(15, backTop, 50, 51);
}

void ShopViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Resizes can arrive before viewDidLoad has built anything. m_walletBar is the first view
    // buildViews makes, so it marks that the views exist.
    if (m_walletBar)
        placeViews();
}

void ShopViewController::showWallet()
{
    if (!m_walletBar)
        return;
    m_walletBar->setAmount(shop::Gold, m_model->goldText());
    m_walletBar->setAmount(shop::Diamond, m_model->diamondsText());
    m_walletBar->setAmount(shop::Stamina, m_model->staminaText());
}

void ShopViewController::reloadRows()
{
    // The row count is read afresh from the model; each visible row is then filled by the filler
    // set in buildViews.
    m_tableView->reload(int(m_model->rows().size()));
}

void ShopViewController::blink()
{
    m_blinkLit = !m_blinkLit;
    // The pictures alternate on each tick: lit shows the second and unlit the first, which is also
    // the picture the view starts with.
    m_blinkView->setPixmap(ImageLibrary::named(blinkImages[m_blinkLit ? 1 : 0]));
}

void ShopViewController::backBtnClick()
{
    // This only asks the model. Screens are popped when the model emits goBack, which the
    // constructor wires to goBack here.
    m_model->back();
}

void ShopViewController::goBack()
{
    // Past every shop at once; nothing when neither screen is in the stack.
    if (!popToScreen<CharacterSetup>())
        popToScreen<MainMenu>();
}
