/*
 * Tests the wallet bar in both of its looks. For each entry it checks that the amount label, the
 * icon and the plus button can be found under the names the entry gives, and that setAmount shows
 * its text. It also checks that clicking a plus button emits addTapped with that entry's index.
 * The Strip look uses text buttons and no pills. The Pills look wraps each of the three entries in
 * a "walletPill" widget and uses image buttons that carry "+" only as their accessible name.
 */
#include "platform/ui/WalletBar.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::WalletBar;

namespace {

// Each entry gives an icon file, the amount label's object name and the plus button's object name.
// The icon is looked up as the amount name plus "Icon".
const QList<WalletBar::Entry> entries{{"golds.png", "goldLabel", "goldBtn"},
                                      {"diamonds.png", "diamondLabel", "diamondBtn"},
                                      {"car_life.png", "staminaLabel", "staminaBtn"}};

// Both looks: each entry's icon, amount and plus button under its names, a plus tap told by its entry.
TEST(WalletBarTest, EachEntryShowsItsAmountAndTellsItsPlusTap)
{
    const struct
    {
        WalletBar::Look look;
        int pills;
        bool pictureButtons;
    } looks[] = {{WalletBar::Look::Strip, 0, false}, {WalletBar::Look::Pills, 3, true}};
    for (const auto &look : looks) {
        // The pill count, 0 or 3, tells apart which look a failure came from.
        SCOPED_TRACE(look.pills);
        WalletBar bar(look.look, entries);
        EXPECT_EQ(bar.objectName(), "walletBar");
        EXPECT_EQ(bar.findChildren<QWidget *>("walletPill").size(), look.pills);
        QList<int> tapped;
        QObject::connect(&bar, &WalletBar::addTapped, [&](int entry) { tapped.append(entry); });
        for (int entry = 0; entry < entries.size(); ++entry) {
            SCOPED_TRACE(entry);
            const WalletBar::Entry &named = entries.at(entry);
            bar.setAmount(entry, QString::number(100 + entry));
            EXPECT_EQ(bar.findChild<QLabel *>(named.amountName), bar.amountLabel(entry));
            EXPECT_EQ(bar.amountLabel(entry)->text(), QString::number(100 + entry));
            auto *icon = bar.findChild<platform::ImageView *>(named.amountName + "Icon");
            ASSERT_TRUE(icon);
            EXPECT_FALSE(icon->pixmap().isNull());
            QAbstractButton *add = bar.findChild<QAbstractButton *>(named.buttonName);
            ASSERT_EQ(add, bar.addButton(entry));
            // The button's class follows the look: an image button for Pills and a plain button
            // for Strip.
            EXPECT_EQ(qobject_cast<platform::ImageButton *>(add) != nullptr, look.pictureButtons);
            EXPECT_EQ(look.pictureButtons ? add->accessibleName() : add->text(), "+");
            add->click();
        }
        // The indices arrive in click order, which shows that each button reports its own entry
        // and not a shared one.
        EXPECT_EQ(tapped, (QList<int>{0, 1, 2}));
    }
}

} // namespace
