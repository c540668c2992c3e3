#include "PlayerWalk.h"
#include "friends/CustomProgressView.h"
#include "friends/FilterView.h"
#include "friends/FriendInformationViewController.h"
#include "friends/RunningFriendViewController.h"
#include "friends/ScanQrcodeViewController.h"
#include "games/TogetherRunViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "platform/media/PhotoPicker.h"
#include "platform/ui/RowList.h"
#include "util/CreateQRCode.h"

#include <QImage>
#include <algorithm>

namespace {

// The ways to a new friend: a QR picture of their share link read by the scanner, and the runners list.
class FriendsWalk : public PlayerWalk
{
protected:
    void TearDown() override
    {
        platform::PhotoPicker::setSourceForTesting({});
        PlayerWalk::TearDown();
    }

    bool rankingHas(HomeViewController *menu, qint64 userId) const
    {
        const QList<FriendInfoRef> ranking = menu->model()->userFriendsArr();
        return std::any_of(ranking.cbegin(), ranking.cend(),
                           [&](const FriendInfoRef &row) { return row->UserID() == userId; });
    }
};

// This machine has no camera: the scanner reads the code from a picture, the stranger's card offers the
// request, and back in the menu the new friend is in the ranking.
TEST_F(FriendsWalk, AFriendFromAQrPictureJoinsTheMenusRanking)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    const qint64 stranger = 10007;
    ASSERT_FALSE(rankingHas(menu, stranger));
    const CreateQRCode codes;
    const QImage picture = codes.qrCodeImageWithString(codes.qrCodeWithString("addFriend", stranger));
    ASSERT_FALSE(picture.isNull());
    platform::PhotoPicker::setSourceForTesting([picture] { return platform::PickedPhoto{picture}; });

    tap(menu->findChild<QWidget *>("scanBtn"));
    auto *scanner = waitForTop<ScanQrcodeViewController>();
    ASSERT_NE(scanner, nullptr);
    EXPECT_TRUE(isSeen(scanner->findChild<QWidget *>("cameraNote")));
    shot("walk-friends-scanner");
    server.clearReceived();
    tap(scanner->findChild<QWidget *>("pictureButton"));
    auto *card = waitForTop<FriendInformationViewController>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(server.receivedTargets().filter("/KX_User_Static/GetUserStaticByUserId?"),
              QStringList{"/api/t0k3n-local/KX_User_Static/GetUserStaticByUserId?UserId=10007"});
    QWidget *add = card->findChild<QWidget *>("addFriendButton");
    ASSERT_TRUE(waitUntil([&] { return isSeen(add); }));
    shot("walk-friends-card");

    tap(add);
    ASSERT_TRUE(waitUntil([&] { return !add->isVisible() && !card->model().isLoading(); }))
        << "the friends are asked again under the progress overlay";
    EXPECT_EQ(server.receivedTargets().filter("/KX_User_Friends/AddFriend?").size(), 1);
    shot("walk-friends-added");
    tap(card->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(waitUntil([&] { return rankingHas(menu, stranger); }));
    shot("walk-friends-menu");
}

// From the hub's first row: the runners near the lap, one of them opened on a card.
TEST_F(FriendsWalk, ARunnerFromTheListOpensTheirCard)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    TogetherRunViewController *hub = openHub(menu);
    ASSERT_NE(hub, nullptr);
    tap(hub->findChild<platform::RowList *>("tableView")->row(0));
    auto *runners = waitForTop<RunningFriendViewController>();
    ASSERT_NE(runners, nullptr);
    auto *rows = runners->findChild<platform::RowList *>("tableView");
    ASSERT_TRUE(waitUntil([&] { return rows->count() > 2 && isSeen(rows->row(0)); }));
    shot("walk-friends-runners");

    // Only the women: the panel slides in, takes the choice and slides out over the narrowed list.
    tap(runners->findChild<QWidget *>("selectConditionBtn"));
    auto *panel = runners->findChild<FilterView *>("filterView");
    ASSERT_TRUE(waitUntil([&] { return !panel->isSliding() && isSeen(panel); }));
    tap(panel->findChild<QWidget *>(QStringLiteral("sexBtn%1").arg(int(RunnerFilter::Sex::Female))));
    shot("walk-friends-filter");
    server.clearReceived();
    tap(panel->findChild<QWidget *>("sureBtn"));
    ASSERT_TRUE(waitUntil([&] { return !runners->model().isPanelShown() && !panel->isSliding(); }));
    const QList<Runner> &shown = runners->model().runners();
    ASSERT_TRUE(waitUntil([&] {
        return !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(),
                                               [](const Runner &runner) { return runner.Sex() == 2; });
    }));
    EXPECT_EQ(rows->count(), shown.size());
    EXPECT_EQ(server.receivedTargets().filter("/KX_User_Friends/GetUserByLatLng?").filter("Sex=2").size(), 1);
    shot("walk-friends-women");

    // Women over 50: nobody, and the list says so rather than standing blank; any age brings the women back.
    const auto chooseAgeAndConfirm = [&](int ageRow) {
        tap(runners->findChild<QWidget *>("selectConditionBtn"));
        ASSERT_TRUE(waitUntil([&] { return !panel->isSliding() && isSeen(panel); }));
        tap(panel->findChild<QWidget *>("sanjiaobtn"));
        platform::RowList *ages = panel->oldYearsTableView();
        ASSERT_TRUE(waitUntil([&] { return ages->count() == 7 && isSeen(ages->row(ageRow)); }));
        tap(ages->row(ageRow));
        tap(panel->findChild<QWidget *>("sureBtn"));
        ASSERT_TRUE(waitUntil([&] { return !runners->model().isPanelShown() && !panel->isSliding(); }));
    };
    chooseAgeAndConfirm(6);
    EXPECT_TRUE(waitUntil([&] { return showsText(runners, "emptyNote", RunningFriendModel::noMatchText); }));
    EXPECT_EQ(rows->count(), 0);
    shot("walk-friends-none-match");
    chooseAgeAndConfirm(0);
    ASSERT_TRUE(waitUntil([&] { return rows->count() == shown.size() && !shown.isEmpty(); }));
    EXPECT_FALSE(runners->findChild<QWidget *>("emptyNote")->isVisible());

    tap(rows->row(0));
    auto *card = waitForTop<FriendInformationViewController>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(isSeen(card->findChild<QWidget *>("digitRow")));
    // 陈静's character reaches 5.5: the card reads it so, its bar past the half.
    ASSERT_EQ(shown.first().UserID(), 10002);
    EXPECT_TRUE(waitUntil([&] { return showsText(card, "roleInfoLabel1", " 5.5"); }));
    EXPECT_FLOAT_EQ(card->findChild<CustomProgressView *>("roleBar1")->value(), 0.55f);
    shot("walk-friends-runner-card");
}

} // namespace
