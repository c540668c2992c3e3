/*
 * Builds the games screen's widgets and keeps them in step with TreasureHuntGameModel: tab, button
 * and row taps go to the model, and the model's signals come back as page switches, table reloads
 * and screens pushed or popped. viewDidLoad builds and places every view before calling load,
 * because load at once emits pageSelected and gamesChanged, which reach the tab buttons, the pager
 * and the tables. Tables do not hold their rows; each reload takes a row count and fillRow asks
 * the model for each row's text. Geometry comes from design points through Scale and from
 * HuntGameCollectionViewLayout for the current width, and is worked out again on every resize once
 * the views exist.
 */
#include "games/TreasureHuntGameViewController.h"

#include "games/GameTableViewCell.h"
#include "games/HuntGameCollectionViewCell.h"
#include "games/HuntGameCollectionViewCell2.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/PagingView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

using Page = TreasureHuntGameViewController::Page;

// The pages in tag order; indexOf maps Joined (1) to 0, Created (2) to 1 and Search (3) to 2, the
// same numbering the model uses for its own arrays.
constexpr Page pages[] = {Page::Joined, Page::Created, Page::Search};

int indexOf(Page page)
{
    return int(page) - 1;
}

} // namespace

TreasureHuntGameViewController::TreasureHuntGameViewController(TreasureHuntGameModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void TreasureHuntGameViewController::connectModel()
{
    connect(m_model, &TreasureHuntGameModel::pageSelected, this,
            &TreasureHuntGameViewController::showSelectedPage);
    connect(m_model, &TreasureHuntGameModel::gamesChanged, this, &TreasureHuntGameViewController::showGames);
    connect(m_model, &TreasureHuntGameModel::openGameInfo, this,
            [this](const GameInfoSetup &setup) { pushScreen(setup); });
    connect(m_model, &TreasureHuntGameModel::openGameForm, this,
            [this](const GameFormSetup &setup) { pushScreen(setup); });
    connect(m_model, &TreasureHuntGameModel::openGameStatus, this,
            [this](const GameStatusSetup &setup) { pushScreen(setup); });
    connect(m_model, &TreasureHuntGameModel::openGameLevels, this,
            [this](const GameLevels &levels) { pushScreen(levels); });
    connect(m_model, &TreasureHuntGameModel::goBack, this, &TreasureHuntGameViewController::popScreen);
}

void TreasureHuntGameViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // Loading last: the model's first signals call showSelectedPage and showGames, which use the
    // pager, the tab buttons and the tables built above.
    m_model->load();
}

void TreasureHuntGameViewController::viewDidAppear(bool animated)
{
    // The base runs first; the model then fetches the selected list again on every appearance
    // after the first.
    platform::Screen::viewDidAppear(animated);
    m_model->appeared();
}

// Views

void TreasureHuntGameViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "treasureHuntGameView", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &TreasureHuntGameViewController::backBtnClick);
    m_titleLabel = platform::ScreenChrome::addTitle(this, QStringLiteral("寻宝比赛"));

    m_addGameBtn = new platform::ImageButton(this);
    m_addGameBtn->setObjectName("addGameBtn");
    m_addGameBtn->setBackgroundImage("add_btn.png");
    connect(m_addGameBtn, &platform::ImageButton::clicked, this,
            &TreasureHuntGameViewController::addGameBtnClick);

    // Object names and titles of the tabs, listed in page order, so the entry at an index belongs
    // to the tab whose tag is that index plus one.
    const struct
    {
        const char *name;
        QString title;
    } tabs[] = {{"firstButton", QStringLiteral("已加入")},
                {"createdTabButton", QStringLiteral("已创建")},
                {"searchTabButton", QStringLiteral("搜索")}};
    // %3 fills two places: the rim colour is the border of every tab and the text colour of the
    // checked tab.
    const QString tabStyle = QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %3;"
                                            " border-radius: 10px; }"
                                            " QPushButton:checked { background: %4; color: %3; }")
                                 .arg(Theme::css(Colour::PanelGround), Theme::css(Colour::RowText),
                                      Theme::css(Colour::ButtonRim), Theme::css(Colour::OrangeButton));
    for (int index = 0; index < HuntGameCollectionViewLayout::itemCount; ++index) {
        auto *button = new QPushButton(tabs[index].title, this);
        button->setObjectName(tabs[index].name);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Scale::font(16, true));
        button->setStyleSheet(tabStyle);
        // Tags run from 1, matching Page's values, so btnClick can cast a tag straight back to a
        // Page.
        const int tag = index + 1;
        platform::setTag(button, tag);
        connect(button, &QPushButton::clicked, this, [this, tag] { btnClick(tag); });
        m_tabButtons[index] = button;
    }

    buildPages();

    m_progressView = new platform::ScreenSpinner(this);
}

