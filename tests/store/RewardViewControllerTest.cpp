/*
 * Checks the friend-reward list. A row fills from one reward and must clear what an earlier fill
 * left, and its texts must sit clear of the head frame. The whole screen, opened through the
 * screen fixture against a fake server, loads the first page. It then claims the tapped row while
 * the spinner shows, writes the new wallet and count into the player state, and pops on back.
 */
#include "store/RewardViewController.h"

#include "model/RewardMessages.h"
#include "model/UserStatic.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshList.h"
#include "platform/ui/RowList.h"
#include "platform/ui/ScreenSpinner.h"
#include "platform/ui/ViewTag.h"
#include "session/PlayerState.h"
#include "store/RewardTableViewCell.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

QJsonObject reward(qint64 id, const QString &name, const QString &type, qint64 value, qint64 from)
{
    // Each reward carries a full timestamp in AddDate, but the row shows only the date part:
    // "2024-03-14 20:15:33" reads "2024-03-14" in the check on dateLabel below.
    return {{"IIDD", id},         {"UserId", 10001},       {"FromUserId", from},
            {"NickName", name},   {"HeadImgUrl", ""},      {"AddDate", "2024-03-14 20:15:33"},
            {"ReWardType", type}, {"RewardValues", value}, {"Msg", ""}};
}

// A row filled again for a reward of a currency without an icon shows none, not the icon it had.
TEST(RewardTableViewCellTest, AnUnknownCurrencyClearsTheIconOfARowFilledAgain)
{
    RewardTableViewCell cell;
    cell.resize(335, 61);
    // The first fill with "gold.png" sets a pixmap, so the second fill has something to clear.
    cell.fill({.nickName = "陈静", .date = "2024-03-14", .rewardText = "领取  500", .typeImage = "gold.png"});
    EXPECT_FALSE(cell.typeImageView()->pixmap().isNull());
    // Tag 92 resolves to the same widget the accessor returns.
    EXPECT_EQ(platform::viewWithTag(&cell, 92), cell.typeImageView());
    // An empty typeImage must reset the pixmap rather than keep the one from the previous fill.
    cell.fill({.nickName = "刘洋", .date = "2024-03-13", .rewardText = "领取  5", .typeImage = ""});
    EXPECT_TRUE(cell.typeImageView()->pixmap().isNull());
    EXPECT_EQ(cell.nameLabel()->text(), "刘洋");
    EXPECT_EQ(cell.rewardLabel()->text(), "领取  5");
}

