/*
 * Tests HomeViewController, the menu screen, through real widgets in a window. Each test builds
 * TestServices on a FakeServer, installs the main storyboard, then swaps every screen the menu can
 * open for a StandInScreen that keeps the values it was built with. That way handed<T> can check
 * both which screen was pushed and what it received. open shows the menu and waits for both
 * replies, while openWithoutWaiting is used where the spinner or a failure is under test. Widgets
 * are found by object name through outlet, and TearDown removes alerts, the HUD and the window so
 * none reach the next test.
 */
#include "home/HomeViewController.h"

#include "app/MainStoryboard.h"
#include "home/HomeModel.h"
#include "home/HomeTableViewCell.h"
#include "model/MainMenu.h"
#include "model/RewardMessages.h"
#include "model/TogetherRunHub.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoopSpinner.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "services/RunReporter.h"
#include "support/FakeServer.h"
#include "support/PlayerReplies.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"
#include "testserver/TestServerRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <any>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using platform::ImageLibrary;
using platform::ImageView;
using platform::ProgressHud;

using namespace playerReplies;

namespace {

// Stands in for the screens the menu opens: it keeps the values it was made with.
class StandInScreen : public platform::Screen
{
public:
    // Held as std::any so one class can stand in for every screen type; handed casts the value
    // back to the type a test expects.
    explicit StandInScreen(std::any arguments) : arguments(std::move(arguments)) {}
    const std::any arguments;
};

template <typename Arguments>
void registerStandIn(platform::Storyboard &storyboard, const QString &identifier)
{
    storyboard.registerScreen<Arguments>(
        identifier, [](const Arguments &arguments) { return new StandInScreen(arguments); });
}

bool samePicture(const QPixmap &shown, const QString &name)
{
    // A null pixmap fails outright; otherwise it must share the library's cache key for that name,
    // so it must be that loaded picture and not just a picture that looks alike.
    return !shown.isNull() && shown.cacheKey() == ImageLibrary::named(name).cacheKey();
}

class HomeViewControllerTest : public ::testing::Test
{
protected:
    // The screenshot test calls useServer again with a second server.
    void SetUp() override { useServer(server.baseUrl()); }

    // Fresh services on that server, after a login: a session.
    // Every screen the menu opens is a stand-in.
    void useServer(const QString &baseUrl)
    {
        // The old window, and the menu in it, is destroyed before the services it was built from
        // are replaced.
        window.reset();
        services = std::make_unique<TestServices>(baseUrl);
        // The token matches the tok-1 segment in the targets the tests compare.
        app().session().saveToken("tok-1", "Token");
        app().session().saveUserId(10001, "UserId");
        MainStoryboard::install(app());
        platform::Storyboard &storyboard = app().storyboard();
        registerStandIn<RunSetup>(storyboard, RunSetup::screenIdentifier);
        // Each shop entry has its own screen identifier.
        for (shop::EntryIndex entry : {shop::Gold, shop::Diamond, shop::Stamina})
            registerStandIn<ShopArguments>(storyboard, ShopArguments::screenIdentifier(entry));
        registerStandIn<QrScanSetup>(storyboard, QrScanSetup::screenIdentifier);
        registerStandIn<ProfileSetup>(storyboard, ProfileSetup::screenIdentifier);
        registerStandIn<CharacterSetup>(storyboard, CharacterSetup::screenIdentifier);
        registerStandIn<PlayerCard>(storyboard, PlayerCard::screenIdentifier);
        registerStandIn<RewardMessages>(storyboard, RewardMessages::screenIdentifier);
        registerStandIn<TogetherRunHub>(storyboard, TogetherRunHub::screenIdentifier);
    }
    AppServices &app() { return services->get(); }

    void TearDown() override
    {
        // Dismissed without action so no alert handler runs during teardown.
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
        ASSERT_TRUE(waitUntil([&] { return model()->user() && model()->userStatic(); }));
    }

    // A new menu, as a login makes one after starting the player's state afresh.
    void openWithoutWaiting()
    {
        server.clearReceived();
        // The player state is started afresh before the menu is built, as a login does.
        app().playerState().startSession(4);
        window = std::make_unique<platform::Window>();
        // A fixed window size keeps the layout checks repeatable, such as the four visible rows
        // and the non-overlapping buttons.
        window->resize(375, 667);
        // qobject_cast gives null if the storyboard builds something other than this controller.
        menu = qobject_cast<HomeViewController *>(app().storyboard().instantiate(MainMenu::screenIdentifier));
        window->setRootScreen(menu);
        window->show();
    }

