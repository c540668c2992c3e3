/*
 * Checks the player card screen and its progress bar. A table of values pins how
 * CustomProgressView's fill width follows its clamped value; a fixture then opens
 * FriendInformationViewController for player 10002's card as seen by 10001, with a statistics
 * object, and reads its labels, bars and buttons by object name. Further tests check that the
 * best-score digits are redrawn rather than added to on each appearance, that the add button sends
 * the request and hides once the friend arrives, and that back leaves only the root screen.
 */
#include "friends/FriendInformationViewController.h"

#include "friends/CustomProgressView.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "session/PlayerState.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ImageButton;

// A bar 132 wide: the fill is the value's share of 130, clamped to 0-1, and the value reads back as given.
TEST(CustomProgressViewTest, FillFollowsTheClampedValue)
{
    struct Case
    {
        float value;
        int fill;
    };
    // With 130 of the 132 width to fill, 0.5 gives 65; 1.5 clamps to 1 and fills 130, -0.5 clamps
    // to 0, yet value() still returns 1.5 and -0.5 as given.
    const QList<Case> cases{{0, 0}, {0.5f, 65}, {1, 130}, {1.5f, 130}, {-0.5f, 0}};
    CustomProgressView bar;
    bar.resize(132, 12);
    for (const Case &test : cases) {
        bar.setValue(test.value);
        EXPECT_EQ(bar.fillWidth(), test.fill) << test.value;
        EXPECT_EQ(bar.value(), test.value);
    }
}

// Statistics in the server's shape, NickName and Sex beside Data; the Data figures feed the labels
// and bars checked in ShowsThePlayersFigures.
QJsonObject statistics()
{
    return {{"NickName", "陈静"},
            {"Sex", 2},
            {"Data", QJsonObject{{"UserId", 10002},
                                 {"ScoreLevel", 50},
                                 {"LastPersonId", 2},
                                 {"LastPersonLevels", 25},
                                 {"LastPersonLenValue", 4},
                                 {"LastPersonLifeValue", 1850},
                                 {"The1Nums", 7},
                                 {"The2Nums", 12},
                                 {"The3Nums", 3},
                                 {"TotalScores", 98765},
                                 {"TotalLengths", 1500},
                                 {"TotalSeconds", 90061},
                                 {"MaxScores", 1234},
                                 {"MaxLengths", 1050},
                                 {"MaxSeconds", 3599}}}};
}

// The card made by the app's storyboard in a window over a menu-like root, for player 10001.
class FriendInformationViewTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services->session().saveUserId(10001, "UserId");
        services->playerState().setUser(std::make_shared<User>(QJsonObject{{"UserID", 10001}}));
    }
    FriendInformationViewController *open(bool addbtnHidden = false)
    {
        return ScreenFixture::open<FriendInformationViewController>(
            PlayerCard{.headImgURL = "",
                       .nickName = "陈静",
                       .sex = 2,
                       .userID = "10002",
                       .addbtnHidden = addbtnHidden,
                       .userStatic = std::make_shared<UserStatic>(statistics())});
    }
    // Finds a descendant by object name; it returns null when no child of that name and type
    // exists.
    template <typename T = QWidget> static T *child(QWidget *screen, const QString &name)
    {
        return screen->findChild<T *>(name);
    }
};

TEST_F(FriendInformationViewTest, ShowsThePlayersFigures)
{
    FriendInformationViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(child<QLabel>(screen, "nickNameLabel")->text(), "陈静");
    EXPECT_EQ(child<QLabel>(screen, "levelLabel")->text(), "LV:50");
    // The expected 0.50505 is 50/99 to five places, for ScoreLevel 50.
    EXPECT_NEAR(child<CustomProgressView>(screen, "levelBar")->value(), 0.50505, 1e-5);
    EXPECT_EQ(child<QLabel>(screen, "roleInfoLabel1")->text(), " 4.0");
    EXPECT_FLOAT_EQ(child<CustomProgressView>(screen, "roleBar2")->value(), 0.5f);
    // TotalSeconds 90061 is 86400 + 3600 + 60 + 1, hence one of each unit.
    EXPECT_EQ(child<QLabel>(screen, "valueLabel5")->text(), "1天1时1分1秒");
    // 1.5km matches TotalLengths 1500 divided by 1000.
    EXPECT_EQ(child<QLabel>(screen, "valueLabel4")->text(), "1.5km");
    EXPECT_TRUE(child<ImageButton>(screen, "addFriendButton")->isVisible());
    EXPECT_TRUE(child<ImageButton>(screen, "backButton")->isVisible());
    // Four digit images, one per digit of MaxScores 1234.
    EXPECT_EQ(child<QWidget>(screen, "digitRow")->findChildren<platform::ImageView *>().size(), 4);
    EXPECT_FALSE(saveScreenshot(window.get(), "friends_player_card").isEmpty());
}

// Each appearance draws the best score afresh: one row, never one more per appearance.
TEST_F(FriendInformationViewTest, BestScoreIsReplacedOnEachAppearance)
{
    FriendInformationViewController *screen = open();
    // Pushing a screen over the card and popping it makes the card appear a second time.
    stack()->push(new platform::Screen, false);
    stack()->pop(false);
    EXPECT_EQ(screen->findChildren<QWidget *>("digitRow").size(), 1);
}

TEST_F(FriendInformationViewTest, AddButtonSendsTheRequestAndGoesOnSuccess)
{
    server.replyJson("GET", "/api/*/KX_User_Friends/AddFriend", QJsonObject{{"Success", 1}});
    server.replyJson(
        "GET", "/api/*/KX_Users/GetLoginInfoByUserId",
        QJsonObject{{"Success", 1},
                    {"Data", QJsonObject{{"FriendInfos", QJsonArray{QJsonObject{{"UserID", 10002}}}}}}});
    FriendInformationViewController *screen = open();
    auto *add = child<ImageButton>(screen, "addFriendButton");
    add->click();
    // The reload's list holds one row, so a friends list of size 1 shows the add went through and
    // the new list arrived.
    ASSERT_TRUE(waitUntil([&] { return services->playerState().friends().size() == 1; }));
    EXPECT_FALSE(add->isVisible());
    EXPECT_EQ(server.receivedTargets().filter("AddFriend").size(), 1);
}

TEST_F(FriendInformationViewTest, BackReturnsToTheMenuAndAHiddenButtonStaysHidden)
{
    // Opened with addbtnHidden set; back must leave only the root screen on the stack.
    FriendInformationViewController *screen = open(true);
    EXPECT_FALSE(child<ImageButton>(screen, "addFriendButton")->isVisible());
    child<ImageButton>(screen, "backButton")->click();
    ASSERT_TRUE(waitUntil([&] { return stack()->screens().size() == 1; }));
}

} // namespace
