/*
 * Shows one profile row: the name and value labels and the triangle, laid out in design
 * coordinates from designRect. paintEvent fills the row's strip of the panel and its rule, so the
 * stacked rows read as one ruled panel.
 */
#include "account/UserInfoTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>

using platform::Theme;
using Colour = platform::Theme::Colour;

UserInfoTableViewCell::UserInfoTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_nameLabel(new QLabel(this)), m_itemLabel(new QLabel(this)),
      m_sanjiaoImageView(new platform::ImageView(platform::ImageLibrary::named("sanjiao.png"), this))
{
    m_nameLabel->setObjectName("nameLabel");
    m_itemLabel->setObjectName("itemLabel");
    m_sanjiaoImageView->setObjectName("sanjiaoImageView");
    m_itemLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels are transparent so the painted panel shows through them.
    for (QLabel *label : {m_nameLabel, m_itemLabel})
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(Theme::css(Colour::ProfileText)));
}

void UserInfoTableViewCell::fill(const QString &name, const QString &value, bool opensEditor)
{
    m_nameLabel->setText(name);
    m_itemLabel->setText(value);
    m_sanjiaoImageView->setVisible(opensEditor);
}

void UserInfoTableViewCell::paintEvent(QPaintEvent *)
{
    // The rows together make one light panel over the ground, ruled between the rows.
    QPainter painter(this);
    // The panel spans design x 20 to 355, leaving 20 points on each side of the 375-wide design.
    painter.fillRect(designRect(20, 0, 335, rowHeight), Theme::colour(Colour::ProfilePanel));
    // The rule runs from x 32 to 343 on the row's last line, inset further than the panel.
    const QRect rule = designRect(32, rowHeight - 1, 311, 1);
    painter.fillRect(rule, Theme::colour(Colour::ProfileRule));
}

void UserInfoTableViewCell::resizeEvent(QResizeEvent *)
{
    m_nameLabel->setGeometry(designRect(36, 0, 110, rowHeight));
    m_itemLabel->setGeometry(designRect(146, 0, 176, rowHeight));
    // With a 48-point row the triangle's top is at 24 − 6 = 18, so its 12 points sit centred.
    m_sanjiaoImageView->setGeometry(designRect(328, rowHeight / 2 - 6, 12, 12));
    const QFont font = platform::Scale::font(16);
    m_nameLabel->setFont(font);
    m_itemLabel->setFont(font);
}
