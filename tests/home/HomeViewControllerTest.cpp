#include "home/HomeViewController.h"

#include "app/MainStoryboard.h"
#include "home/HomeTableViewCell.h"
#include "net/ServerValue.h"
#include "platform/location/LocationService.h"
#include "platform/location/PositionSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoopSpinner.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "run/ChooseMeterViewController.h"
#include "run/MeterButton.h"
#include "run/SchoolRun.h"
#include "session/AppInfo.h"
#include "session/TokenManage.h"
#include "support/FakeServer.h"
#include "support/Screenshot.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "testserver/TestServerRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using platform::ImageLibrary;
using platform::ImageView;
using platform::ProgressHud;

namespace {

const QString loginInfoTarget = "/api/tok-1/KX_Users/GetLoginInfoByUserId";
const QString walletTarget = "/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10001";
const QString loginInfoRoute = "/api/*/KX_Users/GetLoginInfoByUserId";
const QString walletRoute = "/api/*/KX_User_Static/GetUserStaticByUserId";

// Stands in for the screens later work builds: it keeps whatever values the menu hands it.
class StandInScreen : public platform::Screen
{
};

const QStringList standInIdentifiers{"shop",
                                     "diamond",
                                     "power",
                                     "toUserInfoVC",
                                     "ScanQrcodeViewController",
                                     "RoleViewController",
                                     "RewardViewController",
                                     "FriendInformationViewController"};

QJsonObject friendRow(qint64 userId, const QString &name, qint64 personId)
{
    return {{"UserID", userId},
            {"NickName", name},
            {"HeadImgUrl", QString("file:///heads/%1.png").arg(userId)},
            {"PersonId", personId},
            {"Scores", 1000 - userId % 1000},
            {"Lengths", 500 + userId % 1000},
            {"Lifes", "8"},
            {"Sex", 2}};
}

// Friends 10000 + n for n = 1 .. count; the player, 10001, is the first row.
QJsonArray friendRows(int count)
{
    QJsonArray rows;
    for (int n = 1; n <= count; ++n)
        rows.append(friendRow(10000 + n, QString("跑友%1").arg(n), 1 + n % 4));
    return rows;
}

QJsonObject loginInfo(const QJsonArray &friends, int schoolMode = 0)
{
    const QJsonObject user{{"UserID", 10001},
                           {"NickName", "林晓峰"},
                           {"HeadImgUrl", "http://127.0.0.1:1/heads/10001.png"},
                           {"IsSchoolMode", schoolMode},
                           {"Level_Lengh", 3000}};
    const QJsonObject schoolRun{{"UserId", 10001}, {"Sex", "男"},     {"SchoolId", "S-3"}, {"MinSpeed", 2},
                                {"MaxSpeed", 8.5}, {"Lengths", 3000}, {"IsNeedPhoto", 1}};
    return {{"Success", 1},
            {"Data", QJsonObject{{"FriendInfos", friends},
                                 {"User", user},
                                 {"UserStatic", QJsonObject{{"Powers", 3}}},
                                 {"SchoolRun", schoolRun}}}};
}

QJsonObject wallet(const QJsonValue &powers, qint64 personId = 3)
{
    return {{"Success", 1},
            {"Data", QJsonObject{{"HeadImgUrl", "http://127.0.0.1:1/heads/10001.png"},
                                 {"NickName", "林晓峰"},
                                 {"Data", QJsonObject{{"GoldCoins", 12800},
                                                      {"Diamonds", 520},
                                                      {"Powers", powers},
                                                      {"LastPersonId", personId},
                                                      {"UserId", 10001}}}}}};
}

bool samePicture(const QPixmap &shown, const QString &name)
{
    return !shown.isNull() && shown.cacheKey() == ImageLibrary::named(name).cacheKey();
}

class HomeViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { useServer(server.baseUrl()); }

    // Fresh services on that server, after a login: a session, and the reward messages the login reported.
    void useServer(const QString &baseUrl)
    {
        window.reset();
        services = std::make_unique<TestServices>(baseUrl);
        app().session().saveToken("tok-1", "Token");
        app().session().saveUserId(10001, "UserId");
        app().appInfo().setRewardMsgCount(4);
        MainStoryboard::install(app());
        for (const QString &identifier : standInIdentifiers)
            app().storyboard().registerScreen(identifier, [] { return new StandInScreen; });
    }
    AppServices &app() { return services->get(); }

