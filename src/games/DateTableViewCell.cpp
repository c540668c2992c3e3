/*
 * Builds the date row from the form's shared row parts and lays them out again at every resize:
 * the star and title follow GameFormRowViews' leading layout, and the date button sits in the same
 * value frame as the text rows.
 */
#include "games/DateTableViewCell.h"

#include "games/GameFormRowViews.h"

#include <QLabel>
#include <QPushButton>

DateTableViewCell::DateTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_xingImageView(GameFormRowViews::makeStar(this)),
      m_itemLabel(GameFormRowViews::makeTitle(this)), m_textButton(new QPushButton(this))
{
    m_textButton->setObjectName("textButton");
    GameFormRowViews::styleButton(m_textButton, false);
}

void DateTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    GameFormRowViews::placeLeading(m_xingImageView, m_itemLabel, width());
    m_textButton->setGeometry(GameFormRowViews::valueFrame(width(), 88, 341));
}
