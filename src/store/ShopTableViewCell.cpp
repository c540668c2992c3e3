/*
 * One row of a shop table: the item's picture, its amount, and its price shown either as a label
 * beside a diamond icon or as the text of a gradient button. fill chooses one of the two price
 * forms and hides the other. resizeEvent lays the five children out through designRect, the button
 * over the same spot as the icon and label.
 */
#include "store/ShopTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

ShopTableViewCell::ShopTableViewCell(QWidget *parent)
    : platform::PanelRow(14, 12, parent), m_itemImageView(new ImageView(this)),
      m_amountLabel(new QLabel(this)),
      m_priceIcon(new ImageView(ImageLibrary::named(QStringLiteral("diamonds.png")), this)),
      m_priceLabel(new QLabel(this)), m_priceButton(new QPushButton(this))
{
    m_itemImageView->setObjectName("itemImageView");
    m_itemImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_priceIcon->setObjectName("priceIcon");
    m_priceIcon->setContentMode(ImageView::ContentMode::AspectFit);
    m_amountLabel->setObjectName("amountLabel");
    m_amountLabel->setFont(Scale::font(16, true));
    m_amountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::RowText)));
    m_priceLabel->setObjectName("priceLabel");
    m_priceLabel->setFont(Scale::font(15, true));
    m_priceLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::RowText)));
    m_priceButton->setObjectName("priceButton");
    m_priceButton->setFont(Scale::font(15, true));
    m_priceButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: 1px solid %1; border-radius: 8px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3); }"
                       "QPushButton:pressed { background: %4; }")
            .arg(Theme::css(Colour::PriceButtonRim), Theme::css(Colour::PriceButtonTop),
                 Theme::css(Colour::PriceButtonBottom), Theme::css(Colour::PriceButtonPressed)));
}

void ShopTableViewCell::fill(const QString &image, const QString &amount, const QString &price,
                             bool priceOnButton)
{
    m_itemImageView->setPixmap(ImageLibrary::named(image));
    m_amountLabel->setText(amount);
    // Exactly one of the two price forms is visible; the hidden one's text is cleared so no old
    // price lingers in it.
    m_priceIcon->setVisible(!priceOnButton);
    m_priceLabel->setVisible(!priceOnButton);
    m_priceLabel->setText(priceOnButton ? QString() : price);
    m_priceButton->setVisible(priceOnButton);
    m_priceButton->setText(priceOnButton ? price : QString());
}

void ShopTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_itemImageView->setGeometry(designRect(26, 10, 70, 57));
    m_amountLabel->setGeometry(designRect(108, 20, 120, 37));
    m_priceIcon->setGeometry(designRect(246, 24, 30, 30));
    m_priceLabel->setGeometry(designRect(282, 20, 70, 37));
    // The button starts at the icon's left edge, 246, and spans the label's area; only one of the
    // two forms shows at a time.
    m_priceButton->setGeometry(designRect(246, 21, 100, 36));
}
