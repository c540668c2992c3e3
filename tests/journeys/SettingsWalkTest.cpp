#include "PlayerWalk.h"
#include "account/CheckCodeViewController.h"
#include "account/ConfigViewController.h"
#include "account/OfflineMapViewController.h"
#include "account/UserInfoModel.h"
#include "account/UserInfoTableViewCell.h"
#include "account/UserInfoViewController.h"
#include "home/HomeViewController.h"
#include "model/User.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/RowList.h"
#include "session/LoginViewController.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "util/ConfigTableViewCell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace {

const QString oldToken = "t0k3n-local";

// The player's settings and account, reached from the profile: the music switch, the offline maps row, the
// log-out back to the login screen, and a new mobile number proved with the code the server sent.
class SettingsWalk : public PlayerWalk
{
protected:
    // The profile, opened from the menu's head button.
    UserInfoViewController *openProfile(HomeViewController *menu)
    {
        tap(menu->findChild<QWidget *>("userInfoBtn"));
        return waitForTop<UserInfoViewController>();
    }

    QString mobileShown(UserInfoViewController *profile) const
    {
        return profile->tableView()
            ->rows<UserInfoTableViewCell>()
            .value(UserInfoModel::Mobile)
            ->itemLabel()
            ->text();
    }

    // Taps the alert's button of that title.
    void answer(const QString &button)
    {
        ASSERT_TRUE(waitUntil([] { return !platform::Alert::visibleAlerts().isEmpty(); }));
        platform::Alert *alert = platform::Alert::visibleAlerts().last();
        const qsizetype index = alert->buttonTitles().indexOf(button);
        ASSERT_GE(index, 0) << button.toStdString();
        shot(QStringLiteral("walk-settings-alert-%1").arg(index));
        alert->tapButton(int(index));
    }
};

TEST_F(SettingsWalk, MusicOffThenLogOutBackToTheWeChatLogin)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    UserInfoViewController *profile = openProfile(menu);
    ASSERT_NE(profile, nullptr);
    tap(profile->findChild<QWidget *>("configButton"));
    auto *settings = waitForTop<ConfigViewController>();
    ASSERT_NE(settings, nullptr);
    platform::RowList *rows = settings->tableView();
    ASSERT_TRUE(waitUntil([&] { return rows->count() == 4; }));
    shot("walk-settings");

    // Music on, then off: row 0 follows each answer.
    for (const QString &choice : {QStringLiteral("开"), QStringLiteral("关")}) {
        tap(rows->row(0));
        answer(choice);
        EXPECT_TRUE(waitUntil([&] { return showsText(rows->row(0), "switchTitleLabel", choice); }));
    }
    shot("walk-settings-music-off");

    // The offline maps row leads to the offline maps screen, and back.
    tap(rows->row(2));
    auto *offlineMaps = waitForTop<OfflineMapViewController>();
    ASSERT_NE(offlineMaps, nullptr);
    tap(offlineMaps->findChild<QWidget *>("backButton"));
    ASSERT_EQ(waitForTop<ConfigViewController>(), settings);

    server.clearReceived();
    tap(settings->logOutButton());
    answer(QStringLiteral("确定"));
    auto *login = waitForTop<LoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(window()->rootScreen(), login);
    auto *weChat = login->findChild<QAbstractButton *>("loginButon");
    EXPECT_TRUE(
        waitUntil([&] { return isSeen(weChat) && platform::Animations::animationsOf(weChat).isEmpty(); }));
    shot("walk-settings-logged-out");

    // The session is gone from the device; the server heard the log-out with the old token, and nothing
    // after it carries that token.
    TokenManage &session = services->get().session();
    EXPECT_TRUE(session.getToken().isUndefined());
    EXPECT_TRUE(session.getUserId().isUndefined());
    EXPECT_TRUE(session.getIMEICode().isUndefined());
    for (const char *key : {"Token", "IMEICode", "UserId"})
        EXPECT_FALSE(services->get().keychain().read(TokenManage::keychainService, key)) << key;
    EXPECT_EQ(services->get().playerState().user(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return server.receivedTargets().contains("/api/" + oldToken + "/KX_Users/Logout"); }));
    tap(weChat);
    auto *again = waitForTop<HomeViewController>();
    ASSERT_NE(again, nullptr);
    // Up to and with the new login, the old token is sent nowhere but in the log-out.
    const QStringList targets = server.receivedTargets();
    const auto isLogin = [](const QString &target) { return target.contains("/KX_Users/Login?wxCode="); };
    const qsizetype loginCall = std::find_if(targets.cbegin(), targets.cend(), isLogin) - targets.cbegin();
    ASSERT_LT(loginCall, targets.size()) << targets.join('\n').toStdString();
    for (const QString &target : targets.mid(0, loginCall + 1)) {
        if (target != "/api/" + oldToken + "/KX_Users/Logout") {
            EXPECT_FALSE(target.contains(oldToken)) << target.toStdString();
        }
    }
}

TEST_F(SettingsWalk, ANewMobileNumberProvedWithTheCodeSent)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    UserInfoViewController *profile = openProfile(menu);
    ASSERT_NE(profile, nullptr);
    tap(profile->tableView()->row(UserInfoModel::Mobile));
    auto *check = waitForTop<CheckCodeViewController>();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(showsText(check, "titleLabel", "电话"));

    const QString mobile = QStringLiteral("13912345678");
    type(check->phoneField(), mobile);
    tap(check->codeButton());
    EXPECT_TRUE(waitUntil([&] { return showsText(check, "countdownLabel", "60秒后重新获取"); }));
    const QString code = routes.smsCodeSentTo(mobile);
    ASSERT_FALSE(code.isEmpty());
    // The code box takes digits only, as a number pad would.
    tap(check->codeField());
    QTest::keyClicks(check->codeField(), "a" + code + "b");
    EXPECT_EQ(check->codeField()->text(), code);
    shot("walk-mobile-check");
    tap(check->nextButton());
    EXPECT_EQ(waitForTop<UserInfoViewController>(), profile);
    EXPECT_TRUE(waitUntil([&] { return mobileShown(profile) == mobile; }));
    shot("walk-mobile-checked");
    ASSERT_NE(services->get().playerState().user(), nullptr);
    EXPECT_EQ(services->get().playerState().user()->Mobile(), 13912345678LL);
    EXPECT_TRUE(routes.smsCodeSentTo(mobile).isEmpty());
}

} // namespace
