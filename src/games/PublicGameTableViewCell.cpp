/*
 * Builds the public-choice row with the game form's shared row helpers and lays its parts out
 * again on each resize. The row holds no choice of its own.
 */
#include "games/PublicGameTableViewCell.h"

#include "games/GameFormRowViews.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PublicGameTableViewCell::PublicGameTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_xingImageView(GameFormRowViews::makeStar(this)),
      m_itemLabel(GameFormRowViews::makeTitle(this)), m_valueTextField(new QLineEdit(this)),
      m_yesButton(new QPushButton(this)), m_noButton(new QPushButton(this))
{
    m_valueTextField->setObjectName("valueTextField");
    // Read-only: the field only shows the answer the screen puts into it.
    m_valueTextField->setReadOnly(true);
    m_valueTextField->setAlignment(Qt::AlignCenter);
    GameFormRowViews::styleField(m_valueTextField);
    m_yesButton->setObjectName("yesButton");
    m_noButton->setObjectName("noButton");
    for (QPushButton *button : {m_yesButton, m_noButton}) {
        // Checkable so the chosen answer can stay shown as checked; the two buttons are not
        // grouped, so nothing in this row unchecks one when the other is checked.
        button->setCheckable(true);
        GameFormRowViews::styleButton(button, true);
    }
}

void PublicGameTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    GameFormRowViews::placeLeading(m_xingImageView, m_itemLabel, width());
    m_valueTextField->setGeometry(GameFormRowViews::valueFrame(width(), 88, 168));
    m_yesButton->setGeometry(GameFormRowViews::valueFrame(width(), 190, 260));
    m_noButton->setGeometry(GameFormRowViews::valueFrame(width(), 271, 341));
}