    void TearDown() override
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->dismissWithoutAction();
        ProgressHud::dismiss();
        window.reset();
    }

    // Shows the menu as the login leaves it and waits until both replies are on screen.
    void open(const QJsonObject &info, const QJsonObject &walletReply)
    {
        server.replyJson("GET", loginInfoRoute, info);
        server.replyJson("GET", walletRoute, walletReply);
        openWithoutWaiting();
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(waitUntil([&] { return menu->user() && menu->userStatic(); }));
    }

    void openWithoutWaiting()
    {
        server.clearReceived();
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        menu = qobject_cast<HomeViewController *>(app().storyboard().instantiate("homeVC"));
        window->setRootScreen(menu);
        window->show();
    }

    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    bool settled() const
    {
        return waitUntil([&] { return !stack()->isTransitioning(); });
    }
    template <typename T = QPushButton> T *outlet(const char *name) const
    {
        return menu->findChild<T *>(name);
    }
    QString label(const char *name) const { return outlet<QLabel>(name)->text(); }

    FakeServer server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<platform::Window> window;
    HomeViewController *menu = nullptr;
};

TEST_F(HomeViewControllerTest, LoadsTheLoginInformationOnceAndTheWalletAtEveryAppearance)
{
    open(loginInfo(friendRows(3)), wallet(12));
    QStringList sent = server.receivedTargets();
    sent.sort();
    EXPECT_EQ(sent, (QStringList{walletTarget, loginInfoTarget}));

    EXPECT_EQ(label("goldLabel"), "12800");
    EXPECT_EQ(label("diamondLabel"), "520");
    EXPECT_EQ(label("powerLabel"), "12");
    EXPECT_TRUE(samePicture(outlet<ImageView>("personImageView")->pixmap(), "p3.png"));
    EXPECT_FALSE(outlet<platform::LoopSpinner>("progressView")->isVisible());
    for (const char *hidden : {"togetherRun", "jiangliBtn", "activityBtn", "taskBtn"})
        EXPECT_FALSE(outlet(hidden)->isVisible()) << hidden;

    EXPECT_EQ(app().session().getUserNickName(), QJsonValue("林晓峰"));
    EXPECT_EQ(app().session().getPersonId(), QJsonValue("3"));
    EXPECT_EQ(app().session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/10001.png"));

    // Back from another screen: the wallet again, and only the wallet.
    server.clearReceived();
    server.replyJson("GET", walletRoute, wallet(11, 2));
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    stack()->pop(false);
    ASSERT_TRUE(waitUntil([&] { return label("powerLabel") == "11"; }));
    EXPECT_EQ(server.receivedTargets(), QStringList{walletTarget});
    EXPECT_TRUE(samePicture(outlet<ImageView>("personImageView")->pixmap(), "p2.png"));
}

TEST_F(HomeViewControllerTest, FillsTheSchoolRunRulesOnlyForASchoolPlayer)
{
    SchoolRun &rules = app().schoolRun();
    rules.setSex("untouched");
    open(loginInfo(friendRows(1), 0), wallet(1));
    EXPECT_EQ(rules.Sex(), QJsonValue("untouched"));

    open(loginInfo(friendRows(1), 1), wallet(1));
    EXPECT_EQ(rules.UserId(), QJsonValue(10001));
    EXPECT_EQ(rules.Sex(), QJsonValue("男"));
    EXPECT_EQ(rules.SchoolId(), QJsonValue("S-3"));
    EXPECT_EQ(rules.MinSpeed(), QJsonValue(2));
    EXPECT_EQ(rules.MaxSpeed(), QJsonValue(8.5));
    EXPECT_EQ(rules.Lengths(), QJsonValue(3000));
    EXPECT_EQ(rules.IsNeedPhoto(), QJsonValue(1));
}

TEST_F(HomeViewControllerTest, RankingRowsShowMedalsDigitsOrNothingByRank)
{
    open(loginInfo(friendRows(100)), wallet(1, 4));
    ASSERT_EQ(menu->cells().size(), 100);

    const struct
    {
        int rank;
        QList<std::pair<const char *, QString>> shown;
    } cases[] = {
        {1, {{"rankImageView", "图标_no01.png"}}},
        {5, {{"rankImageView2", "number_05.png"}}},
        {10, {{"rankImageView21", "number_01.png"}, {"rankImageView22", "number_00.png"}}},
        {42, {{"rankImageView21", "number_04.png"}, {"rankImageView22", "number_02.png"}}},
        {100, {}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.rank);
        HomeTableViewCell *cell = menu->cells().at(entry.rank - 1);
        QStringList visible;
        for (ImageView *view : cell->rankViews())
            if (!view->isHidden())
                visible.append(view->objectName());
        QStringList expected;
        for (const auto &[outletName, image] : entry.shown) {
            expected.append(outletName);
            auto *view = cell->findChild<ImageView *>(outletName);
            EXPECT_TRUE(samePicture(view->pixmap(), image)) << outletName;
            EXPECT_EQ(view->contentMode(), ImageView::ContentMode::AspectFit);
        }
        EXPECT_EQ(visible, expected);
    }

    HomeTableViewCell *second = menu->cells().at(1);
    EXPECT_EQ(second->nameLabel()->text(), "跑友2");
    EXPECT_EQ(second->lifeForceLabel()->text(), "998");
    EXPECT_EQ(second->meterLabel()->text(), "502m");
    EXPECT_TRUE(samePicture(second->roleImageview()->pixmap(), "p3.png"));
    EXPECT_TRUE(samePicture(second->headPhotoImageview()->pixmap(), "defailHead.png"))
        << "a head URL that is not http(s) keeps the placeholder";
    // The player's own row shows the character of the latest wallet, not the one the list reported.
    EXPECT_TRUE(samePicture(menu->cells().at(0)->roleImageview()->pixmap(), "p4.png"));
    EXPECT_EQ(menu->userFriendsArr().at(0)->PersonId(), 4);
}

TEST_F(HomeViewControllerTest, TheStartNeedsStaminaAndAWallet)
{
    const struct
    {
        const char *name;
        QJsonObject walletReply;
        bool opens;
        QString alert;
        QString info;
    } cases[] = {
        {"no stamina", wallet(0), false, "体力不足请购买", ""},
        {"negative", wallet(-1), false, "体力不足请购买", ""},
        {"one as text", wallet("1"), true, "", ""},
        {"wallet request failed", {}, false, "", "加载失败"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(2)));
        if (entry.walletReply.isEmpty())
            server.reply("GET", walletRoute, {500, "application/json", "{}", 0});
        else
            server.replyJson("GET", walletRoute, entry.walletReply);
        openWithoutWaiting();
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(
            waitUntil([&] { return menu->user() && (menu->userStatic() || entry.walletReply.isEmpty()); }));

        outlet("startButton")->click();
        const QList<platform::Alert *> alerts = platform::Alert::visibleAlerts();
        if (entry.alert.isEmpty()) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts.first()->title(), "");
            EXPECT_EQ(alerts.first()->message(), entry.alert);
            EXPECT_EQ(alerts.first()->buttonTitles(), QStringList{"取消"});
            alerts.first()->tapButton(0);
        }
        EXPECT_EQ(ProgressHud::isVisible() ? ProgressHud::currentText() : "", entry.info);
        if (!entry.info.isEmpty()) {
            EXPECT_TRUE(server.waitForRequests(3)) << "the wallet is asked for again";
        }
        ProgressHud::dismiss();

        auto *chooseMeter = qobject_cast<ChooseMeterViewController *>(top());
        ASSERT_EQ(chooseMeter != nullptr, entry.opens);
        if (chooseMeter) {
            EXPECT_EQ(chooseMeter->user(), menu->user());
            EXPECT_EQ(chooseMeter->userInfo(), menu->userStatic());
            EXPECT_EQ(chooseMeter->userFriendInfoArray(), menu->userFriendsArr());
            EXPECT_EQ(chooseMeter->bigArray(), HomeViewController::shopCatalogue());
        }
    }
}

