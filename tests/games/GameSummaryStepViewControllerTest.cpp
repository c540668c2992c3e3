// The detail and route steps in a window: what they show, and that their buttons and the model's
// destinations move the wizard's stack as the player expects. The form, the status step, the game
// information screen, the games list and the route editor are stand-ins.

#include "GamesScreenFixture.h"
#include "games/GameDetailViewController.h"
#include "games/GameInformationTableViewCell.h"
#include "games/GameStepsView.h"
#include "games/GameSummaryView.h"
#include "games/SetRouteViewController.h"
#include "model/GameFormSetup.h"
#include "model/GameInfoSetup.h"
#include "model/GameLevel.h"
#include "model/GameStatusSetup.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/QrCodeOverlay.h"
#include "platform/ui/Scale.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

using platform::Alert;
using Step = GameWizard::Step;

// Every summary field is filled, so each row of the detail screen has text to compare. Station and
// name are parameters: station 2 makes a started game, and a new name checks re-rendering.
GameInfo game57(qint64 station = 1, const QString &name = QStringLiteral("深圳湾寻宝赛"))
{
    return GameInfo(QJsonObject{{"GameId", 57},
                                {"GameName", name},
                                {"GameType", "亲子组"},
                                {"GameDate", "2026-12-20 08:30"},
                                {"CheckCode", "0012"},
                                {"Creater", "跑团小王"},
                                {"Address", "南山区深圳湾公园日出剧场"},
                                {"Intro", "沿着海边跑过五个点，先到者得宝"},
                                {"Station", station}});
}

// A new-game wizard whose game already has id 57, so its bar and Next lead somewhere and its
// screens show Previous.
std::shared_ptr<GameWizard> createdNewGame()
{
    auto wizard = GameWizard::forNewGame(GameLevel::all().first());
    wizard->setGameInfo(game57());
    return wizard;
}

class GameSummaryStepViewTest : public GamesScreenFixture
{
protected:
    // Each screen these steps lead to is registered with standIn, so opening one yields a
    // StandInScreen and appends its arguments to `opened`. The detail and route screens themselves
    // are real.
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        standIn<TreasureHuntGames>();
        standIn<GameFormSetup>();
        standIn<GameStatusSetup>();
        standIn<GameInfoSetup>();
        standIn<RouteEditorSetup>();
    }

    // Looks up by object name and type; gives null when no such child exists.
    template <typename T = QWidget> static T *child(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(name);
    }
    // A missing or hidden button fails here before any click, so a tap never reaches a button the
    // player could not see.
    static void tap(QWidget *screen, const char *name)
    {
        auto *button = child<QAbstractButton>(screen, name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the bar's button for the step directly, without checking that it is visible.
    static void tapStep(QWidget *screen, Step step)
    {
        QTest::mouseClick(child<GameStepsView>(screen, "stepsView")->button(step), Qt::LeftButton);
    }
    // The cell at GameSummary::qrCodeRow, the only row the detail test expects to have a QR
    // button.
    static GameInformationTableViewCell *qrRow(QWidget *screen)
    {
        return child<GameSummaryView>(screen, "summaryView")->cells().at(GameSummary::qrCodeRow);
    }
    // Null until the QR button has opened an overlay somewhere under the screen.
    static platform::QrCodeOverlay *overlay(QWidget *screen)
    {
        return screen->findChild<platform::QrCodeOverlay *>();
    }
    // The route editors opened so far, by the game id each was given.
    QStringList routeEditorsOpened() const
    {
        // The pointer form of any_cast yields null for other argument types, so only route editor
        // openings are listed, in order.
        QStringList ids;
        for (const std::any &each : opened)
            if (const auto *editor = std::any_cast<RouteEditorSetup>(&each))
                ids.append(QString::number(editor->gameId));
        return ids;
    }
    template <typename Arguments> bool topIsStandInFor() const
    {
        // True only when the top screen is a StandInScreen whose arguments hold exactly the type
        // Arguments.
        auto *standIn = dynamic_cast<StandInScreen *>(top());
        return standIn && std::any_cast<Arguments>(&standIn->arguments);
    }
};

} // namespace