    HomeModel *model() const { return menu->model(); }
    platform::NavigationStack *stack() const { return window->navigationStack(); }
    platform::Screen *top() const { return stack()->topScreen(); }
    // The values the screen on top was made with, when it is a stand-in made with values of that type.
    template <typename Arguments> const Arguments *handed() const
    {
        const auto *standIn = dynamic_cast<const StandInScreen *>(top());
        return standIn ? std::any_cast<Arguments>(&standIn->arguments) : nullptr;
    }
    bool settled() const
    {
        // Pushes and pops may animate, so checks on the stack wait for it to be still.
        return waitUntil([&] { return !stack()->isTransitioning(); });
    }
    template <typename T = QPushButton> T *outlet(const char *name) const
    {
        // Looked up by object name; null when no child of that type has the name.
        return menu->findChild<T *>(name);
    }
    QString label(const char *name) const { return outlet<QLabel>(name)->text(); }

    FakeServer server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<platform::Window> window;
    HomeViewController *menu = nullptr;
};

TEST_F(HomeViewControllerTest, ShowsTheWalletThePlayerAndTheCharacter)
{
    open(loginInfo(friendRows(3)), wallet(12));
    // Each label shows the wallet's figures as plain numbers.
    EXPECT_EQ(label("goldLabel"), "12800");
    EXPECT_EQ(label("diamondLabel"), "520");
    EXPECT_EQ(label("powerLabel"), "12");
    EXPECT_EQ(label("nickNameLabel"), "林晓峰");
    // wallet(12) makes the character picture p3.
    EXPECT_TRUE(samePicture(outlet<ImageView>("personImageView")->pixmap(), "p3.png"));
    EXPECT_FALSE(outlet<platform::LoopSpinner>("progressView")->isVisible());
    for (const char *hidden : {"jiangliBtn", "activityBtn", "taskBtn"})
        EXPECT_FALSE(outlet(hidden)->isVisible()) << hidden;
    const char *const shownButtons[] = {"addGoldBtn",   "addDiamondBtn", "addPowerBtn",
                                        "userInfoBtn",  "scanBtn",       "togetherRun",
                                        "rewardButton", "startButton",   "selectPersonButton"};
    for (const char *shown : shownButtons)
        EXPECT_TRUE(outlet(shown)->isVisible()) << shown;
    EXPECT_EQ(outlet("togetherRun")->text(), "一起跑");
    // The together run's button takes its own taps: nothing covers it and it overlaps no other button.
    const QPushButton *togetherRun = outlet("togetherRun");
    const QRect togetherRunFrame(togetherRun->mapTo(menu, QPoint()), togetherRun->size());
    // childAt at the button's centre returns the button itself, so no other widget lies over it.
    EXPECT_EQ(menu->childAt(togetherRunFrame.center()), togetherRun);
    for (const char *shown : shownButtons) {
        const QPushButton *other = outlet(shown);
        if (other != togetherRun) {
            EXPECT_FALSE(togetherRunFrame.intersects(QRect(other->mapTo(menu, QPoint()), other->size())))
                << shown;
        }
    }

    // Back from another screen: the new wallet shows.
    server.replyJson("GET", walletRoute, wallet(11, 2));
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    // Popping without animation brings the menu back at once, which makes it ask for the wallet.
    stack()->pop(false);
    ASSERT_TRUE(waitUntil([&] { return label("powerLabel") == "11"; }));
    // The character picture follows the new wallet's second argument, 2.
    EXPECT_TRUE(samePicture(outlet<ImageView>("personImageView")->pixmap(), "p2.png"));
}

TEST_F(HomeViewControllerTest, RankingRowsShowMedalsDigitsOrNothingByRank)
{
    // 100 rows cover every rank style, up to a rank with no marker.
    open(loginInfo(friendRows(100)), wallet(1, 4));
    ASSERT_EQ(menu->cells().size(), 100);

    // Rank 1 shows a medal, ranks 2 to 9 one digit, ranks 10 to 99 a tens and a units digit, and
    // rank 100 nothing.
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
        // Ranks start at 1 and cells at 0.
        HomeTableViewCell *cell = menu->cells().at(entry.rank - 1);
        QStringList visible;
        for (ImageView *view : cell->rankViews())
            if (!view->isHidden())
                visible.append(view->objectName());
        // The visible list keeps rankViews order, so the expected names must come in that order
        // too.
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
    // The distance is shown with an m after it.
    EXPECT_EQ(second->meterLabel()->text(), "502m");
    EXPECT_TRUE(samePicture(second->roleImageview()->pixmap(), "p3.png"));
    EXPECT_TRUE(samePicture(second->headPhotoImageview()->pixmap(), "defailHead.png"))
        << "a head URL that is not http(s) keeps the placeholder";
    // The player's own row shows the character of the latest wallet, not the one the list reported.
    EXPECT_TRUE(samePicture(menu->cells().at(0)->roleImageview()->pixmap(), "p4.png"));

    // One under the other, as wide as the table.
    const int width = outlet<QScrollArea>("tableView")->viewport()->width();
    // The second row's top is one row height, since the first row starts at 0.
    const int rowHeight = menu->cells().at(1)->geometry().top();
    EXPECT_GT(rowHeight, 0);
    for (int row : {0, 1, 42, 99})
        EXPECT_EQ(menu->cells().at(row)->geometry(), QRect(0, row * rowHeight, width, rowHeight)) << row;

    // Four whole rows show between the ranking's title and the start button.
    const QWidget *viewport = outlet<QScrollArea>("tableView")->viewport();
    const QRect shownArea(viewport->mapTo(menu, QPoint()), viewport->size());
    EXPECT_GT(shownArea.top(), outlet<QLabel>("rankingTitle")->geometry().bottom());
    EXPECT_LT(shownArea.bottom(), outlet("startButton")->geometry().top());
    for (int row = 0; row < 4; ++row) {
        const HomeTableViewCell *cell = menu->cells().at(row);
        EXPECT_TRUE(shownArea.contains(QRect(cell->mapTo(menu, QPoint()), cell->size()))) << row;
    }
}

// Without stamina the start says so; without a wallet it asks for one again under the spinner, and a second
// failure is told by one alert, not a pile of them.
TEST_F(HomeViewControllerTest, TheStartsRefusalsShowAsAnAlertOrAWait)
{
    const struct
    {
        const char *name;
        QJsonObject walletReply; // empty: the wallet request fails
        bool alerts;             // at the tap
        bool waits;
    } cases[] = {
        {.name = "no stamina", .walletReply = wallet(0), .alerts = true, .waits = false},
        {.name = "wallet request failed", .walletReply = {}, .alerts = false, .waits = true},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case opens a new menu on fresh replies.
        server.replyJson("GET", loginInfoRoute, loginInfo(friendRows(2)));
        if (entry.walletReply.isEmpty())
            server.reply("GET", walletRoute, {500, "application/json", "{}", 0});
        else
            server.replyJson("GET", walletRoute, entry.walletReply);
        openWithoutWaiting();
        FeedbackRecorder told(model());
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(waitUntil([&] {
            // In the failing case the wallet stays null, so the wait ends at the load-failure
            // alert instead.
            return model()->user() && (model()->userStatic() || !platform::Alert::visibleAlerts().isEmpty());
        }));
        // Alerts from loading are closed so that only the start tap's alerts are counted.
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            alert->tapButton(0);

        outlet("startButton")->click();
        const QList<platform::Alert *> alerts = platform::Alert::visibleAlerts();
        if (!entry.alerts) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            ASSERT_EQ(alerts.size(), 1);
            // The alert shows the text the model told.
            expectShown(alerts.first(), told);
            EXPECT_EQ(alerts.first()->title(), "");
            EXPECT_EQ(alerts.first()->buttonTitles(), QStringList{"取消"});
            alerts.first()->tapButton(0);
        }
        // The spinner runs only while the wallet is asked for again.
        EXPECT_EQ(outlet<platform::LoopSpinner>("progressView")->isVisible(), entry.waits);
        if (entry.waits) {
            EXPECT_TRUE(server.waitForRequests(3)) << "the wallet is asked for again";
            // The retry fails too and brings its alert, which takes the spinner down.
            ASSERT_TRUE(waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty(); }));
            EXPECT_EQ(platform::Alert::visibleAlerts().size(), 1);
            expectShown(platform::Alert::visibleAlerts().first(), told);
            EXPECT_FALSE(outlet<platform::LoopSpinner>("progressView")->isVisible());
            platform::Alert::visibleAlerts().first()->tapButton(0);
        }
        // Neither refusal pushes a screen.
        EXPECT_EQ(top(), menu);
    }
}

