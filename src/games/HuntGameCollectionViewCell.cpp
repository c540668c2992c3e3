/*
 * A page that owns one RowList and sets it to tableFrame on every resize; subclasses override
 * tableFrame to leave room above the list.
 */
#include "games/HuntGameCollectionViewCell.h"

#include "platform/ui/RowList.h"

HuntGameCollectionViewCell::HuntGameCollectionViewCell(QWidget *parent)
    : QWidget(parent), m_tableview(new platform::RowList(this))
{
    m_tableview->setObjectName("tableview");
}

void HuntGameCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableview->setGeometry(tableFrame());
}
