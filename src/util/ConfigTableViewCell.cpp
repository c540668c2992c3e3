/*
 * Builds a settings row's five child views once. On each resize it lays them out in the row's
 * 335-by-50 design units, and it shows the selected background only while the row is pressed.
 */
#include "util/ConfigTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Theme.h"

#include <QLabel>

using platform::ImageView;
using platform::Theme;

// The selected background is created first, so it lies beneath every later sibling and never
// covers the text.
ConfigTableViewCell::ConfigTableViewCell(QWidget *parent)
    : platform::ListRow(parent, designWidth), m_selectedBackgroundView(new ImageView(this)),
      m_label(new QLabel(this)), m_switchTitleLabel(new QLabel(this)),
      m_sanjiaoImageView(new ImageView(this)), m_LineImageView(new ImageView(this))
{
    m_selectedBackgroundView->setObjectName("selectedBackgroundView");
    m_selectedBackgroundView->hide();
    m_label->setObjectName("label");
    m_label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_switchTitleLabel->setObjectName("switchTitleLabel");
    m_switchTitleLabel->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    for (QLabel *label : {m_label, m_switchTitleLabel})
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));
    m_sanjiaoImageView->setObjectName("sanjiaoImageView");
    m_sanjiaoImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_LineImageView->setObjectName("LineImageView");
}

void ConfigTableViewCell::setSelectedBackground(const QPixmap &picture)
{
    m_selectedBackgroundView->setPixmap(picture);
    stateChanged();
}

void ConfigTableViewCell::stateChanged()
{
    // Without a picture the row shows no highlight even when pressed. setSelectedBackground calls
    // this too, so a new picture takes effect at once.
    m_selectedBackgroundView->setVisible(isPressed() && !m_selectedBackgroundView->pixmap().isNull());
}

void ConfigTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::ListRow::resizeEvent(event);
    m_selectedBackgroundView->setGeometry(rect());
    // The labels stop one unit above the bottom so the separator in the last unit stays clear. The
    // title spans 16 to 216 and the value 216 to 300, leaving 306 to 320 for the triangle. At a
    // top of 18 plus half of 14, the triangle is centred on the 50-unit height.
    m_label->setGeometry(designRect(16, 0, 200, designHeight - 1));
    m_switchTitleLabel->setGeometry(designRect(216, 0, 84, designHeight - 1));
    m_sanjiaoImageView->setGeometry(designRect(306, 18, 14, 14));
    m_LineImageView->setGeometry(designRect(0, designHeight - 1, designWidth, 1));
}
