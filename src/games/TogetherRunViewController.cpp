/*
 * Builds the together-run hub: a back button, a title and a picture list with one row per
 * rowImages entry. It turns the model's signals into navigation. Three rows push their screens,
 * the together run goes through toYuePaoSegue with its setup, and back pops this screen. The list
 * is filled before the model's load starts the field request. The model's loading state drives the
 * centred spinner.
 */
#include "games/TogetherRunViewController.h"

#include "games/TogetherRuningTbableViewCell.h"
#include "model/GatheringOrders.h"
#include "model/RunnersList.h"
#include "model/TreasureHuntGames.h"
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
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

TogetherRunViewController::TogetherRunViewController(TogetherRunModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void TogetherRunViewController::connectModel()
{
    connect(m_model, &TogetherRunModel::openRunnersList, this, [this] { pushScreen(RunnersList{}); });
    connect(m_model, &TogetherRunModel::openGatheringOrders, this, [this] { pushScreen(GatheringOrders{}); });
    connect(m_model, &TogetherRunModel::openTogetherRun, this,
            [this](const TogetherRunSetup &setup) { performSegueWith(toYuePaoSegue, setup); });
    connect(m_model, &TogetherRunModel::openTreasureHuntGames, this,
            [this] { pushScreen(TreasureHuntGames{}); });
    connect(m_model, &TogetherRunModel::goBack, this, &TogetherRunViewController::popScreen);
}

void TogetherRunViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // The row count comes from rowImages, the same list the cell binder indexes, so the count and
    // the pictures agree.
    m_tableView->reload(int(TogetherRunModel::rowImages().size()));
    m_model->load();
}

void TogetherRunViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "togetherRunView", platform::ScreenChrome::Ground::Sky);

    m_backCalcelBtn = new platform::ImageButton(this);
    m_backCalcelBtn->setObjectName("backCalcelBtn");
    m_backCalcelBtn->setAccessibleName(QStringLiteral("返回"));
    m_backCalcelBtn->setBackgroundImage("back_btn.png");
    connect(m_backCalcelBtn, &platform::ImageButton::clicked, this,
            &TogetherRunViewController::backCalcelBtnClick);

    m_titleLabel = new QLabel(QStringLiteral("一起跑"), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    // The binder reads rowImages at the row's index and relies on the row staying below the count
    // given to reload. The same picture also serves as the selected background.
    m_tableView->setRows<TogetherRuningTbableViewCell>([](TogetherRuningTbableViewCell &cell, int row) {
        const QPixmap picture = ImageLibrary::named(TogetherRunModel::rowImages().at(row));
        // Object names count from 1: row 0 is named cell1.
        cell.setObjectName(QStringLiteral("cell%1").arg(row + 1));
        cell.typeOfGameImageView()->setPixmap(picture);
        cell.setSelectedBackground(picture);
    });
    connect(m_tableView, &platform::RowList::rowTapped, this, &TogetherRunViewController::didSelectRow);

    m_progressView = new platform::ScreenSpinner(this);
}

void TogetherRunViewController::placeViews()
{
    m_backCalcelBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_titleLabel->setGeometry(Scale::rect(60, 22, 255, 40));
    // The font is set here rather than in buildViews, so it follows the scale on every resize.
    m_titleLabel->setFont(Scale::font(24, true));
    m_tableView->setGeometry(Scale::rect(0, 70, 375, 597));
    // Rows follow the screen's height; the list counts its rows in points of the width's scale.
    m_tableView->setRowHeight(rowDesignHeight * Scale::heightFactor() / Scale::factor());
    m_progressView->centre();
}

void TogetherRunViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Resizes can arrive before viewDidLoad. A set table view shows that the widgets exist to be
    // placed.
    if (m_tableView)
        placeViews();
}

void TogetherRunViewController::showLoading(bool loading)
{
    if (!m_progressView)
        return;
    m_progressView->setSpinning(loading);
}

void TogetherRunViewController::backCalcelBtnClick()
{
    m_model->back();
}

void TogetherRunViewController::didSelectRow(int row)
{
    // The row index is passed on unchanged. The model matches it against its Row values and
    // ignores any other number.
    m_model->selectRow(row);
}
