/*
 * Builds the wallet bar as one part per entry: an icon, an amount label and a plus button. These
 * sit either straight on the bar (Strip) or on a rounded pill widget of their own (Pills). The
 * constructor makes the parts in entry order and wires each plus button to addTapped with its
 * index. placeParts lays them out in design points, and runs again on every resize.
 */
#include "platform/ui/WalletBar.h"

#include "platform/ui/ButtonStyle.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

namespace platform {

WalletBar::WalletBar(Look look, const QList<Entry> &entries, QWidget *parent) : QWidget(parent), m_look(look)
{
    setObjectName("walletBar");
    if (m_look == Look::Strip) {
        // A plain QWidget paints the background its style sheet sets only with
        // WA_StyledBackground. The #walletBar selector keeps the rule off the child widgets.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(
            QStringLiteral("#walletBar { background: %1; }").arg(Theme::css(Theme::Colour::WalletStrip)));
    }
    for (int index = 0; index < entries.size(); ++index) {
        m_parts.append(makePart(entries.at(index)));
        // The index is captured by value, so each button reports its own entry: the second entry's
        // button emits addTapped(1).
        connect(m_parts.last().add, &QAbstractButton::clicked, this,
                [this, index] { emit addTapped(index); });
    }
    placeParts();
}

WalletBar::Part WalletBar::makePart(const Entry &entry)
{
    QWidget *ground = this;
    if (m_look == Look::Pills) {
        // Each pill is the parent of its icon, label and button, so placeParts gives their
        // geometry inside the pill. The 16-point radius is half the pill's 32-point height, which
        // rounds its ends fully.
        ground = new QWidget(this);
        ground->setObjectName("walletPill");
        ground->setAttribute(Qt::WA_StyledBackground);
        ground->setStyleSheet(QStringLiteral("#walletPill { background-color: %1; border-radius: %2px; }")
                                  .arg(Theme::css(Theme::Colour::WalletPill))
                                  .arg(qRound(Scale::pt(16))));
    }
    auto *icon = new ImageView(ImageLibrary::named(entry.icon), ground);
    icon->setObjectName(entry.amountName + "Icon");
    icon->setContentMode(ImageView::ContentMode::AspectFit);
    auto *amount = new QLabel(ground);
    amount->setObjectName(entry.amountName);
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));
    // The members are in Part's field order: ground, icon, amount, add.
    return {ground, icon, amount, makeAddButton(ground, entry.buttonName)};
}

QAbstractButton *WalletBar::makeAddButton(QWidget *parent, const QString &name)
{
    if (m_look == Look::Pills) {
        auto *button = new ImageButton(parent);
        button->setObjectName(name);
        button->setAccessibleName(QStringLiteral("+"));
        button->setBackgroundImage("add_btn.png");
        return button;
    }
    auto *button = new QPushButton(QStringLiteral("+"), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Gold));
    return button;
}

void WalletBar::setAmount(int entry, const QString &text)
{
    // `entry` must be an index below count().
    m_parts.at(entry).amount->setText(text);
}

void WalletBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void WalletBar::placeParts()
{
    for (int index = 0; index < m_parts.size(); ++index) {
        const Part &part = m_parts.at(index);
        if (m_look == Look::Pills) {
            // Pills are 111 points wide and start 122 apart: the first at x 10, the third at 254.
            part.ground->setGeometry(Scale::rect(10 + index * 122, 2, 111, 32));
            part.icon->setGeometry(Scale::rect(2, 2, 28, 28));
            part.amount->setGeometry(Scale::rect(34, 0, 48, 32));
            part.add->setGeometry(Scale::rect(82, 3, 26, 26));
        } else {
            // Strip entries start 125 points apart, with children placed in bar coordinates. The
            // second entry's icon sits at 131, its amount at 163 and its plus button at 221.
            const double x = 125 * index;
            part.icon->setGeometry(Scale::rect(x + 6, 10, 28, 28));
            part.amount->setGeometry(Scale::rect(x + 38, 9, 58, 30));
            part.add->setGeometry(Scale::rect(x + 96, 12, 24, 24));
            part.add->setFont(Scale::font(18, true));
        }
    }
}

} // namespace platform
