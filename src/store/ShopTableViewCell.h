#pragma once

#include "platform/ui/PanelRow.h"

class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

// One row of a shop: the item's picture and the amount sold on a light panel, and its price, either beside a
// diamond (what gold and stamina cost) or as the title of a yellow button (diamonds, paid in money). The
// screen fills it; the row lays it out on the 375-point design width and darkens while pressed. The price
// button takes its own taps, so a tap on it is no tap on the row.
class ShopTableViewCell : public platform::PanelRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 77;

    explicit ShopTableViewCell(QWidget *parent = nullptr);

    void fill(const QString &image, const QString &amount, const QString &price, bool priceOnButton);

    QLabel *amountLabel() const { return m_amountLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QPushButton *priceButton() const { return m_priceButton; }
    platform::ImageView *itemImageView() const { return m_itemImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_itemImageView;
    QLabel *m_amountLabel;
    platform::ImageView *m_priceIcon;
    QLabel *m_priceLabel;
    QPushButton *m_priceButton;
};
