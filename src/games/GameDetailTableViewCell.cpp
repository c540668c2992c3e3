/*
 * Builds a text row of the game form from the form's shared row parts and lays them out again at
 * every resize: the star and title follow GameFormRowViews' leading layout, and the field sits in
 * the same value frame as the date button.
 */
#include "games/GameDetailTableViewCell.h"

#include "games/GameFormRowViews.h"

#include <QLabel>
#include <QLineEdit>

GameDetailTableViewCell::GameDetailTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_xingImageView(GameFormRowViews::makeStar(this)),
      m_itemlabel(GameFormRowViews::makeTitle(this)), m_textfield(new QLineEdit(this))
{
    m_textfield->setObjectName("textfield");
    GameFormRowViews::styleField(m_textfield);
}

void GameDetailTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    GameFormRowViews::placeLeading(m_xingImageView, m_itemlabel, width());
    m_textfield->setGeometry(GameFormRowViews::valueFrame(width(), 88, 341));
}