TEST_F(HomeViewControllerTest, EachButtonOpensItsScreenWithItsValues)
{
    open(loginInfo(friendRows(3)), wallet(5, 3));
    const ShopCatalogue catalogue = HomeViewController::shopCatalogue();
    const QVariant bigArr = QVariant::fromValue(catalogue);
    // Each appearance brings a new wallet, so the one handed over is the one held at the tap.
    const auto wallet = [this] { return QVariant::fromValue(menu->userStatic()); };
    const struct
    {
        const char *button;
        QString identifier;
        std::function<QVariantMap()> values;
    } cases[] = {
        {"addGoldBtn", "shop",
         [&] {
             return QVariantMap{{"goldShopArr", QVariant::fromValue(catalogue.at(0))},
                                {"userInfo", wallet()},
                                {"bigArr", bigArr}};
         }},
        {"addDiamondBtn", "diamond",
         [&] {
             return QVariantMap{{"diamondArr", QVariant::fromValue(catalogue.at(1))},
                                {"userInfo", wallet()},
                                {"bigArr", bigArr}};
         }},
        {"addPowerBtn", "power",
         [&] {
             return QVariantMap{{"powerShopArr", QVariant::fromValue(catalogue.at(2))},
                                {"userInfo", wallet()},
                                {"bigArr", bigArr}};
         }},
        {"scanBtn", "ScanQrcodeViewController",
         [&] {
             return QVariantMap{{"friendsArray", QVariant::fromValue(menu->userFriendsArr())}};
         }},
        {"userInfoBtn", "toUserInfoVC",
         [&] {
             return QVariantMap{{"user", QVariant::fromValue(menu->user())}};
         }},
        {"selectPersonButton", "RoleViewController",
         [&] {
             return QVariantMap{{"userInfo", wallet()}, {"bigArr", bigArr}, {"personId", "3"}};
         }},
        {"rewardButton", "RewardViewController", [] { return QVariantMap(); }},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.button);
        QPushButton *button = outlet(entry.button);
        ASSERT_TRUE(button);
        const QVariantMap expected = entry.values();
        button->click();
        button->click(); // a second tap while the first screen slides in opens nothing more
        ASSERT_TRUE(settled());
        ASSERT_EQ(stack()->screens().size(), 2);
        EXPECT_EQ(top()->storyboardIdentifier(), entry.identifier);
        QVariantMap handed;
        for (const QByteArray &name : top()->dynamicPropertyNames())
            if (!name.startsWith("_q_"))
                handed.insert(QString::fromUtf8(name), top()->property(name.constData()));
        EXPECT_EQ(handed, expected);
        stack()->pop(false);
    }
    EXPECT_EQ(catalogue.at(0).at(0), (QStringList{"+1000", "+2000", "+5000", "+10000", "+50000", "+100000"}));
    EXPECT_EQ(catalogue.at(1).at(1), (QStringList{"5", "9", "18", "45", "88", "430", "830"}));
    EXPECT_EQ(catalogue.at(2).at(2), QStringList{"car_life.png"});
}

