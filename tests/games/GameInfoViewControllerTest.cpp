#include "games/GameInfoViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRankingViewController.h"
#include "games/GameRoutes.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "support/Screenshot.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using platform::Alert;
using platform::ImageButton;

QJsonObject shownGame()
{
    return {{"GameId", 3001}, {"GameName", "周末寻宝"}, {"GameDate", "2026-12-20 09:30"}, {"Creater", "跑团"},
            {"PCount", 50},   {"Intro", "绕湖一圈"},    {"CheckCode", "secret"},          {"BCount", 2},
            {"Station", 2}};
}

class GameInfoViewTest : public GamesScreenFixture
{
protected:
    GameInfoViewController *open(const QJsonObject &json, bool joined = false)
    {
        return GamesScreenFixture::open<GameInfoViewController>(
            GameInfoSetup{.gameInfo = GameInfo(json), .joined = joined});
    }
    template <typename T = QWidget> static T *child(GameInfoViewController *screen, const char *name)
    {
        return screen->findChild<T *>(name);
    }
    static ImageButton *button(GameInfoViewController *screen, const char *name)
    {
        return child<ImageButton>(screen, name);
    }
    // The alert on screen, once one shows.
    static Alert *shownAlert()
    {
        return waitUntil([] { return !Alert::visibleAlerts().isEmpty(); }) ? Alert::visibleAlerts().last()
                                                                           : nullptr;
    }
};

TEST_F(GameInfoViewTest, ShowsTheGame)
{
    GameInfoViewController *screen = open(shownGame());
    const QList<GameInfoModel::Row> rows = screen->model().rows();
    const char *const valueLabels[] = {"gameNameLabel", "gameDateLabel", "createrLabel", "pCountLabel",
                                       "introLabel"};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(valueLabels[index]);
        const QLabel *value = child<QLabel>(screen, valueLabels[index]);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), rows.at(index).value);
        EXPECT_TRUE(value->isVisible());
    }
    EXPECT_EQ(child<QLabel>(screen, "pCountLabel")->text(), "50");
    EXPECT_EQ(child<QLabel>(screen, "codeLabel")->text(), "[扫一扫,一起跑]");
    EXPECT_FALSE(child<platform::ImageView>(screen, "codeImageView")->pixmap().isNull());

    const QLineEdit *field = child<QLineEdit>(screen, "passwordField");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->placeholderText(), "请输入比赛密码");
    for (const char *name : {"exitBtn", "gameDetailBtn", "joinGameBtn"}) {
        EXPECT_TRUE(button(screen, name)->isVisible()) << name;
        EXPECT_EQ(button(screen, name)->font().pixelSize(), 21) << name;
    }
    EXPECT_EQ(button(screen, "joinGameBtn")->backgroundImageName(), "按钮_19.png");
    // Everything fits on the screen.
    EXPECT_LE(button(screen, "gameDetailBtn")->geometry().bottom(), screen->height());
    EXPECT_LT(child<QLabel>(screen, "introLabel")->geometry().bottom(), button(screen, "joinGameBtn")->y());

    QTest::keyClicks(child<QLineEdit>(screen, "passwordField"), "1234");
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_info").isEmpty());
}

// The box is hidden only for a game whose password is exactly "", and the details move up into its place.
TEST_F(GameInfoViewTest, PasswordBoxFollowsTheGamesPassword)
{
    struct Case
    {
        const char *name;
        QJsonValue checkCode;
        bool shown;
    };
    const QList<Case> cases{{"no password", "", false},
                            {"missing", QJsonValue::Undefined, true},
                            {"null", QJsonValue::Null, true},
                            {"a password", "0012", true}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QJsonObject json = shownGame();
        json.remove("CheckCode");
        if (!test.checkCode.isUndefined())
            json.insert("CheckCode", test.checkCode);
        GameInfoViewController *screen = open(json);
        const QWidget *box = child(screen, "passwordBox");
        EXPECT_EQ(box->isVisible(), test.shown);
        const int firstRowTop = child(screen, "gameNameLabel")->y();
        const int above =
            test.shown ? box->geometry().bottom() : child(screen, "codeLabel")->geometry().bottom();
        EXPECT_EQ(firstRowTop - above - 1, qRound(platform::Scale::pt(test.shown ? 8 : 15)));
        stack()->popToRoot(false);
    }
}

TEST_F(GameInfoViewTest, JoiningWithThePasswordThenStartingTheRace)
{
    server.replyJson("GET", joinGameRoute, R"({"Success": 1})");
    GameInfoViewController *screen = open(shownGame());
    auto *field = child<QLineEdit>(screen, "passwordField");
    QTest::keyClicks(field, "a&b=c ");
    field->insert("深"); // as an input method commits it
    button(screen, "joinGameBtn")->click();
    EXPECT_TRUE(child(screen, "progressView")->isVisible());
    button(screen, "joinGameBtn")->click(); // while the join is under way

    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "加入成功");
    EXPECT_EQ(alert->buttonTitles(), QStringList({"取消", "确定"}));
    EXPECT_EQ(alert->tag(), 20);
    EXPECT_EQ(server.receivedTargets(),
              QStringList({"/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode=a%26b%3Dc%20%E6%B7%B1"}));
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    EXPECT_EQ(button(screen, "joinGameBtn")->backgroundImageName(), "按钮_12.png");
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_info_joined").isEmpty());
    alert->tapButton(1);

    button(screen, "joinGameBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(runStarts, QList<RunStart>({RunStart::gameRace("3001")}));
    EXPECT_EQ(runStarts.value(0).mode, GameMode::Race);
    EXPECT_EQ(stack()->screens().size(), 3);
    EXPECT_EQ(server.receivedTargets().size(), 1);
}

TEST_F(GameInfoViewTest, AWrongPasswordIsToldAndTheJoinStays)
{
    server.replyJson("GET", joinGameRoute, R"({"Success": 0, "ErrMsg": ""})");
    GameInfoViewController *screen = open(shownGame());
    button(screen, "joinGameBtn")->click();
    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "警告");
    EXPECT_EQ(alert->message(), "密码不正确");
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    EXPECT_EQ(button(screen, "joinGameBtn")->backgroundImageName(), "按钮_19.png");
}

TEST_F(GameInfoViewTest, RankingOpensWithTheGameAfresh)
{
    QJsonObject fresh = shownGame();
    fresh.insert("BCount", 7);
    server.replyJson("GET", gameInfoRoute, QJsonObject{{"Success", 1}, {"Data", fresh}});
    server.replyJson("GET", gameRankingRoute, R"({"Success": 1, "Data": []})");
    GameInfoViewController *screen = open(shownGame());
    button(screen, "gameDetailBtn")->click();
    button(screen, "gameDetailBtn")->click();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<GameRankingViewController *>(top()); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 3);
    const auto *ranking = qobject_cast<GameRankingViewController *>(top());
    EXPECT_EQ(ranking->model().gameID(), 3001);
    EXPECT_EQ(ranking->model().gameInfo(), GameInfo(fresh));
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    EXPECT_EQ(server.receivedTargets().filter("GetGameInfoByGameId").size(), 1);
}

TEST_F(GameInfoViewTest, ExitReturnsToTheHub)
{
    platform::Screen *hub = pushHub();
    stack()->push(new platform::Screen, false);
    GameInfoViewController *screen = open(shownGame());
    button(screen, "exitBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), hub);

    // Without a hub below, the button does nothing.
    stack()->popToRoot(false);
    screen = open(shownGame());
    button(screen, "exitBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), screen);
}

} // namespace
