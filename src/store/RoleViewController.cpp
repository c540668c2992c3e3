/*
 * Builds the character screen's widgets over a RoleModel and keeps them showing the model's state.
 * The model's signals drive the refreshes: a page change refills the three carousel pictures and
 * the thumbnail, a display change refills the panel, level digits, purchase button and top-level
 * badge, and a wallet change refills the two amounts. Taps, arrows and swipes go straight back to
 * the model's click methods, and the model answers through those same signals. The widgets exist
 * only after viewDidLoad has built them, so every refresh and resizeEvent first checks that they
 * are there. Layout is given in design points through Scale and is worked out again on every
 * resize.
 */
#include "store/RoleViewController.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PagingView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WalletBar.h"

#include <QLabel>

using Colour = platform::Theme::Colour;
using platform::ImageButton;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;

namespace {

// The carousel's middle page, where it rests.
constexpr int middlePage = 1;
// The level digits: their size and their step from the left, in design points.
constexpr double digitLeft = 245;
constexpr double digitStep = 17;
constexpr double digitWidth = 11;
constexpr double digitHeight = 25;

// Indices into the wallet bar, in the order buildViews hands it its two entries: gold first,
// diamonds second.
enum WalletEntry
{
    Gold = 0,
    Diamond = 1
};

const QString levelColour = QStringLiteral("red");

ImageView *addImage(QWidget *parent, const QString &name, const char *objectName = "")
{
    // With no name the view starts empty; the thumbnail, price icon and level digits get their
    // pictures later from the model's display.
    auto *view = name.isEmpty() ? new ImageView(parent) : new ImageView(ImageLibrary::named(name), parent);
    view->setObjectName(QLatin1String(objectName));
    return view;
}

} // namespace

// Only the model's signals are wired here; the widgets come later in viewDidLoad, which is why
// each slot connected here must cope with being called before they exist.
RoleViewController::RoleViewController(RoleModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &RoleModel::pageChanged, this, &RoleViewController::updateImageView);
    connect(m_model, &RoleModel::displayChanged, this, &RoleViewController::showDisplay);
    connect(m_model, &RoleModel::walletChanged, this, &RoleViewController::showWallet);
    connect(m_model, &RoleModel::openShop, this, [this](const ShopArguments &arguments) {
        // Every shop opened from this screen is the gold shop, with whatever arguments the model
        // emits.
        pushScreen(ShopArguments::screenIdentifier(shop::Gold), arguments);
    });
    connect(m_model, &RoleModel::goBack, this, [this] { popScreen(); });
}

// Views are built and placed first, then filled from the model's current state, and only then is
// the record requested, so a display change it brings finds the widgets in place.
void RoleViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    updateImageView();
    showDisplay();
    showWallet();
    m_model->showPersonInfo();
}

