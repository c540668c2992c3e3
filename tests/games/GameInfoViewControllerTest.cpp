/*
 * Checks the game information screen opened over a FakeServer: that the game's fields, password
 * box and buttons show and fit, that long values are cut at their end, that joining sends the
 * password and then a second tap starts the race, that the ranking opens with the game fetched
 * again, and that exit returns to a hub screen lower in the stack. Each test builds a game's JSON
 * with shownGame, opens the screen without a slide so it is on top and loaded at once, and then
 * drives it through named child widgets. The server's replies are set before the tap or the
 * opening that triggers the request.
 */
#include "games/GameInfoViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRankingViewController.h"
#include "games/GameRoutes.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using platform::Alert;
using platform::ImageButton;

// A game with every field the screen shows; a key in changes replaces the field of the same key or
// adds one.
QJsonObject shownGame(const QJsonObject &changes = {})
{
    QJsonObject json{
        {"GameId", 3001}, {"GameName", "周末寻宝"}, {"GameDate", "2026-12-20 09:30"}, {"Creater", "跑团"},
        {"PCount", 50},   {"Intro", "绕湖一圈"},    {"CheckCode", "secret"},          {"BCount", 2},
        {"Station", 2}};
    // QJsonObject::insert overwrites an existing key, so shownGame({{"Intro", x}}) keeps the other
    // eight fields and swaps the intro only.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    return json;
}

class GameInfoViewTest : public GamesScreenFixture
{
protected:
    // Opens the information screen for the game's JSON; joined is passed to the setup as it
    // stands, and is false unless a test asks otherwise.
    GameInfoViewController *open(const QJsonObject &json, bool joined = false)
    {
        return GamesScreenFixture::open<GameInfoViewController>(
            GameInfoSetup{.gameInfo = GameInfo(json), .joined = joined});
    }
    // Finds a descendant widget by object name; it gives null when no child has that name or type,
    // so tests that go on to use it assert first.
    template <typename T = QWidget> static T *child(GameInfoViewController *screen, const char *name)
    {
        return screen->findChild<T *>(name);
    }
    static ImageButton *button(GameInfoViewController *screen, const char *name)
    {
        return child<ImageButton>(screen, name);
    }
};

TEST_F(GameInfoViewTest, ShowsTheGame)
{
    GameInfoViewController *screen = open(shownGame());
    const QList<GameInfoModel::Row> rows = screen->model().rows();
    // The five value labels are expected to appear in the same order as the model's first five
    // rows, so each label is compared with the row at its index.
    const char *const valueLabels[] = {"gameNameLabel", "gameDateLabel", "createrLabel", "pCountLabel",
                                       "introLabel"};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(valueLabels[index]);
        const QLabel *value = child<QLabel>(screen, valueLabels[index]);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), rows.at(index).value);
        EXPECT_TRUE(value->isVisible());
    }
    // The count 50 from PCount is shown as plain digits with nothing added.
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
    // The introduction must end above the join button's top, or the two would overlap.
    EXPECT_LT(child<QLabel>(screen, "introLabel")->geometry().bottom(), button(screen, "joinGameBtn")->y());

    // Typed text is kept in the screenshot, where the password field shows it masked.
    QTest::keyClicks(child<QLineEdit>(screen, "passwordField"), "1234");
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_info").isEmpty());
}

// A value longer than its row keeps its start and ends in "…" inside the row, apart from its title: a long
// introduction neither loses its start nor reads on from "比赛介绍". The labels still hold the whole values.
TEST_F(GameInfoViewTest, LongValuesAreCutAtTheirEnd)
{
    // Both values are far longer than a row can show, so each one must come out elided.
    const QString intro =
        "山顶广场集合，沿登山步道上行至观景台，再绕湖一圈回到山顶广场，全程约十二公里，请自备饮水";
    const QString name = "第一届深圳湾公园夜间定向寻宝挑战赛（公开组）";
    GameInfoViewController *screen = open(shownGame({{"Intro", intro}, {"GameName", name}}));
    const struct
    {
        const char *label;
        QString value;
        QString title;
    } rows[] = {{"gameNameLabel", name, "比赛名称"}, {"introLabel", intro, "比赛介绍"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        const auto *value = child<platform::ElidedLabel>(screen, row.label);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), row.value);
        const QString shown = value->shownText();
        // U+2026 is the single "…" character, which the elided text must end with.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Dropping the "…" must leave a prefix of the whole value, so the cut keeps its start; the
        // size check below makes sure more than a few characters were kept.
        EXPECT_TRUE(row.value.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_GE(shown.size(), 5);
        const QFontMetrics metrics = value->fontMetrics();
        // The elided text must fit within the label's contents width, so it is never clipped.
        EXPECT_LE(metrics.horizontalAdvance(shown), value->contentsRect().width());

        // The title's text ends a clear gap before the value's begins.
        const QLabel *title = nullptr;
        for (const QLabel *label : screen->findChildren<QLabel *>())
            title = label->text() == row.title ? label : title;
        ASSERT_TRUE(title);
        const int titleEnd = title->x() + title->fontMetrics().horizontalAdvance(title->text());
        // The value's text is taken to end at the right edge of the label's contents, so its left
        // edge is that edge minus the width of the shown text.
        const int valueStart =
            value->x() + value->contentsRect().right() + 1 - metrics.horizontalAdvance(shown);
        EXPECT_GE(valueStart - titleEnd, qRound(platform::Scale::pt(8)));
    }
    EXPECT_EQ(child<platform::ElidedLabel>(screen, "gameDateLabel")->shownText(), "2026-12-20 09:30")
        << "a value that fits is shown whole";
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_info_long_intro").isEmpty());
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
    // Only an empty-string CheckCode hides the box; a missing key, a JSON null or any password
    // such as "0012" keeps it shown.
    const QList<Case> cases{{"no password", "", false},
                            {"missing", QJsonValue::Undefined, true},
                            {"null", QJsonValue::Null, true},
                            {"a password", "0012", true}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QJsonObject json = shownGame();
        // The key is removed first so the "missing" case really has no CheckCode; the other cases
        // put it back with their value.
        json.remove("CheckCode");
        if (!test.checkCode.isUndefined())
            json.insert("CheckCode", test.checkCode);
        GameInfoViewController *screen = open(json);
        const QWidget *box = child(screen, "passwordBox");
        EXPECT_EQ(box->isVisible(), test.shown);
        const int firstRowTop = child(screen, "gameNameLabel")->y();
        const int above =
            test.shown ? box->geometry().bottom() : child(screen, "codeLabel")->geometry().bottom();
        // bottom() is top + height - 1, so the gap is firstRowTop - bottom - 1: 8pt below the
        // shown box, or 15pt below the code label once the box is hidden.
        EXPECT_EQ(firstRowTop - above - 1, qRound(platform::Scale::pt(test.shown ? 8 : 15)));
        // Each case opens a fresh screen, so the previous one is popped first so it cannot be
        // found again or stay on top.
        stack()->popToRoot(false);
    }
}

