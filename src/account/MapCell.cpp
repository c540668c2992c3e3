/*
 * Draws one downloaded city as a list row with its name, progress text and two flat buttons. Their
 * clicks are re-emitted as updateClicked and deleteClicked, without any city attached. fill copies
 * one OfflineMapModel::Row into the widgets, and resizeEvent places them on the row's design grid.
 */
#include "account/MapCell.h"

#include "platform/ui/ButtonStyle.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

using platform::ButtonStyle;
using platform::Theme;

MapCell::MapCell(QWidget *parent)
    : platform::ListRow(parent), m_cityNameLabel(new QLabel(this)), m_cityProgress(new QLabel(this)),
      m_cityUpdate(new QPushButton(QStringLiteral("更新"), this)),
      m_deleteButton(new QPushButton(QStringLiteral("删除"), this))
{
    m_cityNameLabel->setObjectName("cityNameLabel");
    m_cityProgress->setObjectName("cityProgress");
    m_cityUpdate->setObjectName("cityUpdate");
    m_deleteButton->setObjectName("deleteButton");
    for (QLabel *label : {m_cityNameLabel, m_cityProgress}) {
        label->setFont(platform::Scale::font(16));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::RowText)));
    }
    m_cityProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cityUpdate->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    m_deleteButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    // The button stays hidden until fill shows it for a row with a newer version.
    m_cityUpdate->hide();
    connect(m_cityUpdate, &QPushButton::clicked, this, &MapCell::updateClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &MapCell::deleteClicked);
}

void MapCell::fill(const OfflineMapModel::Row &row)
{
    m_cityNameLabel->setText(row.cityName);
    m_cityProgress->setText(row.progress);
    // Each call sets every label and the button's visibility, so refilling the row leaves nothing
    // from its previous city.
    m_cityUpdate->setVisible(row.showsUpdate);
}

void MapCell::resizeEvent(QResizeEvent *event)
{
    platform::ListRow::resizeEvent(event);
    // On the design grid the name takes 16–166 and the progress 170–230. The buttons take 240–296
    // and 300–356, and each is 32 high at y 12, centred in the 56-high row because (56 − 32) / 2 =
    // 12.
    m_cityNameLabel->setGeometry(designRect(16, 0, 150, rowHeight));
    m_cityProgress->setGeometry(designRect(170, 0, 60, rowHeight));
    m_cityUpdate->setGeometry(designRect(240, 12, 56, 32));
    m_deleteButton->setGeometry(designRect(300, 12, 56, 32));
}