QLabel *RoleViewController::addLabel(QWidget *parent, const char *name, int pixelSize, const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Scale::font(pixelSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return label;
}

ImageButton *RoleViewController::addImageButton(const char *name, const QString &image)
{
    auto *button = new ImageButton(this);
    button->setObjectName(QLatin1String(name));
    button->setBackgroundImage(image);
    return button;
}

void RoleViewController::buildViews()
{
    m_background = addImage(this, QStringLiteral("bgshare.png"));

    m_walletBar = new platform::WalletBar(
        platform::WalletBar::Look::Pills,
        {{"golds.png", "goldLabel", "goldShopButton"}, {"diamonds.png", "diamondLabel", "diamondShopButton"}},
        this);
    for (int entry = 0; entry < m_walletBar->count(); ++entry)
        m_walletBar->amountLabel(entry)->setFont(Scale::font(14));
    // Diamonds are not sold from here.
    m_walletBar->addButton(Diamond)->hide();
    // Only the gold entry reacts; the diamond plus button is hidden, and a tap reported for it
    // would do nothing.
    connect(m_walletBar, &platform::WalletBar::addTapped, this, [this](int entry) {
        if (entry == Gold)
            m_model->toGoldShopButtonClick();
    });

    m_titleBar = addImage(this, QStringLiteral("bar5.png"));
    m_titleLabel = addLabel(m_titleBar, "titleLabel", 18, Theme::css(Colour::LightText));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(QStringLiteral("选择角色"));
    m_backButton = addImageButton("backButton", QStringLiteral("back_btn.png"));
    connect(m_backButton, &ImageButton::clicked, m_model, &RoleModel::backButtonClick);

    buildCarousel();
    buildPanels();
}

void RoleViewController::buildCarousel()
{
    m_carousel = new platform::PagingView(this);
    m_carousel->setObjectName("carousel");
    // Three pages side by side in strip order, so index 0 is the previous character, 1 the current
    // and 2 the next, as updateImageView fills them.
    for (const char *name : {"previousImageView", "currentImageView", "nextImageView"}) {
        auto *page = new ImageView;
        page->setObjectName(QLatin1String(name));
        page->setContentMode(ImageView::ContentMode::AspectFit);
        m_carousel->addPage(page);
        m_pages.append(page);
    }
    // Where a swipe ends is judged against the middle page in pageTurned.
    connect(m_carousel, &platform::PagingView::turned, this, &RoleViewController::pageTurned);

    m_leftButton = addImageButton("leftButton", QStringLiteral("btn_left.png"));
    connect(m_leftButton, &ImageButton::clicked, m_model, &RoleModel::leftButtonClick);
    m_rightButton = addImageButton("rightButton", QStringLiteral("btn_right.png"));
    connect(m_rightButton, &ImageButton::clicked, m_model, &RoleModel::rightButtonClick);

    m_selectButton = addImageButton("selectPersonButton", QStringLiteral("btnyellow_btn.png"));
    m_selectButton->setText(QStringLiteral("选择角色"));
    m_selectButton->setFont(Scale::font(15));
    connect(m_selectButton, &ImageButton::clicked, m_model, &RoleModel::selectPersonButtonClick);
}

void RoleViewController::buildPanels()
{
    m_infoPanel = new QWidget(this);
    m_infoPanel->setObjectName("infoPanel");
    m_infoPanel->setAttribute(Qt::WA_StyledBackground);
    m_infoPanel->setStyleSheet(QStringLiteral("#infoPanel { background: white; }"));
    m_lifeLabel = addLabel(m_infoPanel, "lifeLabel", 17, Theme::css(Colour::PanelText));
    m_rangeLabel = addLabel(m_infoPanel, "rangeLabel", 17, Theme::css(Colour::PanelText));
    // The level label is a child of the screen, not of the panel, so its rectangle below is in
    // screen coordinates and lies over the panel; the level digits are placed the same way.
    m_levelLabel = addLabel(this, "levelLabel", 17, levelColour);

    m_bottomBar = addImage(this, QStringLiteral("bar2.png"));
    m_thumbnail = addImage(this, QString(), "thumbnailImageView");
    m_thumbnail->setContentMode(ImageView::ContentMode::AspectFit);
    m_purchaseButton = addImageButton("purchaseButton", QStringLiteral("btngreenbtn.png"));
    m_purchaseButton->setFont(Scale::font(14));
    connect(m_purchaseButton, &ImageButton::clicked, m_model, &RoleModel::buyOrUpgradeButtonClick);
    m_priceIcon = addImage(this, QString(), "priceIcon");
    m_priceIcon->setContentMode(ImageView::ContentMode::AspectFit);
    m_topLevelImage = addImage(this, QStringLiteral("toplevel.png"), "topLevelImage");
    m_topLevelLabel = addLabel(this, "topLevelLabel", 17, Theme::css(Colour::LevelText));
    m_topLevelLabel->setAlignment(Qt::AlignCenter);
    m_topLevelLabel->setText(QStringLiteral("恭喜!已达到最高级别!"));
}

void RoleViewController::placeViews()
{
    const int width = this->width();
    // Screens narrower than 375 pixels get a 10-pixel margin for the back button, info panel and
    // bottom bar; wider ones get 15.
    const int inset = width >= 375 ? 15 : 10;
    m_background->setGeometry(rect());
    // The two pills centred under the top edge.
    m_walletBar->setGeometry(Scale::rect(71, 36, 244, 36));
    m_titleBar->setGeometry(Scale::rect(38, 84, 322, 32));
    m_titleLabel->setGeometry(m_titleBar->rect());
    // The 46-pixel square button is centred on the title bar's vertical middle: its top is the
    // centre minus 23.
    m_backButton->setGeometry(inset, m_titleBar->geometry().center().y() - Scale::px(23), Scale::px(46),
                              Scale::px(46));

    m_carousel->setGeometry(Scale::rect(0, 180, 375, 200));
    const QSize page = m_carousel->size();
    for (int index = 0; index < m_pages.size(); ++index)
        m_pages.at(index)->setGeometry(QRect(QPoint(index * page.width(), 0), page));
    m_carousel->setContentSize({page.width() * int(m_pages.size()), page.height()});
    m_carousel->scrollToPage(middlePage, false);
    // The 60-pixel arrows are centred on the carousel's vertical middle, their top being that
    // centre minus 30.
    const int arrowTop = m_carousel->geometry().center().y() - Scale::px(30);
    m_leftButton->setGeometry(Scale::px(20), arrowTop, Scale::px(30), Scale::px(60));
    m_rightButton->setGeometry(width - Scale::px(40), arrowTop, Scale::px(30), Scale::px(60));
    m_selectButton->setGeometry(Scale::rect(135, 430, 105, 32));

    m_infoPanel->setGeometry(inset, Scale::px(470), width - 2 * inset, Scale::px(70));
    m_lifeLabel->setGeometry(Scale::rect(10, 5, 200, 30));
    m_rangeLabel->setGeometry(Scale::rect(10, 35, 200, 30));
    m_levelLabel->setGeometry(Scale::rect(160, 492, 200, 25));
    // Digits are placed again in showDisplay too, because their count changes with the level.
    placeDigits();

    m_bottomBar->setGeometry(inset, Scale::px(541), width - 2 * inset, Scale::px(100));
    m_thumbnail->setGeometry(Scale::rect(45, 548, 39, 86));
    m_purchaseButton->setGeometry(Scale::rect(200, 571, 142, 40));
    m_priceIcon->setGeometry(Scale::rect(310, 578, 30, 25));
    // The price icon lies over the purchase button's right end: the price is centred in the rest.
    const QRect purchase = m_purchaseButton->geometry();
    // At unit scale the right margin is 200 + 142 − 310 + 4 = 36, so the title is centred in the
    // button's left 106 points, clear of the icon.
    m_purchaseButton->setTitleMargins(
        QMargins(0, 0, purchase.x() + purchase.width() - m_priceIcon->x() + Scale::px(4), 0));
    m_topLevelImage->setGeometry(Scale::rect(250, 550, 63, 69));
    // The label's top sits 20 points above the badge's bottom edge: 550 + 69 − 20 = 599.
    m_topLevelLabel->setGeometry(Scale::rect(190, 550 + 69 - 20, 170, 30));
}

void RoleViewController::placeDigits()
{
    // A long level narrows its digits' step so they stay on the panel.
    const double room = 375 - 15 - digitLeft;
    // Example: room is 375 − 15 − 245 = 115; three digits keep the step 17, since (115 − 11) / 2 =
    // 52 is larger; twelve digits get 104 / 11 ≈ 9.45, and their width shrinks from 11 to 9.45 so
    // neighbours do not overlap.
    const double step = m_digitViews.size() > 1
                            ? qMin(digitStep, (room - digitWidth) / double(m_digitViews.size() - 1))
                            : digitStep;
    for (int index = 0; index < m_digitViews.size(); ++index)
        m_digitViews.at(index)->setGeometry(
            Scale::rect(digitLeft + index * step, 492, qMin(digitWidth, step), digitHeight));
}

void RoleViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_background is the first view buildViews creates, so it marks that the views exist; resizes
    // before viewDidLoad are skipped.
    if (m_background)
        placeViews();
}

