/*
 * Builds the runners list screen and ties it to its RunningFriendModel in both directions. Widget
 * signals call model methods, and model signals reload the list, stop the spinners, slide the
 * filter panel, or push and pop screens. The view keeps no rules of its own: it reads what it
 * shows from the model, including the panel's state and the note for an empty list. The widgets
 * are made in viewDidLoad and placed again on every resize.
 */
#include "friends/RunningFriendViewController.h"

#include "friends/FilterView.h"
#include "friends/RunningFriendTableViewCell.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using platform::ImageButton;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

RunningFriendViewController::RunningFriendViewController(RunningFriendModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    // Signals are connected before load, so anything that load raises already has a receiver.
    bindModel(m_model);
    connectModel();
    m_model->load();
}

void RunningFriendViewController::connectModel()
{
    connect(m_model, &RunningFriendModel::runnersChanged, this, &RunningFriendViewController::showRunners);
    connect(m_model, &RunningFriendModel::loadingEnded, this, &RunningFriendViewController::endLoading);
    // Any filter change redraws the whole panel from the model's filter rather than updating a
    // single control.
    connect(m_model, &RunningFriendModel::filterChanged, this,
            [this] { m_filterView->render(m_model->filter()); });
    connect(m_model, &RunningFriendModel::panelMoved, this, &RunningFriendViewController::movePanel);
    connect(m_model, &RunningFriendModel::openPlayerCard, this,
            [this](const PlayerCard &card) { pushScreen(card); });
    connect(m_model, &RunningFriendModel::goBack, this, &RunningFriendViewController::popScreen);
    connect(m_model, &RunningFriendModel::goBackToMenu, this, &RunningFriendViewController::popToRootScreen);
}

void RunningFriendViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // The list opens in its refreshing state, and endLoading stops it once the model reports a
    // reply or a failure.
    m_tableView->refreshList()->beginRefreshing();
}

void RunningFriendViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "runningFriendView", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &ImageButton::clicked, this, &RunningFriendViewController::backBtnClick);
    m_homeBtn = new ImageButton(this);
    m_homeBtn->setObjectName("homeBtn");
    m_homeBtn->setBackgroundImage(QStringLiteral("home_btn.png"));
    connect(m_homeBtn, &ImageButton::clicked, this, &RunningFriendViewController::backToHomeVCBtnClick);
    m_selectConditionBtn = new ImageButton(this);
    m_selectConditionBtn->setObjectName("selectConditionBtn");
    m_selectConditionBtn->setBackgroundImage(QStringLiteral("title_btn.png"));
    m_selectConditionBtn->setText(QStringLiteral("筛选"));
    m_selectConditionBtn->setFont(Scale::font(24, true));
    connect(m_selectConditionBtn, &ImageButton::clicked, this,
            &RunningFriendViewController::selectConditionBtnClick);

    // The search bar takes text but searches nothing: the server has no search of runners.
    m_searchBar = new QLineEdit(this);
    m_searchBar->setObjectName("searchBar");
    m_searchBar->setFont(Scale::font(17));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_tableView->setRowHeight(RunningFriendTableViewCell::rowHeight);
    m_tableView->setRows<RunningFriendTableViewCell>(
        [this](RunningFriendTableViewCell &cell, int index) { fillRow(cell, index); });
    // The tapped row index goes straight to the model, which ignores rows out of range.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &RunningFriendModel::selectRunner);
    platform::RefreshList *refresh = m_tableView->refreshList();
    refresh->setLoadMoreEnabled(true);
    connect(refresh, &platform::RefreshList::refreshRequested, m_model, &RunningFriendModel::refresh);
    connect(refresh, &platform::RefreshList::loadMoreRequested, m_model, &RunningFriendModel::loadMore);

    // Where the first row would be; a label leaves presses to its parent, so pulls still reach the list.
    m_emptyNote = new QLabel(m_tableView->viewport());
    m_emptyNote->setObjectName("emptyNote");
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;")
                                   .arg(Theme::css(Colour::PanelGround), Theme::css(Colour::RowText)));
    // The note stays hidden until showRunners finds a note to show.
    m_emptyNote->hide();

    m_filterView = new FilterView(this);
    connectFilterView();
}