TEST_F(GameInfoViewTest, JoiningWithThePasswordThenStartingTheRace)
{
    server.replyJson("GET", joinGameRoute, R"({"Success": 1})");
    GameInfoViewController *screen = open(shownGame());
    FeedbackRecorder told(&screen->model());
    auto *field = child<QLineEdit>(screen, "passwordField");
    // The characters &, = and space must be percent-encoded in the query, as the expected target
    // below shows.
    QTest::keyClicks(field, "a&b=c ");
    field->insert("深"); // as an input method commits it
    button(screen, "joinGameBtn")->click();
    EXPECT_TRUE(child(screen, "progressView")->isVisible());
    // The second tap comes while the first join is still waiting for its reply, and only one
    // JoinGame request may reach the server.
    button(screen, "joinGameBtn")->click(); // while the join is under way

    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(told.prompts.size(), 1);
    expectShown(alert, told);
    EXPECT_EQ(server.receivedTargets(),
              QStringList({"/api/tok-1/KX_Games/JoinGame?GameId=3001&CheckCode=a%26b%3Dc%20%E6%B7%B1"}));
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    // A joined game swaps the join button's picture from 按钮_19.png to 按钮_12.png.
    EXPECT_EQ(button(screen, "joinGameBtn")->backgroundImageName(), "按钮_12.png");
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_info_joined").isEmpty());
    alert->tapButton(1);

    // After a successful join the same button starts the race rather than joining again.
    button(screen, "joinGameBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(runStarts, QList<RunStart>({RunStart::gameRace(3001)}));
    EXPECT_EQ(runStarts.value(0).mode, GameMode::Race);
    // The stack holds the root, the information screen and the run screen pushed by the start.
    EXPECT_EQ(stack()->screens().size(), 3);
    // Starting the race makes no request beyond the one join.
    EXPECT_EQ(server.receivedTargets().size(), 1);
}

TEST_F(GameInfoViewTest, AWrongPasswordIsToldAndTheJoinStays)
{
    // Success 0 means the join was refused, even though ErrMsg is an empty string.
    server.replyJson("GET", joinGameRoute, R"({"Success": 0, "ErrMsg": ""})");
    GameInfoViewController *screen = open(shownGame());
    FeedbackRecorder told(&screen->model());
    button(screen, "joinGameBtn")->click();
    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(told.prompts.size(), 1);
    expectShown(alert, told);
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    // The refused join leaves the button on its join picture, so the player can try again.
    EXPECT_EQ(button(screen, "joinGameBtn")->backgroundImageName(), "按钮_19.png");
}

TEST_F(GameInfoViewTest, RankingOpensWithTheGameAfresh)
{
    QJsonObject fresh = shownGame();
    // BCount 7 differs from the shown game's 2, so the ranking's game can be told apart from the
    // game already on screen.
    fresh.insert("BCount", 7);
    server.replyJson("GET", gameInfoRoute, QJsonObject{{"Success", 1}, {"Data", fresh}});
    server.replyJson("GET", gameRankingRoute, R"({"Success": 1, "Data": []})");
    GameInfoViewController *screen = open(shownGame());
    button(screen, "gameDetailBtn")->click();
    // The second tap comes while the first fetch is under way, and it must not lead to a second
    // fetch or a second ranking screen.
    button(screen, "gameDetailBtn")->click();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<GameRankingViewController *>(top()); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stack()->screens().size(), 3);
    const auto *ranking = qobject_cast<GameRankingViewController *>(top());
    EXPECT_EQ(ranking->model().gameID(), 3001);
    // The ranking gets the game as the server sent it just now, not the copy the information
    // screen was opened with.
    EXPECT_EQ(ranking->model().gameInfo(), GameInfo(fresh));
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
    EXPECT_EQ(server.receivedTargets().filter("GetGameInfoByGameId").size(), 1);
}

TEST_F(GameInfoViewTest, ExitReturnsToTheHub)
{
    platform::Screen *hub = pushHub();
    // A plain screen between the hub and this screen shows that exit goes back to the hub and not
    // just one step.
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