// A game from the created list, so the detail screen shows Back and not Previous, as the model's
// rules say.
TEST_F(GameSummaryStepViewTest, DetailShowsTheSummaryAndOpensItsQrCode)
{
    const auto wizard = GameWizard::forCreatedGame(game57());
    auto *screen = open<GameDetailViewController>(GameDetailSetup{wizard});
    ASSERT_TRUE(screen);
    EXPECT_EQ(child<QLabel>(screen, "titleLabel")->text(), "比赛详情");
    EXPECT_EQ(child<GameStepsView>(screen, "stepsView")->selected(), Step::Detail);

    const QList<GameInformationTableViewCell *> cells =
        child<GameSummaryView>(screen, "summaryView")->cells();
    // Each cell is checked against the model's row of the same index: title, value, height and
    // whether it has a QR button.
    const QList<GameSummary::Row> rows = screen->model().summary();
    ASSERT_EQ(cells.size(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(cells[row]->itemLabel()->text(), rows[row].title) << row;
        EXPECT_EQ(cells[row]->valueLabel()->text(), rows[row].value) << row;
        // Heights are given in points and scaled with platform::Scale::pt, then rounded to whole
        // pixels.
        EXPECT_EQ(cells[row]->height(), qRound(platform::Scale::pt(GameSummary::rowHeight(row)))) << row;
        EXPECT_EQ(cells[row]->qrCodeButton() != nullptr, row == GameSummary::qrCodeRow) << row;
    }
    EXPECT_EQ(cells[4]->valueLabel()->text(), "0012") << "the creator sees the password";
    // The row shows the same image the model builds for id 57.
    EXPECT_EQ(qrRow(screen)->qrCodeImageView()->pixmap().toImage(), screen->model().qrCode());
    EXPECT_TRUE(child<QAbstractButton>(screen, "backButton")->isVisible());
    EXPECT_FALSE(child<QAbstractButton>(screen, "previousButton")->isVisible());
    EXPECT_TRUE(child<QAbstractButton>(screen, "nextButton")->isVisible());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_detail").isEmpty());

    // Tapping the row's button opens an overlay whose only label is the save hint.
    QTest::mouseClick(qrRow(screen)->qrCodeButton(), Qt::LeftButton);
    ASSERT_TRUE(overlay(screen));
    EXPECT_TRUE(overlay(screen)->isVisible());
    QStringList overlayTexts;
    for (const QLabel *label : overlay(screen)->findChildren<QLabel *>())
        overlayTexts.append(label->text());
    EXPECT_EQ(overlayTexts, QStringList{"长按将二维码保存到相册中"}) << "no title over the code";
    EXPECT_FALSE(saveScreenshot(window.get(), "games_game_detail_qr_code").isEmpty());

    // `cells` was taken before the change, so this checks that the same cell is updated in place
    // rather than rebuilt.
    wizard->setGameInfo(game57(1, QStringLiteral("改过名的寻宝赛")));
    EXPECT_EQ(cells[0]->valueLabel()->text(), "改过名的寻宝赛")
        << "re-rendered when the wizard's game changes";
}

// A new game without an id: no QR image, and tapping the button opens no overlay.
TEST_F(GameSummaryStepViewTest, GameWithoutAnIdShowsNoQrCode)
{
    auto *screen =
        open<GameDetailViewController>(GameDetailSetup{GameWizard::forNewGame(GameLevel::all().first())});
    EXPECT_TRUE(qrRow(screen)->qrCodeImageView()->pixmap().isNull());
    QTest::mouseClick(qrRow(screen)->qrCodeButton(), Qt::LeftButton);
    EXPECT_FALSE(overlay(screen)) << "the button does nothing";
    EXPECT_TRUE(child<QAbstractButton>(screen, "previousButton")->isVisible());
    EXPECT_FALSE(child<QAbstractButton>(screen, "backButton")->isVisible());
    // These match the StepBars rows for an uncreated game on the detail model, where all three
    // lead nowhere.
    for (Step step : {Step::Form, Step::Route, Step::Status})
        tapStep(screen, step);
    EXPECT_TRUE(settled());
    EXPECT_EQ(top(), screen) << "the bar waits for the game to be created";
}

TEST_F(GameSummaryStepViewTest, NewGameWalksThroughTheStepsAndTheRouteEditor)
{
    const auto wizard = createdNewGame();
    // The form is opened first so that Previous from the detail step has a form screen to return
    // to.
    open<platform::Screen>(GameFormSetup{wizard});
    auto *detail = open<GameDetailViewController>(GameDetailSetup{wizard});

    tap(detail, "nextButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(routeEditorsOpened(), QStringList{"57"})
        << "the route step opens the editor once it has slid in";
    ASSERT_TRUE(topIsStandInFor<RouteEditorSetup>());
    // The route screen is second from the top, under the editor it pushed on appearing.
    auto *route =
        qobject_cast<SetRouteViewController *>(stack()->screens().at(stack()->screens().size() - 2));
    ASSERT_TRUE(route);

    // Popping the editor is the return that routeEditorOpened prepared, so the route step shows
    // again without asking a second time.
    top()->popScreen();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), route);
    EXPECT_EQ(routeEditorsOpened(), QStringList{"57"}) << "coming back from the editor opens no other";
    EXPECT_EQ(child<QLabel>(route, "titleLabel")->text(), "设置路线");
    EXPECT_EQ(child<GameStepsView>(route, "stepsView")->selected(), Step::Route);
    EXPECT_TRUE(child<QAbstractButton>(route, "previousButton")->isVisible());
    EXPECT_FALSE(child<QAbstractButton>(route, "backButton")->isVisible());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_route_step").isEmpty());

    tap(route, "nextButton");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(topIsStandInFor<GameStatusSetup>());
    // A hop from the status screen back to the route step counts as a forward arrival, so the
    // editor is pushed again.
    GameStepsView::openStep(top(), Step::Route, wizard);
    ASSERT_TRUE(settled());
    EXPECT_EQ(routeEditorsOpened(), (QStringList{"57", "57"}))
        << "a hop back to the route step opens it again";
    // Closes the second editor, leaving the route step on top again.
    top()->popScreen();
    ASSERT_TRUE(settled());

    // Previous returns to the detail screen already in the stack rather than pushing a new one;
    // the same holds for the form.
    tap(route, "previousButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), detail);
    tap(detail, "previousButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(topIsStandInFor<GameFormSetup>());
    EXPECT_EQ(stack()->screens().size(), 2) << "each step once in the stack";
}

TEST_F(GameSummaryStepViewTest, RouteStepOfAStartedGameLeadsToItsInformation)
{
    // Station 2 makes the game started, so Next leads to its information screen.
    const auto wizard = GameWizard::forCreatedGame(game57(2));
    open<platform::Screen>(TreasureHuntGames{});
    auto *route = open<SetRouteViewController>(RouteStepSetup{wizard});
    // Showing the route step pushed an editor; popping it brings the route step back on top.
    ASSERT_TRUE(settled());
    top()->popScreen();
    ASSERT_TRUE(settled());
    ASSERT_EQ(top(), route);

    // Records the route model's prompts so expectShown can compare the shown alert with the prompt
    // the model raised.
    FeedbackRecorder told(&route->model());
    // A created game meets Status on the route bar with the setting-over prompt, as in StepBars.
    tapStep(route, Step::Status);
    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    expectShown(alert, told);
    alert->dismissWithoutAction();

    // Next opens the information screen with the wizard's own game, as RouteStepNextByStage
    // expects for station 2.
    tap(route, "nextButton");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(topIsStandInFor<GameInfoSetup>());
    EXPECT_EQ(std::any_cast<GameInfoSetup>(opened.last()).gameInfo, wizard->gameInfo());
    // The route step appears again, and since this return is not from the editor, it pushes
    // another editor.
    top()->popScreen();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(topIsStandInFor<RouteEditorSetup>()) << "only a return from the editor leaves it closed";
    top()->popScreen();
    ASSERT_TRUE(settled());

    // With the games list below the route step, Back leads to it.
    tap(route, "backButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(topIsStandInFor<TreasureHuntGames>());
}

// With no games list beneath, Back leaves the detail screen on top.
TEST_F(GameSummaryStepViewTest, BackWithoutTheGamesListStaysPut)
{
    auto *detail = open<GameDetailViewController>(GameDetailSetup{GameWizard::forCreatedGame(game57())});
    tap(detail, "backButton");
    EXPECT_TRUE(settled());
    EXPECT_EQ(top(), detail);
}
