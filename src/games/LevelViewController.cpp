/*
 * Turns the LevelModel into a screen. The constructor wires the model's signals to navigation, and
 * viewDidLoad builds the chrome and the row list, whose rows are filled from the model. Taps go to
 * the model, which checks the tag and emits the navigation signal; the screen only pushes the game
 * form or pops to the hub. The views exist only after viewDidLoad, so code that can run earlier
 * checks for them first.
 */
#include "games/LevelViewController.h"

#include "games/LevelTableViewCell.h"
#include "model/TogetherRunHub.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ViewTag.h"

#include <QLabel>

using platform::Scale;

LevelViewController::LevelViewController(LevelModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &LevelModel::openGameForm, this,
            [this](const GameFormSetup &setup) { pushScreen(setup); });
    connect(m_model, &LevelModel::goBackToHub, this, [this] { popToScreen<TogetherRunHub>(); });
}

void LevelViewController::viewDidLoad()
{
    buildViews();
    placeViews();
}

void LevelViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "levelView", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &LevelViewController::backBtnClick);
    m_titleLabel = platform::ScreenChrome::addTitle(this, QStringLiteral("比赛级别"));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(LevelTableViewCell::designRowHeight);
    m_tableView->setRows<LevelTableViewCell>(
        [this](LevelTableViewCell &cell, int row) { fillCell(cell, row); });
    // Reloading with the model's count makes the list build that many rows through the filler set
    // just above.
    m_tableView->reload(m_model->count());
}

QList<LevelTableViewCell *> LevelViewController::cells() const
{
    return m_tableView ? m_tableView->rows<LevelTableViewCell>() : QList<LevelTableViewCell *>();
}

void LevelViewController::fillCell(LevelTableViewCell &cell, int row)
{
    const LevelModel::Row shown = m_model->rowAt(row);
    cell.setObjectName(QStringLiteral("levelCell%1").arg(row));
    cell.setBackgroundImage(QStringLiteral("寻宝比赛搜索比赛界面_26.png"));
    cell.setSelectedBackgroundImage(QStringLiteral("selected.png"));
    cell.gameRankingImageView()->setPixmap(platform::ImageLibrary::named(shown.medalImage));
    cell.gameTypeImageView()->setPixmap(platform::ImageLibrary::named(shown.nameImage));
    cell.rankingLabel()->setText(shown.prizes);
    cell.diamondsLabel()->setText(shown.diamonds);
    // Tags are 1-based to match LevelModel::createGame, which refuses 0 and anything past the
    // count; row 0 gets tag 1.
    const int tag = row + 1;
    platform::setTag(cell.createButton(), tag);
    connect(cell.createButton(), &platform::ImageButton::clicked, this,
            [this, tag] { createButtonClick(tag); });
}

void LevelViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleLabel->setGeometry(Scale::rect(100, 20, 175, 40));

    const int top = qRound(Scale::pt(76));
    // The rows are centred under the title, as wide as their picture.
    const int rowWidth = qRound(Scale::pt(LevelTableViewCell::designWidth));
    // Integer division centres the list: if a row is 345 wide, a 400-wide screen puts the list at
    // x 27. The list runs down to the screen's bottom.
    m_tableView->setGeometry((width() - rowWidth) / 2, top, rowWidth, height() - top);
}

void LevelViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the views, which placeViews would
    // dereference.
    if (m_tableView)
        placeViews();
}

void LevelViewController::createButtonClick(int tag)
{
    m_model->createGame(tag);
}

void LevelViewController::backBtnClick()
{
    m_model->back();
}