void RoleViewController::updateImageView()
{
    // pageChanged can fire before the views are built.
    if (m_pages.isEmpty())
        return;
    m_pages.at(0)->setPixmap(ImageLibrary::named(m_model->previousImage()));
    m_pages.at(1)->setPixmap(ImageLibrary::named(m_model->currentImage()));
    m_pages.at(2)->setPixmap(ImageLibrary::named(m_model->nextImage()));
    m_thumbnail->setPixmap(ImageLibrary::named(m_model->thumbnailImage()));
    // After the pictures shift, the strip returns to the middle page without animation, so the
    // picture just swiped in stays on screen as the new current one.
    m_carousel->scrollToPage(middlePage, false);
}

// Page 0 holds the previous character and page 2 the next; ending on the middle page changes
// nothing, and the model's pageChanged brings the strip back to the middle.
void RoleViewController::pageTurned(int page)
{
    if (page < middlePage)
        m_model->leftButtonClick();
    else if (page > middlePage)
        m_model->rightButtonClick();
}

void RoleViewController::showDisplay()
{
    // displayChanged can come before the views are built.
    if (!m_background)
        return;
    const RoleDisplay &display = m_model->display();
    m_purchaseButton->setVisible(display.purchaseVisible);
    m_purchaseButton->setText(display.purchaseTitle);
    m_priceIcon->setPixmap(ImageLibrary::named(display.priceIcon));
    // The price icon stays up at the top level, when the purchase button is gone.
    m_priceIcon->setVisible(display.purchaseVisible || display.topLevelVisible);
    m_lifeLabel->setText(display.lifeText);
    m_rangeLabel->setText(display.rangeText);
    m_levelLabel->setVisible(display.captionVisible);
    m_levelLabel->setText(display.captionText);
    m_topLevelImage->setVisible(display.topLevelVisible);
    m_topLevelLabel->setVisible(display.topLevelVisible);

    // Digit views are grown or cut to the number of digit pictures; each new one is shown
    // explicitly, since a child added to a widget already shown stays hidden otherwise.
    while (m_digitViews.size() < display.digitImages.size()) {
        auto *digit = addImage(this, QString(), "levelDigit");
        digit->setContentMode(ImageView::ContentMode::AspectFit);
        digit->show();
        m_digitViews.append(digit);
    }
    while (m_digitViews.size() > display.digitImages.size())
        delete m_digitViews.takeLast();
    for (int index = 0; index < m_digitViews.size(); ++index) {
        // Survivors are renamed by index so each object name matches its position after the count
        // changed.
        m_digitViews.at(index)->setObjectName(QStringLiteral("levelDigit%1").arg(index));
        m_digitViews.at(index)->setPixmap(ImageLibrary::named(display.digitImages.at(index)));
    }
    placeDigits();
}

void RoleViewController::showWallet()
{
    // walletChanged can come before the views are built.
    if (!m_walletBar)
        return;
    m_walletBar->setAmount(Gold, m_model->goldText());
    m_walletBar->setAmount(Diamond, m_model->diamondText());
}