void RunningFriendViewController::connectFilterView()
{
    connect(m_filterView, &FilterView::clearClicked, m_model, &RunningFriendModel::closeFilterPanel);
    connect(m_filterView, &FilterView::sureClicked, m_model, &RunningFriendModel::applyFilter);
    connect(m_filterView, &FilterView::sexClicked, m_model, &RunningFriendModel::chooseSex);
    connect(m_filterView, &FilterView::ageListClicked, m_model, &RunningFriendModel::toggleAgeList);
    connect(m_filterView, &FilterView::distanceListClicked, m_model, &RunningFriendModel::toggleDistanceList);
    connect(m_filterView, &FilterView::ageChosen, m_model, &RunningFriendModel::chooseAge);
    connect(m_filterView, &FilterView::distanceChosen, m_model, &RunningFriendModel::chooseDistance);
}

void RunningFriendViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_homeBtn->setGeometry(Scale::rect(227, 20, 44, 40));
    m_selectConditionBtn->setGeometry(Scale::rect(281, 20, 84, 40));
    m_searchBar->setGeometry(Scale::rect(10, 70, 355, 34));
    // The list starts at 112 design points, just under the search bar (70 + 34 = 104), and takes
    // the rest of the height.
    m_tableView->setGeometry(QRect(0, qRound(Scale::pt(112)), width(), height() - qRound(Scale::pt(112))));
    m_emptyNote->setGeometry(Scale::rect(20, 20, 335, 60));
    m_emptyNote->setFont(Scale::font(17));
    m_filterView->resize(size());
    // The panel is placed from the model's state, so a resize never moves a shown panel away or
    // brings a hidden one in.
    m_filterView->place(m_model->isPanelShown() ? FilterView::Place::Rest : FilterView::Place::OutOfSight);
    // Raising the panel last lets it cover the list and the buttons.
    m_filterView->raise();
}

void RunningFriendViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_filterView is made last in buildViews, so while it is null there are no widgets ready to
    // place.
    if (m_filterView)
        placeViews();
}

void RunningFriendViewController::fillRow(RunningFriendTableViewCell &cell, int index) const
{
    const RunningFriendModel::Row row = m_model->rowAt(index);
    platform::ImageLoader::setImage(cell.headIamgeView(), row.headImageUrl, QPixmap());
    cell.nameLabel()->setText(row.name);
    cell.yearLabel()->setText(row.age);
    // The distance label is cleared on every fill, since runners carry no distance.
    cell.meterLabel()->clear();
    cell.sexImageView()->setPixmap(platform::ImageLibrary::named(row.sexImage));
}

void RunningFriendViewController::showRunners()
{
    m_tableView->reload(int(m_model->runners().size()));
    const QString note = m_model->emptyNote();
    m_emptyNote->setText(note);
    m_emptyNote->setVisible(!note.isEmpty());
    // The note is raised after the reload so it sits above any row widgets the list made.
    m_emptyNote->raise();
}

void RunningFriendViewController::endLoading()
{
    platform::RefreshList *refresh = m_tableView->refreshList();
    refresh->endRefreshing();
    // Both spinners are ended because loadingEnded does not say which one was running.
    refresh->endLoadingMore();
}

void RunningFriendViewController::movePanel(bool shown)
{
    if (shown)
        m_filterView->slideIn();
    else
        m_filterView->slideOut();
}

// Actions

void RunningFriendViewController::selectConditionBtnClick()
{
    m_model->toggleFilterPanel();
}

void RunningFriendViewController::backBtnClick()
{
    m_model->back();
}

void RunningFriendViewController::backToHomeVCBtnClick()
{
    m_model->backToMenu();
}

void RunningFriendViewController::endEditing()
{
    QWidget *editing = QApplication::focusWidget();
    // Only focus inside this screen is cleared, so a press here never takes focus from a widget
    // elsewhere.
    if (editing && isAncestorOf(editing))
        editing->clearFocus();
}

void RunningFriendViewController::mousePressEvent(QMouseEvent *event)
{
    // Editing ends before the base class handles the press, so a press on the screen takes focus
    // off the search bar.
    endEditing();
    platform::Screen::mousePressEvent(event);
}