TEST_F(HomeViewControllerTest, EachButtonOpensItsScreenWithItsValues)
{
    open(loginInfo(friendRows(3)), wallet(5, 3));
    const ShopCatalogue catalogue = HomeModel::shopCatalogue();
    // Builds a checker for one shop entry; it holds the catalogue by reference, which outlives the
    // loop.
    const auto shopOf = [&](int entry) {
        return [this, &catalogue, entry] {
            const auto *arguments = handed<ShopArguments>();
            ASSERT_TRUE(arguments);
            EXPECT_EQ(arguments->bigArr, catalogue);
            EXPECT_EQ(arguments->shopArr, catalogue.at(entry));
        };
    };
    const struct
    {
        const char *button;
        QString identifier;
        std::function<void()> expectHanded;
    } cases[] = {
        {"startButton", RunSetup::screenIdentifier,
         [&] {
             const auto *setup = handed<RunSetup>();
             ASSERT_TRUE(setup);
             EXPECT_EQ(setup->catalogue, catalogue);
         }},
        {"addGoldBtn", ShopArguments::screenIdentifier(shop::Gold), shopOf(shop::Gold)},
        {"addDiamondBtn", ShopArguments::screenIdentifier(shop::Diamond), shopOf(shop::Diamond)},
        {"addPowerBtn", ShopArguments::screenIdentifier(shop::Stamina), shopOf(shop::Stamina)},
        {"scanBtn", QrScanSetup::screenIdentifier, [&] { EXPECT_TRUE(handed<QrScanSetup>()); }},
        {"userInfoBtn", ProfileSetup::screenIdentifier, [&] { EXPECT_TRUE(handed<ProfileSetup>()); }},
        {"selectPersonButton", CharacterSetup::screenIdentifier,
         [&] {
             const auto *setup = handed<CharacterSetup>();
             ASSERT_TRUE(setup);
             EXPECT_EQ(setup->bigArr, catalogue);
             EXPECT_EQ(setup->personId, "3");
         }},
        {"rewardButton", RewardMessages::screenIdentifier, [&] { EXPECT_TRUE(handed<RewardMessages>()); }},
        {"togetherRun", TogetherRunHub::screenIdentifier, [&] { EXPECT_TRUE(handed<TogetherRunHub>()); }},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.button);
        QPushButton *button = outlet(entry.button);
        ASSERT_TRUE(button);
        button->click();
        // The second tap lands while the first screen is still sliding in.
        button->click(); // a second tap while the first screen slides in opens nothing more
        ASSERT_TRUE(settled());
        // Exactly the menu and one opened screen: the second tap added nothing.
        ASSERT_EQ(stack()->screens().size(), 2);
        EXPECT_EQ(top()->storyboardIdentifier(), entry.identifier);
        entry.expectHanded();
        // Popped without animation so the next case starts on the menu.
        stack()->pop(false);
    }
}

