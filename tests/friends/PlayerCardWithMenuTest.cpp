// The card between the real main menu and the local server: the menu's ranking row opens it, and a friend
// made on it is in the menu's ranking when the card goes back.
#include "app/MainStoryboard.h"
#include "friends/FriendInformationViewController.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "model/MainMenu.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "session/PlayerState.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "testserver/TestServerRoutes.h"

#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Scans the player's current friends list for a row with this UserID; an empty list gives false.
bool hasFriend(const PlayerState &player, qint64 id)
{
    const QList<FriendInfoRef> friends = player.friends();
    return std::any_of(friends.cbegin(), friends.cend(),
                       [id](const FriendInfoRef &row) { return row->UserID() == id; });
}

class PlayerCardWithMenuTest : public ::testing::Test
{
protected:
    // The order matters. The routes go onto the fake server before TestServices points at its URL.
    // The token and user id are saved before the storyboard is installed and the session started,
    // so the menu's first requests carry them. Setup ends only once the menu's model has a user
    // and at least one cell, so every test starts from a loaded menu.
    void SetUp() override
    {
        ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
        routes.install(local);
        services = std::make_unique<TestServices>(local.baseUrl());
        services->get().session().saveToken("tok-1", "Token");
        services->get().session().saveUserId(10001, "UserId");
        MainStoryboard::install(services->get());
        services->get().playerState().startSession(0);
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        menu = qobject_cast<HomeViewController *>(
            services->get().storyboard().instantiate(MainMenu::screenIdentifier));
        window->setRootScreen(menu);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return menu->model()->user() && !menu->cells().isEmpty(); }));
    }
    // Alerts and the progress HUD left on screen are dismissed before the window is released, so
    // none of them carries into the next test.
    void TearDown() override
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        platform::ProgressHud::dismiss();
        window.reset();
    }
    platform::NavigationStack *stack() const { return window->navigationStack(); }
    // Waits until the stack is idle with exactly two screens, the menu plus one pushed card. It
    // then returns the top screen as a FriendInformationViewController, or nullptr if the wait
    // times out or the top screen is of another type.
    FriendInformationViewController *card() const
    {
        return waitUntil([&] { return !stack()->isTransitioning() && stack()->screens().size() == 2; })
                   ? qobject_cast<FriendInformationViewController *>(stack()->topScreen())
                   : nullptr;
    }

    TestServerRoutes routes;
    FakeServer local;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<platform::Window> window;
    // Set from the storyboard in SetUp; tests compare it with the stack's top screen to know the
    // card has gone back.
    HomeViewController *menu = nullptr;
};

TEST_F(PlayerCardWithMenuTest, ARankingRowOpensTheFriendsCardWithoutTheAddButton)
{
    // Row 0 of the menu's ranking is expected to be a friend from the route fixtures, so the card
    // hides its add button and fills the level text.
    menu->didSelectRow(0);
    FriendInformationViewController *screen = card();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->findChild<platform::ImageButton *>("addFriendButton")->isVisible());
    EXPECT_FALSE(screen->model().figures().level().text.isEmpty());
    EXPECT_FALSE(saveScreenshot(window.get(), "friends_card_from_ranking").isEmpty());
    screen->backBtnClick();
    // The pop must finish before TearDown releases the window.
    EXPECT_TRUE(waitUntil([&] { return stack()->topScreen() == menu && !stack()->isTransitioning(); }));
}

TEST_F(PlayerCardWithMenuTest, AFriendMadeOnTheCardIsInTheMenusRankingOnReturn)
{
    // This id must not already be a friend in the fixtures, or the add flow below would have
    // nothing to do.
    const qint64 stranger = 10007;
    ASSERT_FALSE(hasFriend(services->get().playerState(), stranger));
    // The card is pushed straight from a PlayerCard with only a nickname, sex, id and a minimal
    // statistics record, not from a ranking row, so the add button is shown.
    menu->pushScreen(
        PlayerCard{.nickName = "周敏",
                   .sex = 2,
                   .userID = QString::number(stranger),
                   .userStatic = std::make_shared<UserStatic>(QJsonObject{{"NickName", "周敏"}})});
    FriendInformationViewController *screen = card();
    ASSERT_TRUE(screen);
    auto *add = screen->findChild<platform::ImageButton *>("addFriendButton");
    ASSERT_TRUE(add->isVisible());
    add->click();
    // The wait is on the player's state, and only after that changes is the button expected to be
    // hidden.
    ASSERT_TRUE(waitUntil([&] { return hasFriend(services->get().playerState(), stranger); }));
    EXPECT_FALSE(add->isVisible());
    screen->backBtnClick();
    ASSERT_TRUE(waitUntil([&] { return stack()->topScreen() == menu && !stack()->isTransitioning(); }));
    // On return, the menu's model must already list the new friend in its ranking.
    const QList<FriendInfoRef> ranking = menu->model()->userFriendsArr();
    EXPECT_TRUE(std::any_of(ranking.cbegin(), ranking.cend(),
                            [&](const FriendInfoRef &row) { return row->UserID() == stranger; }));
    EXPECT_FALSE(saveScreenshot(window.get(), "friends_menu_after_adding").isEmpty());
}

} // namespace