TEST_F(HomeViewControllerTest, OtherTagsTheRewardCountAndMissingScreensOpenNothing)
{
    open(loginInfo(friendRows(1)), wallet(5));
    QWidget other;
    for (int tag : {0, 44, 111, 112, 113}) {
        platform::setTag(&other, tag);
        menu->addGoldBtnClick(&other);
        menu->theFourBtnClick(&other);
    }
    app().appInfo().setRewardMsgCount("0");
    outlet("rewardButton")->click();
    app().storyboard().clear(); // the shops are not built yet
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);
}

TEST_F(HomeViewControllerTest, AFriendRowOpensThatPlayersInformationOnceTheirStatisticsArrived)
{
    open(loginInfo(friendRows(3)), wallet(5));
    const QJsonObject statistics{{"NickName", "跑友2"}, {"Data", QJsonObject{{"GoldCoins", 77}}}};
    server.replyJson("GET", walletRoute, QJsonObject{{"Success", 1}, {"Data", statistics}});
    // The first tap's reply carries no statistics and opens nothing.
    server.replyOnce("GET", walletRoute, FakeServer::jsonReply(QJsonObject{{"Success", 1}}));
    server.clearReceived();
    QTest::mouseClick(menu->cells().at(1), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(1));
    QTest::mouseClick(menu->cells().at(1), Qt::LeftButton);
    QTest::mouseClick(menu->cells().at(1), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(3));
    const QString friendWallet = "/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10002";
    EXPECT_EQ(server.receivedTargets(), (QStringList{friendWallet, friendWallet, friendWallet}));
    ASSERT_TRUE(waitUntil([&] { return top() != menu; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 2) << "quick taps open one screen";

    platform::Screen *info = top();
    EXPECT_EQ(info->storyboardIdentifier(), "FriendInformationViewController");
    EXPECT_EQ(info->property("headImgURL"), QVariant("file:///heads/10002.png"));
    EXPECT_EQ(info->property("nickName"), QVariant("跑友2"));
    EXPECT_EQ(info->property("sex").toLongLong(), 2);
    EXPECT_EQ(info->property("userID"), QVariant("10002"));
    EXPECT_EQ(info->property("addbtnHidden"), QVariant(true));
    const auto userStatic = info->property("userStatic").value<UserStaticRef>();
    ASSERT_TRUE(userStatic);
    EXPECT_EQ(userStatic->GoldCoins(), 77);
    EXPECT_EQ(userStatic->NickName(), "跑友2");
}

// A tap on friend A, then on friend B while A's statistics are still on their way: A's reply, arriving
// first, must not open A's card; B's opens B's.
TEST_F(HomeViewControllerTest, OnlyTheLatestRowTapOpensACardWhateverOrderTheRepliesCome)
{
    open(loginInfo(friendRows(3)), wallet(5));
    server.route("GET", walletRoute, [](const FakeServer::Request &request) {
        const QString userId = request.queryValue("UserId");
        FakeServer::Reply reply = FakeServer::jsonReply(
            QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"NickName", "跑友" + userId}}}});
        reply.delayMs = userId == "10002" ? 100 : 600;
        return reply;
    });
    server.clearReceived();
    QTest::mouseClick(menu->cells().at(1), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(1));
    QTest::mouseClick(menu->cells().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return top() != menu; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(top()->property("userID"), QVariant("10003"));
    EXPECT_EQ(stack()->screens().size(), 2);
}

