#include "PlayerWalk.h"

#include "home/HomeModel.h"
#include "home/HomeTableViewCell.h"
#include "home/HomeViewController.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageView.h"
#include "run/ChooseMeterViewController.h"
#include "run/CombinePowerViewController.h"
#include "run/MeterButton.h"
#include "run/RunStandInScreen.h"
#include "session/LoginViewController.h"
#include "session/TokenManage.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>

namespace {

QStringList loginTargets(const FakeServer &server)
{
    return server.receivedTargets().filter("/KX_Users/Login");
}

class NewPlayerWalk : public PlayerWalk
{
protected:
    // The menu as the fixture player 林晓峰 sees it once the server has answered: wallet, head, name,
    // character, friends ranking with their heads, and the start button.
    void expectMenu(HomeViewController *menu)
    {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->model()->userStatic() && !menu->cells().isEmpty(); }));
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("walletBar")));
        EXPECT_TRUE(showsText(menu, "goldLabel", "12800"));
        EXPECT_TRUE(showsText(menu, "diamondLabel", "520"));
        EXPECT_TRUE(showsText(menu, "powerLabel", "12"));
        EXPECT_TRUE(showsText(menu, "nickNameLabel", "林晓峰"));
        EXPECT_TRUE(showsText(menu, "rankingTitle", "好友排行"));

        // The heads come from the server, not the placeholder.
        const QString ownHead = server.baseUrl() + "/heads/10001.png";
        ASSERT_TRUE(waitUntil([&] { return !platform::ImageLoader::cachedImage(ownHead).isNull(); }));
        auto *head = menu->findChild<QAbstractButton *>("userInfoBtn");
        EXPECT_TRUE(isSeen(head));
        EXPECT_EQ(head->icon().pixmap(48).toImage().pixel(24, 24),
                  platform::ImageLoader::cachedImage(ownHead).scaled(48, 48).toImage().pixel(24, 24));

        auto *character = menu->findChild<platform::ImageView *>("personImageView");
        EXPECT_TRUE(isSeen(character));
        EXPECT_FALSE(character->pixmap().isNull());
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("selectPersonButton")));

        HomeTableViewCell *first = menu->cells().first();
        EXPECT_TRUE(isSeen(first));
        EXPECT_TRUE(isSeen(first->nameLabel()));
        EXPECT_FALSE(first->nameLabel()->text().isEmpty());
        const QString firstHead = menu->model()->userFriendsArr().first()->HeadImgUrl();
        EXPECT_TRUE(firstHead.startsWith(server.baseUrl())) << firstHead.toStdString();
        EXPECT_TRUE(waitUntil([&] {
            const QPixmap downloaded = platform::ImageLoader::cachedImage(firstHead);
            return !downloaded.isNull() &&
                   first->headPhotoImageview()->pixmap().cacheKey() == downloaded.cacheKey();
        }));
        EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("startButton")));
    }
};

