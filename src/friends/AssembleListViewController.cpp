/*
 * Builds the gathering-order list screen and relays between the row list and AssembleListModel.
 * The model's signals are connected at construction, and the views are built in viewDidLoad. Each
 * viewWillAppear starts the header spinner to refresh the list. Rows are filled from the model on
 * demand, and taps and load-more go straight to the model. loadingEnded stops both spinners.
 */
#include "friends/AssembleListViewController.h"

#include "friends/AssembleTableViewCell.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"

#include <QLabel>

using platform::Scale;

AssembleListViewController::AssembleListViewController(AssembleListModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void AssembleListViewController::connectModel()
{
    connect(m_model, &AssembleListModel::ordersChanged, this, &AssembleListViewController::showOrders);
    connect(m_model, &AssembleListModel::rowChanged, this, [this](int row) { m_tableView->reloadRow(row); });
    connect(m_model, &AssembleListModel::loadingEnded, this, &AssembleListViewController::endLoading);
    connect(m_model, &AssembleListModel::goBack, this, &AssembleListViewController::popScreen);
}

void AssembleListViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // Shows whatever the model holds, at least the see-more row, before the first refresh comes
    // back.
    showOrders();
}

void AssembleListViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "assembleList", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &AssembleListViewController::backBtnClick);
    m_jijieLabel = platform::ScreenChrome::addTitle(this, QStringLiteral("集结令"));
    m_jijieLabel->setObjectName("jijieLabel");
    m_jijieLabel->setFont(Scale::font(24));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    // Heights are asked for row by row, so the see-more row keeps its own height wherever it falls
    // as pages are appended.
    m_tableView->setRowHeights([this](int row) {
        return m_model->isSeeMoreRow(row) ? AssembleTableViewCell::seeMoreRowHeight
                                          : AssembleTableViewCell::orderRowHeight;
    });
    m_tableView->setRows<AssembleTableViewCell>(
        [this](AssembleTableViewCell &cell, int index) { fillRow(cell, index); });
    // A tap reaches the model as a row index; only the see-more row acts on it.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &AssembleListModel::selectRow);
    platform::RefreshList *refresh = m_tableView->refreshList();
    refresh->setLoadMoreEnabled(true);
    connect(refresh, &platform::RefreshList::refreshRequested, m_model, &AssembleListModel::refresh);
    connect(refresh, &platform::RefreshList::loadMoreRequested, m_model, &AssembleListModel::loadMore);
}

void AssembleListViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_jijieLabel->setGeometry(Scale::rect(100, 20, 175, 40));
    // The list starts 72 scaled points down, below the back button and title, and takes the rest
    // of the height.
    const int top = qRound(Scale::pt(72));
    m_tableView->setGeometry(0, top, width(), height() - top);
}

void AssembleListViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can come before viewDidLoad has built the views; a null m_tableView marks that
    // case.
    if (m_tableView)
        placeViews();
}

void AssembleListViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    // Every appearance, not only the first, starts a refresh, so coming back to the screen reloads
    // page 1.
    m_tableView->refreshList()->beginRefreshing();
}

void AssembleListViewController::fillRow(AssembleTableViewCell &cell, int index) const
{
    const bool seeMore = m_model->isSeeMoreRow(index);
    // The kind of cell is set on every fill, since the same cell type serves both order rows and
    // the see-more row.
    cell.setSeeMore(seeMore);
    if (seeMore) {
        cell.seeMoreLabel()->setText(AssembleListModel::seeMoreText);
        return;
    }
    const AssembleListModel::Row row = m_model->rowAt(index);
    cell.assembleNameLabel()->setText(row.title);
    cell.timeLabel()->setText(row.time);
    cell.addressLabel()->setText(row.address);
    // The meter label is left empty for every order row.
    cell.meterLbael()->clear();
}

void AssembleListViewController::showOrders()
{
    m_tableView->reload(m_model->rowCount());
}

void AssembleListViewController::endLoading()
{
    platform::RefreshList *refresh = m_tableView->refreshList();
    // Both spinners are stopped, because loadingEnded does not say which one was running.
    refresh->endRefreshing();
    refresh->endLoadingMore();
}

void AssembleListViewController::backBtnClick()
{
    m_model->back();
}