// A row's name and date begin clear of the head's frame, and its card carries no badge: the row has no
// figure to put in one.
TEST(RewardTableViewCellTest, TheTextsStartClearOfTheHeadFrameOnACardWithoutABadge)
{
    RewardTableViewCell cell;
    cell.resize(335, 61);
    cell.fill({.nickName = "陈静", .date = "2024-03-14", .rewardText = "领取  500", .typeImage = "gold.png"});
    cell.show();
    // The view tagged 102 is taken as the head frame whose right edge the texts must clear.
    const QRect frame = platform::viewWithTag(&cell, 102)->geometry();
    for (QLabel *label : {cell.nameLabel(), cell.dateLabel()}) {
        const QRect text = label->contentsRect().translated(label->pos());
        // The visible text starts more than 2 pixels right of the frame's right edge.
        EXPECT_GT(text.left(), frame.right() + 2) << label->objectName().toStdString();
        // A label narrower than its size hint would clip its text.
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
    const QColor badgeOrange(0xff, 0x7a, 0x1a);
    // The background must hold no pixel of the badge colour at all.
    EXPECT_EQ(pixelsOfColour(cell.findChild<QWidget *>("backgroundView"), badgeOrange), 0);
}

// The reward messages from the storyboard: the first page loads as the screen opens, a tap claims a row
// with the spinner turning until the claim is done and the row leaves, and back pops the screen.
using RewardViewControllerTest = ScreenFixture;

TEST_F(RewardViewControllerTest, TheScreenListsClaimsAndGoesBack)
{
    PlayerState &player = services->playerState();
    // A count of 3 goes in before the claim, so the drop to 2 after it shows that the claim
    // decrements it.
    player.setRewardCount(3);
    player.setWallet(std::make_shared<UserStatic>(
        QJsonObject{{"Data", QJsonObject{{"GoldCoins", 1000}, {"Diamonds", 50}, {"Powers", 8}}}}));
    server.replyJson("GET", "/api/*/KX_Users/GetRewardMsgLists",
                     QJsonObject{{"Success", 1},
                                 {"Data", QJsonArray{reward(701, "陈静", "GoldCoins", 500, 10002),
                                                     reward(702, "刘洋", "Diamonds", 20, 10005),
                                                     reward(703, "王磊", "Powers", 5, 10003)}}});
    // The claim reply carries the whole wallet; only GoldCoins differs from the starting one (1000
    // to 1500).
    FakeServer::Reply claimed = FakeServer::jsonReply(QJsonObject{
        {"Success", 1}, {"Data", QJsonObject{{"GoldCoins", 1500}, {"Diamonds", 50}, {"Powers", 8}}}});
    // The 200 ms delay keeps the claim in flight long enough for the spinner check that follows
    // the tap.
    claimed.delayMs = 200;
    server.reply("GET", "/api/*/KX_Users/GetTheReward", claimed);

    auto *screen = open<RewardViewController>(RewardMessages());
    ASSERT_TRUE(screen);
    platform::RowList *table = screen->tableView();
    ASSERT_TRUE(waitUntil([&] { return table->count() == 3 && !table->refreshList()->isRefreshing(); }));
    // The "*" in the route matches the session token "tok-1", and only page 1 is asked for on
    // opening.
    EXPECT_EQ(server.receivedTargets(), QStringList({"/api/tok-1/KX_Users/GetRewardMsgLists?PageNum=1"}));
    EXPECT_EQ(screen->findChild<QLabel *>("titleLabel")->text(), "好友奖励");
    const QList<RewardTableViewCell *> cells = table->rows<RewardTableViewCell>();
    EXPECT_EQ(cells[1]->nameLabel()->text(), "刘洋");
    EXPECT_EQ(cells[1]->dateLabel()->text(), "2024-03-14");
    EXPECT_EQ(cells[1]->rewardLabel()->text(), "领取  20");
    // The Diamonds row has an icon while the Powers row below has none.
    EXPECT_FALSE(cells[1]->typeImageView()->pixmap().isNull());
    EXPECT_TRUE(cells[2]->typeImageView()->pixmap().isNull());
    saveScreenshot(window.get(), "reward_messages");

    // Earlier requests are dropped so that the claim check sees only the claim request.
    server.clearReceived();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      cells[0]->geometry().center() - QPoint(0, table->verticalScrollBar()->value()));
    auto *spinner = screen->findChild<platform::ScreenSpinner *>("progressView");
    EXPECT_TRUE(spinner->isVisible());
    saveScreenshot(window.get(), "reward_messages_claiming");
    // The list shrinking to two rows marks the claim as finished.
    ASSERT_TRUE(waitUntil([&] { return table->count() == 2; }));
    EXPECT_FALSE(spinner->isVisible());
    // The claim names the tapped reward by its IIDD, 701.
    EXPECT_EQ(server.receivedTargets(), QStringList({"/api/tok-1/KX_Users/GetTheReward?IIDD=701"}));
    // The claimed first row is gone, so the former second row now leads.
    EXPECT_EQ(table->rows<RewardTableViewCell>()[0]->nameLabel()->text(), "刘洋");
    EXPECT_EQ(player.wallet()->GoldCoins(), 1500);
    EXPECT_EQ(player.rewardCount(), 2);

    QTest::mouseClick(screen->findChild<platform::ImageButton *>("backButton"), Qt::LeftButton);
    // Back leaves only the screen beneath on the stack.
    ASSERT_TRUE(waitUntil([&] { return stack()->screens().size() == 1; }));
}

} // namespace