// From a fresh start, as a new player on this machine: WeChat login, the menu, the way to the start of a run
// and back, then the next start by device code.
TEST_F(NewPlayerWalk, FromLoginThroughTheRunSetUpAndBack)
{
    startApp();

    // Login
    auto *login = qobject_cast<LoginViewController *>(topScreen());
    ASSERT_NE(login, nullptr);
    auto *loginButton = login->findChild<QAbstractButton *>("loginButon");
    ASSERT_TRUE(isSeen(loginButton));
    ASSERT_TRUE(waitUntil([&] { return platform::Animations::animationsOf(loginButton).isEmpty(); }))
        << "the button slides in";
    EXPECT_TRUE(server.receivedTargets().isEmpty());
    shot("walk-01-login");
    tap(loginButton);

    // Main menu, the root of a window already shown
    auto *menu = waitForTop<HomeViewController>();
    ASSERT_NE(menu, nullptr) << "the WeChat login leads to the main menu";
    EXPECT_EQ(window()->rootScreen(), menu);
    const QStringList sent = loginTargets(server);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith("/api/(null)/KX_Users/Login?wxCode=")) << sent.first().toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return server.receivedTargets().contains("/api/t0k3n-local/KX_Users/GetLoginInfoByUserId"); }));
    expectMenu(menu);
    shot("walk-02-menu");

    // The session is kept where it belongs: credentials in the keychain, never in the settings file.
    platform::KeychainStore &keychain = services->get().keychain();
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "Token"), "t0k3n-local");
    EXPECT_EQ(keychain.read(TokenManage::keychainService, "IMEICode"), "imei-local-0001");
    EXPECT_FALSE(keychain.read(TokenManage::keychainService, "code")) << "the WeChat code was used up";
    QFile settings(services->get().settings().filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settings.readAll();
    EXPECT_TRUE(settingsText.contains("UserId=10001"));
    for (const char *secret : {"Token", "IMEICode", "t0k3n-local", "imei-local-0001"})
        EXPECT_FALSE(settingsText.contains(secret)) << secret;

    // Distance choice
    tap(menu->findChild<QWidget *>("startButton"));
    auto *chooseMeter = waitForTop<ChooseMeterViewController>();
    ASSERT_NE(chooseMeter, nullptr);
    EXPECT_TRUE(showsText(chooseMeter, "ChallengeDistantLabel", "挑战距离"));
    EXPECT_TRUE(isSeen(chooseMeter->findChild<QWidget *>("backBtn")));
    const QList<MeterButton *> distances = chooseMeter->findChildren<MeterButton *>("buttons");
    ASSERT_FALSE(distances.isEmpty());
    MeterButton *firstDistance = distances.first();
    EXPECT_TRUE(isSeen(firstDistance));
    EXPECT_FALSE(firstDistance->meter().isEmpty());
    tap(firstDistance);
    EXPECT_TRUE(firstDistance->isSelected());
    shot("walk-03-choose-meter");

    // Friend's power
    tap(chooseMeter->findChild<QWidget *>("nextBtn"));
    auto *combine = waitForTop<CombinePowerViewController>();
    ASSERT_NE(combine, nullptr);
    EXPECT_TRUE(showsText(combine, "friendCombineLabel", "好友助力"));
    EXPECT_TRUE(showsText(combine, "goldLabel", "12800"));
    auto *friends = combine->findChild<QListWidget *>("tableView");
    ASSERT_TRUE(isSeen(friends));
    ASSERT_GT(friends->count(), 0);
    QWidget *firstFriend = friends->itemWidget(friends->item(0));
    ASSERT_TRUE(isSeen(firstFriend));
    auto *friendName = firstFriend->findChild<QLabel *>("nickNameLabel");
    EXPECT_TRUE(isSeen(friendName));
    EXPECT_FALSE(friendName->text().isEmpty());
    tap(firstFriend);
    EXPECT_EQ(friends->currentRow(), 0);
    shot("walk-04-combine-power");

    // The run screen's place, with the run data the set-up handed on
    tap(combine->findChild<QWidget *>("startBtn"));
    auto *run = waitForTop<RunStandInScreen>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->gameData().value("GameMode").toString(), "Running");
    EXPECT_EQ(run->gameData().value("Level_Length").toVariant().toString(), firstDistance->meter());
    EXPECT_TRUE(run->gameData().contains("fUserId"));
    EXPECT_TRUE(isSeen(run->findChild<QWidget *>("gameDataLabel")));
    shot("walk-05-run");

    // And back, screen by screen, to a menu that shows the wallet again
    server.clearReceived();
    tap(run->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<CombinePowerViewController>(), combine);
    tap(combine->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<ChooseMeterViewController>(), chooseMeter);
    tap(chooseMeter->findChild<QWidget *>("backBtn"));
    ASSERT_EQ(waitForTop<HomeViewController>(), menu);
    EXPECT_TRUE(waitUntil([&] {
        return !server.receivedTargets().filter("/KX_User_Static/GetUserStaticByUserId").isEmpty();
    })) << "the menu asks for the wallet each time it is shown";
    EXPECT_TRUE(isSeen(menu->findChild<QWidget *>("startButton")));
    EXPECT_TRUE(showsText(menu, "goldLabel", "12800"));

    // The next start logs in at once with the device code the server handed out, and the new menu is whole.
    server.clearReceived();
    window()->setRootScreen(services->get().storyboard().instantiateInitial());
    auto *nextMenu = waitForTop<HomeViewController>();
    ASSERT_NE(nextMenu, nullptr);
    EXPECT_EQ(loginTargets(server), QStringList{"/api/token/KX_Users/Login?IMEICode=imei-local-0001"});
    expectMenu(nextMenu);
    shot("walk-06-menu-after-device-code-login");
}

} // namespace