TEST_F(HomeViewControllerTest, AnAddedFriendReloadsTheTableAtEveryLaterAppearance)
{
    open(loginInfo(friendRows(2)), wallet(5));
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    const QJsonArray three = friendRows(3);
    menu->setUserFriendsArr(FriendInfo::listFromJson(three));
    menu->setIsAddFriend(true);
    stack()->popToFirstOf<HomeViewController>(false);
    ASSERT_EQ(menu->cells().size(), 3);
    EXPECT_EQ(menu->cells().at(2)->nameLabel()->text(), "跑友3");
}

TEST_F(HomeViewControllerTest, AWalletBeforeTheLoginInformationKeepsTheStoredHead)
{
    app().session().saveHeaderImageUrl("http://127.0.0.1:1/heads/old.png", "headerURL");
    server.reply("GET", loginInfoRoute,
                 {200, "application/json", QJsonDocument(loginInfo(friendRows(1))).toJson(), 400});
    server.replyJson("GET", walletRoute, wallet(5));
    openWithoutWaiting();
    ASSERT_TRUE(waitUntil([&] { return menu->userStatic() != nullptr; }));
    ASSERT_FALSE(menu->user());
    EXPECT_EQ(app().session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/old.png"));
    ASSERT_TRUE(waitUntil([&] { return menu->user() != nullptr; }));
    EXPECT_EQ(app().session().getHeaderImageUrl(), QJsonValue("http://127.0.0.1:1/heads/10001.png"));
}

TEST_F(HomeViewControllerTest, AFailedLoginInformationTakesTheSpinnerDownAndSaysSo)
{
    server.reply("GET", loginInfoRoute, {502, "text/html", "bad gateway", 0});
    server.replyJson("GET", walletRoute, wallet(5));
    openWithoutWaiting();
    EXPECT_TRUE(outlet<platform::LoopSpinner>("progressView")->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty(); }));
    platform::Alert *alert = platform::Alert::visibleAlerts().first();
    EXPECT_EQ(alert->message(), "加载失败");
    EXPECT_EQ(alert->buttonTitles(), QStringList{"取消"});
    EXPECT_FALSE(outlet<platform::LoopSpinner>("progressView")->isVisible());
    EXPECT_TRUE(menu->userFriendsArr().isEmpty());
}

TEST_F(HomeViewControllerTest, TheLocationServiceRunsFromLoadOnAndKeepsRunningWhenTheMenuLeaves)
{
    open(loginInfo(friendRows(1)), wallet(5));
    platform::LocationService *service = &app().location();
    EXPECT_TRUE(service->isRunning());
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(service->isRunning()) << "the run screen wants it warm";
}

// The menu as the local server's player sees it after login, for a person to judge.
TEST_F(HomeViewControllerTest, ScreenshotWithTheLocalServersPlayer)
{
    TestServerRoutes routes;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    FakeServer local;
    routes.install(local);
    useServer(local.baseUrl());
    openWithoutWaiting();
    ASSERT_TRUE(local.waitForRequests(2));
    ASSERT_TRUE(waitUntil([&] {
        return menu->user() && menu->userStatic() && !menu->cells().isEmpty() &&
               menu->cells().first()->isVisible();
    }));
    EXPECT_FALSE(saveScreenshot(window.get(), "home_menu_ranking").isEmpty());
}

} // namespace
