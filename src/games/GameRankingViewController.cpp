/*
 * Shows a game's ranking screen bound to its GameRankingModel. The constructor only wires model
 * signals. viewDidLoad paints the background, builds the widgets and places them, and only then
 * calls load, so the first reply finds the table in place. Each rankingsChanged reloads the row
 * list with the model's count, and the list fills each row through fillRow with rowAt. Button taps
 * are forwarded to the model, and showLoading drives the centred spinner.
 */
#include "games/GameRankingViewController.h"

#include "games/GameRankingTableViewCell.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/Theme.h"

#include <QLabel>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

GameRankingViewController::GameRankingViewController(GameRankingModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // The table only learns a row count here; it gets each row's texts through the callback set in
    // buildViews.
    connect(m_model, &GameRankingModel::rankingsChanged, this,
            [this] { m_tableView->reload(int(m_model->rankings().size())); });
    connect(m_model, &GameRankingModel::goBack, this, &GameRankingViewController::popScreen);
}

void GameRankingViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, "gameRanking", platform::ScreenChrome::Ground::Night);
    buildViews();
    placeViews();
    m_model->load();
}

void GameRankingViewController::buildViews()
{
    m_backBtn = platform::ScreenChrome::addBackButton(this, 21);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &GameRankingViewController::backBtnClick);

    m_gameRankLabel = new QLabel(QStringLiteral("比赛排名"), this);
    m_gameRankLabel->setObjectName("gameRankLabel");
    m_gameRankLabel->setAlignment(Qt::AlignCenter);
    m_gameRankLabel->setFont(Scale::font(24));
    m_gameRankLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                       .arg(platform::Theme::css(platform::Theme::Colour::LightText)));

    // The picture turns, not the button: the button only takes the tap.
    m_refreshButton = new platform::ImageButton(this);
    m_refreshButton->setObjectName("refreshButton");
    m_refreshImage = new ImageView(ImageLibrary::named("refresh_btn.png"), m_refreshButton);
    m_refreshImage->setObjectName("refreshImage");
    m_refreshImage->setContentMode(ImageView::ContentMode::AspectFit);
    m_refreshImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_refreshButton, &platform::ImageButton::clicked, this,
            &GameRankingViewController::refreshButtonClick);

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(GameRankingTableViewCell::designHeight);
    // Each row is filled from the model when the list asks for it, so it reflects the current
    // m_rankings; an index past the end gets empty texts.
    m_tableView->setRows<GameRankingTableViewCell>(
        [this](GameRankingTableViewCell &cell, int row) { fillRow(cell, m_model->rowAt(row)); });

    m_progressView = new platform::ScreenSpinner(this);
}

void GameRankingViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_gameRankLabel->setGeometry(Scale::rect(100, 20, 175, 40));
    m_refreshButton->setGeometry(Scale::rect(321, 20, 40, 40));
    m_refreshImage->setGeometry(m_refreshButton->rect());
    // The table starts 72 design points down, below the header whose buttons end at 60, and takes
    // the rest of the screen's height.
    m_tableView->setGeometry(0, qRound(Scale::pt(72)), width(), height() - qRound(Scale::pt(72)));
    m_progressView->centre();
}

void GameRankingViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // The widgets exist only after buildViews, so a resize before viewDidLoad places nothing.
    if (m_tableView)
        placeViews();
}

void GameRankingViewController::fillRow(GameRankingTableViewCell &cell,
                                        const GameRankingModel::Row &row) const
{
    // Fonts are set again on every fill: 17 points for the place, name and finish, and 14 for the
    // three figures.
    const std::pair<QLabel *, double> fonts[] = {{cell.Label1(), 17}, {cell.Label2(), 17},
                                                 {cell.Label3(), 14}, {cell.Label4(), 14},
                                                 {cell.Label5(), 14}, {cell.Label6(), 17}};
    for (const auto &[label, size] : fonts)
        label->setFont(Scale::font(size));
    cell.Label1()->setText(row.finalRanking);
    cell.Label2()->setText(row.nickName);
    cell.Label3()->setText(row.scores);
    cell.Label4()->setText(row.lengths);
    cell.Label5()->setText(row.times);
    cell.Label6()->setText(row.finished);
}

void GameRankingViewController::showLoading(bool loading)
{
    // The model can report loading before viewDidLoad has built the spinner; in that case there is
    // nothing to show.
    if (!m_progressView)
        return;
    m_progressView->setSpinning(loading);
}

void GameRankingViewController::backBtnClick()
{
    m_model->back();
}

void GameRankingViewController::refreshButtonClick()
{
    // The picture turns while the model waits refreshDelay, so the request goes out after the
    // animation has started.
    platform::Animations::refreshTurn(m_refreshImage);
    m_model->refresh();
}
