/*
 * Builds the reward screen's views when viewDidLoad runs and wires them to the RewardModel in both
 * directions. Model signals reload the rows or end the header and footer, while row taps, pulls,
 * load-more requests and the back button call into the model. Rows are filled on demand from
 * rowAt, so the list keeps no copy of the rewards. Layout is worked out again on every resize,
 * once the views exist.
 */
#include "store/RewardViewController.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"
#include "store/RewardTableViewCell.h"

#include <QLabel>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

RewardViewController::RewardViewController(RewardModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // The whole list reloads with the model's current count, since rewardsChanged only says the
    // list changed as a whole.
    connect(m_model, &RewardModel::rewardsChanged, this,
            [this] { m_tableView->reload(int(m_model->rewards().size())); });
    connect(m_model, &RewardModel::refreshEnded, this,
            [this] { m_tableView->refreshList()->endRefreshing(); });
    connect(m_model, &RewardModel::loadMoreEnded, this,
            [this] { m_tableView->refreshList()->endLoadingMore(); });
    // The model decides when to leave; the screen only pops.
    connect(m_model, &RewardModel::goBack, this, &RewardViewController::popScreen);
}

void RewardViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // The list opens with its refresh header already running.
    m_tableView->refreshList()->beginRefreshing();
}

void RewardViewController::buildViews()
{
    const auto addImageView = [this](const char *name, const QString &image) {
        auto *view = new ImageView(ImageLibrary::named(image), this);
        view->setObjectName(QLatin1String(name));
        return view;
    };
    m_backgroundView = addImageView("backgroundView", QStringLiteral("bgshare.png"));
    m_panelView = addImageView("panelView", QStringLiteral("设置界面_21.png"));
    m_titleView = addImageView("titleView", QStringLiteral("设置界面_03.png"));
    m_titleLabel = new QLabel(QStringLiteral("好友奖励"), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Scale::font(18));
    m_titleLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(platform::Theme::css(platform::Theme::Colour::FigureCaptionText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_tableView->setRowHeight(RewardTableViewCell::rowHeight);
    // The cell for an index is filled from rowAt of that index each time the list asks for it.
    m_tableView->setRows<RewardTableViewCell>(
        [this](RewardTableViewCell &cell, int index) { cell.fill(m_model->rowAt(index)); });
    // A tap hands its row index straight to claim, which decides whether the tap counts.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &RewardModel::claim);
    platform::RefreshList *refresh = m_tableView->refreshList();
    refresh->setLoadMoreEnabled(true);
    connect(refresh, &platform::RefreshList::refreshRequested, m_model, &RewardModel::refresh);
    connect(refresh, &platform::RefreshList::loadMoreRequested, m_model, &RewardModel::loadMore);

    m_backButton = new platform::ImageButton(this);
    m_backButton->setObjectName("backButton");
    m_backButton->setBackgroundImage(QStringLiteral("设置界面_28.png"));
    connect(m_backButton, &platform::ImageButton::clicked, this, &RewardViewController::backButtonClick);

    m_progressView = new platform::ScreenSpinner(this);
    // Over the light panel, the white ring would hardly show.
    m_progressView->setColor(platform::Theme::colour(platform::Theme::Colour::RefreshSpinner));
}

void RewardViewController::placeViews()
{
    const int screenWidth = width();
    // The panel is inset 15 px on each side. Its top and height scale, while its horizontal
    // offsets stay in pixels.
    const QRect panel(15, qRound(Scale::pt(60)), screenWidth - 30, qRound(Scale::pt(500)));
    m_backgroundView->setGeometry(rect());
    m_panelView->setGeometry(panel);
    const QRect title((screenWidth - 176) / 2, qRound(Scale::pt(71)), 176, 32);
    m_titleView->setGeometry(title);
    m_titleLabel->setGeometry(title);
    // The list sits 5 px inside the panel on each side and starts at pt(80) plus the title's
    // height of 32. Its height is the panel's minus 67, that is 52 and 15.
    m_tableView->setGeometry(20, qRound(Scale::pt(80)) + 32, screenWidth - 40, panel.height() - 52 - 15);
    // The button's top is pt(572): the panel's pt(60) top, plus its pt(500) height, plus 12.
    m_backButton->setGeometry(15, qRound(Scale::pt(60 + 500 + 12)), 50, 51);
    m_progressView->centre();
}

void RewardViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the views. m_tableView is set in
    // buildViews, so it stands for all of them.
    if (m_tableView)
        placeViews();
}

void RewardViewController::showLoading(bool loading)
{
    // The same guard covers loading reported before the views exist.
    if (m_progressView)
        m_progressView->setSpinning(loading);
}

void RewardViewController::backButtonClick()
{
    m_model->back();
}