TEST_F(HomeViewControllerTest, OtherTagsAndScreensNotRegisteredOpenNothing)
{
    open(loginInfo(friendRows(1)), wallet(5));
    QWidget other;
    // None of these tags opens a screen through either click handler.
    for (int tag : {0, 44, 111, 112, 113}) {
        platform::setTag(&other, tag);
        menu->addGoldBtnClick(&other);
        menu->theFourBtnClick(&other);
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);

    // With no screens registered, the gold button finds nothing to build and the stack stays as it
    // was.
    app().storyboard().clear(); // the shops are not built yet
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 1);
}

TEST_F(HomeViewControllerTest, ARowTapOpensThatPlayersCard)
{
    open(loginInfo(friendRows(3)), wallet(5));
    const QJsonObject statistics{{"NickName", "跑友2"}, {"Data", QJsonObject{{"GoldCoins", 77}}}};
    server.replyJson("GET", walletRoute, QJsonObject{{"Success", 1}, {"Data", statistics}});
    server.clearReceived();
    // Row 1 belongs to user 10002, as the request target shows.
    QTest::mouseClick(menu->cells().at(1), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.receivedTargets(),
              QStringList{"/api/tok-1/KX_User_Static/GetUserStaticByUserId?UserId=10002"});
    // The card opens only after the statistics arrive, so the wait is on the top screen changing.
    ASSERT_TRUE(waitUntil([&] { return top() != menu; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 2);
    EXPECT_EQ(top()->storyboardIdentifier(), PlayerCard::screenIdentifier);
    const auto *card = handed<PlayerCard>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->userID, "10002");
    EXPECT_EQ(card->nickName, "跑友2");
    EXPECT_TRUE(card->addbtnHidden);
    ASSERT_TRUE(card->userStatic);
    EXPECT_EQ(card->userStatic->GoldCoins(), 77);
}

TEST_F(HomeViewControllerTest, ARankingSetByAnotherScreenShowsWhenTheMenuIsBack)
{
    open(loginInfo(friendRows(2)), wallet(5));
    outlet("addGoldBtn")->click();
    ASSERT_TRUE(settled());
    // The ranking changes while another screen is on top.
    app().playerState().setFriends(FriendInfo::listFromJson(friendRows(3)));
    // Coming back without animation makes the menu rebuild its rows from the new ranking.
    stack()->popTo(menu, false);
    ASSERT_EQ(menu->cells().size(), 3);
    EXPECT_EQ(menu->cells().at(2)->nameLabel()->text(), "跑友3");
}

TEST_F(HomeViewControllerTest, AFailedLoginInformationTakesTheSpinnerDownAndSaysSo)
{
    server.reply("GET", loginInfoRoute, {502, "text/html", "bad gateway", 0});
    server.replyJson("GET", walletRoute, wallet(5));
    openWithoutWaiting();
    FeedbackRecorder told(model());
    // The spinner runs as soon as the menu is shown, before any reply.
    EXPECT_TRUE(outlet<platform::LoopSpinner>("progressView")->isAnimating());
    // The spinner stays while the wallet, the menu's other request, may still be on its way.
    ASSERT_TRUE(
        waitUntil([&] { return !platform::Alert::visibleAlerts().isEmpty() && !model()->isLoading(); }));
    platform::Alert *alert = platform::Alert::visibleAlerts().first();
    expectShown(alert, told);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->buttonTitles(), QStringList{"取消"});
    // Once both requests are over the spinner is down, and no rows were built.
    EXPECT_FALSE(outlet<platform::LoopSpinner>("progressView")->isVisible());
    EXPECT_TRUE(menu->cells().isEmpty());
}

