/*
 * Builds the five widgets of one runners-list row and places them at fixed design coordinates on
 * every resize.
 */
#include "friends/RunningFriendTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>

using platform::ImageView;
using platform::Theme;
using Colour = platform::Theme::Colour;

RunningFriendTableViewCell::RunningFriendTableViewCell(QWidget *parent)
    : platform::PanelRow(10, 10, parent), m_headIamgeView(new ImageView(this)),
      m_nameLabel(addLabel("nameLabel", 16)), m_yearLabel(addLabel("yearLabel", 16)),
      m_meterLabel(addLabel("meterLabel", 14)), m_sexImageView(new ImageView(this))
{
    m_headIamgeView->setObjectName("headIamgeView");
    // AspectFill fills the square head frame, cropping if needed. The sex icon uses AspectFit so
    // it is shown whole.
    m_headIamgeView->setContentMode(ImageView::ContentMode::AspectFill);
    m_sexImageView->setObjectName("sexImageView");
    m_sexImageView->setContentMode(ImageView::ContentMode::AspectFit);
    // The distance label keeps to its right edge, which at x 250 plus width 65 ends at 315, ten
    // points before the sex icon.
    m_meterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QLabel *RunningFriendTableViewCell::addLabel(const char *outlet, double fontSize)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(outlet));
    label->setFont(platform::Scale::font(fontSize));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::RowText)));
    return label;
}

void RunningFriendTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In the 70-point row, the 50-point head at y 10 leaves 10 above and below, and the 26-point
    // icon at y 22 leaves 22 on each side.
    m_headIamgeView->setGeometry(designRect(20, 10, 50, 50));
    m_nameLabel->setGeometry(designRect(82, 12, 180, 22));
    m_yearLabel->setGeometry(designRect(82, 37, 180, 22));
    m_meterLabel->setGeometry(designRect(250, 37, 65, 22));
    m_sexImageView->setGeometry(designRect(325, 22, 26, 26));
}