void TreasureHuntGameViewController::buildPages()
{
    m_collectionView = new platform::PagingView(this);
    m_collectionView->setObjectName("collectionView");
    // The search page is made before the loop so its field and button can be wired here; the loop
    // then uses it as the Search cell rather than a plain cell.
    auto *searchPage = new HuntGameCollectionViewCell2;
    m_searchBar = searchPage->searchBar();
    m_searchButton = searchPage->searchButton();
    connect(m_searchBar, &QLineEdit::returnPressed, this, &TreasureHuntGameViewController::searchBtnClick);
    connect(m_searchButton, &QPushButton::clicked, this, &TreasureHuntGameViewController::searchBtnClick);

    for (const Page page : pages) {
        const int index = indexOf(page);
        HuntGameCollectionViewCell *cell = page == Page::Search ? searchPage : new HuntGameCollectionViewCell;
        cell->setObjectName(QStringLiteral("collectionViewCell%1").arg(index));
        platform::RowList *table = cell->tableview();
        platform::setTag(table, index + 1);
        table->setRowHeight(GameTableViewCell::designHeight);
        // Each table's filler captures its own page, so rows are always read from that page's list
        // in the model.
        table->setRows<GameTableViewCell>(
            [this, page](GameTableViewCell &row, int at) { fillRow(row, page, at); });
        // The row number is passed through unchecked; selectGame ignores rows outside the list.
        connect(table, &platform::RowList::rowTapped, this,
                [this, page](int row) { m_model->selectGame(page, row); });
        m_tables[index] = table;
        m_collectionView->addPage(cell);
    }
}

void TreasureHuntGameViewController::placeViews()
{
    m_layout = HuntGameCollectionViewLayout(width());
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleLabel->setGeometry(Scale::rect(100, 20, 175, 40));
    m_addGameBtn->setGeometry(Scale::rect(327, 23, 34, 34));

    // The pager is exactly one page, centred, so that its pages line up with it.
    const QSize page = m_layout.itemSize();
    // The pager is one page wide and centred: with a 375-wide screen and a 345-wide page its left
    // edge sits at 15.
    const QRect pager(QPoint((width() - page.width()) / 2, qRound(Scale::pt(132))), page);
    // With a 345-wide page each tab slot is 115 wide; if the gap rounds to 4, each tab is 111
    // wide, starting 2 inside its slot at 17, 132 and 247.
    const int tabWidth = page.width() / HuntGameCollectionViewLayout::itemCount;
    const int tabGap = qRound(Scale::pt(4));
    for (int index = 0; index < HuntGameCollectionViewLayout::itemCount; ++index)
        m_tabButtons[index]->setGeometry(pager.left() + index * tabWidth + tabGap / 2, qRound(Scale::pt(80)),
                                         tabWidth - tabGap, qRound(Scale::pt(40)));
    for (int index = 0; index < HuntGameCollectionViewLayout::itemCount; ++index)
        m_tables[index]->parentWidget()->setGeometry(m_layout.itemFrame(index));
    m_collectionView->setContentSize(m_layout.contentSize());
    m_collectionView->setGeometry(pager);

    m_progressView->centre();
}

void TreasureHuntGameViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the views, and placeViews would use missing
    // widgets; the pager, made during the build, marks that they exist.
    if (m_collectionView)
        placeViews();
}

platform::RowList *TreasureHuntGameViewController::table(Page page) const
{
    return m_tables[indexOf(page)];
}

void TreasureHuntGameViewController::fillRow(GameTableViewCell &cell, Page page, int index) const
{
    const TreasureHuntGameModel::Row row = m_model->rowAt(page, index);
    cell.gameNameLabel()->setText(row.gameName);
    cell.gameDateLabel()->setText(row.gameDate);
    cell.personsLabel()->setText(row.persons);
    cell.didCountLabel()->setText(row.didCount);
    cell.addressLabel()->setText(row.address);
    // Joined rows use one pressed image, and created and search rows share the other.
    cell.setSelectedBackgroundImage(page == Page::Joined ? QStringLiteral("selected.png")
                                                         : QStringLiteral("bar12_press.png"));
}

void TreasureHuntGameViewController::showSelectedPage(Page page)
{
    // Each button's tag is compared with the page, so only the selected tab is checked and the
    // others are unchecked.
    m_collectionView->setContentOffset(m_layout.contentOffsetForTab(int(page)), true);
    for (QPushButton *button : m_tabButtons)
        button->setChecked(platform::tag(button) == int(page));
}

void TreasureHuntGameViewController::showGames(Page page)
{
    // Reloading passes only the row count; the table then fills its rows through fillRow.
    table(page)->reload(int(m_model->games(page).size()));
}

void TreasureHuntGameViewController::showLoading(bool loading)
{
    // The model can report loading before buildViews has made the spinner, and that report is
    // dropped.
    if (!m_progressView)
        return;
    m_progressView->setSpinning(loading);
}

// Actions

void TreasureHuntGameViewController::btnClick(int tag)
{
    // The cast relies on the tags 1 to 3 being Page's own values.
    m_model->selectPage(Page(tag));
}

void TreasureHuntGameViewController::backBtnClick()
{
    m_model->back();
}

void TreasureHuntGameViewController::addGameBtnClick()
{
    m_model->addGame();
}

void TreasureHuntGameViewController::searchBtnClick()
{
    // Both Enter in the field and the search button come here; focus leaves the field before the
    // search starts.
    endEditing();
    m_model->search(m_searchBar->text());
}

void TreasureHuntGameViewController::endEditing()
{
    QWidget *editing = QApplication::focusWidget();
    // Only a widget inside this screen loses focus; focus elsewhere in the application is left
    // alone.
    if (editing && isAncestorOf(editing))
        editing->clearFocus();
}

void TreasureHuntGameViewController::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the screen itself ends any editing before the base handles it.
    endEditing();
    platform::Screen::mousePressEvent(event);
}