// A run put off on the result screen shows on the menu until the server has it; then the player is told and
// the wallet shows the run's coins.
TEST_F(HomeViewControllerTest, ARunWaitingToBeSentShowsUntilItIsSent)
{
    const QString reportRoute = "/api/*/KX_Runs/EndRun";
    server.reply("GET", reportRoute, {.status = 500});
    RunReporter &reporter = app().runReporter();
    bool failed = false;
    QObject::connect(&reporter, &RunReporter::failed, [&] { failed = true; });
    // Sending later makes the failed report wait for the menu.
    reporter.sendLater(reporter.report({.runId = "8801"}));
    ASSERT_TRUE(waitUntil([&] { return failed; }));

    // The server is back, and slow: the menu's appearance sends the report again, and shows it waiting until
    // the server has answered.
    server.reply("GET", reportRoute,
                 {.body = R"({"Success":1,"Data":{"MaxScores":1,"ScoreLevel":1}})", .delayMs = 3000});
    open(loginInfo(friendRows(2)), wallet(5));
    FeedbackRecorder told(model());
    auto *waiting = outlet<QLabel>("waitingRunsLabel");
    ASSERT_FALSE(reporter.waitingKeys().isEmpty());
    ASSERT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->text(), "1条跑步记录待上传");
    // The label's bottom-right corner lies inside the window, so it is not cut off.
    EXPECT_TRUE(window->rect().contains(waiting->mapTo(window.get(), waiting->rect().bottomRight())));
    EXPECT_FALSE(saveScreenshot(window.get(), "home_menu_run_waiting").isEmpty());

    // The same wallet with a different gold figure, so its arrival after the report can be seen.
    const QByteArray richer = QJsonDocument(wallet(5)).toJson().replace("12800", "12990");
    // Set before the report finishes, so the wallet fetched after it returns the new figure.
    server.replyJson("GET", walletRoute, richer);
    ASSERT_TRUE(waitUntil([&] { return reporter.waitingKeys().isEmpty(); }));
    EXPECT_FALSE(waiting->isVisible());
    ASSERT_FALSE(told.infos.isEmpty());
    expectShownMessage(told);
    EXPECT_TRUE(waitUntil([&] { return label("goldLabel") == "12990"; }));
}

// The menu as the local server's player sees it after login, for a person to judge.
TEST_F(HomeViewControllerTest, ScreenshotWithTheLocalServersPlayer)
{
    TestServerRoutes routes;
    // Routes and fixtures for the local server are loaded and installed on a second FakeServer,
    // and the services are rebuilt on it.
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    FakeServer local;
    routes.install(local);
    useServer(local.baseUrl());
    openWithoutWaiting();
    ASSERT_TRUE(local.waitForRequests(2));
    ASSERT_TRUE(waitUntil([&] {
        // Waits until the first row is visible so that the screenshot shows the ranking.
        return model()->user() && model()->userStatic() && !menu->cells().isEmpty() &&
               menu->cells().first()->isVisible();
    }));
    EXPECT_FALSE(saveScreenshot(window.get(), "home_menu_ranking").isEmpty());
}

} // namespace
