/*
 * Widget tests for SettingStatusViewController inside GamesScreenFixture. open() builds a wizard
 * from ownGame and pushes the screen, and the tests then find child widgets by object name, click
 * them, and check labels, the QR image, the spinner, the recorded pushes in opened and the screen
 * stack. SetUp registers the form, route and ranking setups with standIn, so opening those steps
 * records their arguments instead of building the real screens. Server replies are registered
 * before the click that sends the request.
 */
#include "games/SettingStatusViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRoutes.h"
#include "games/GameStepsView.h"
#include "model/GameFormSetup.h"
#include "model/RouteStepSetup.h"
#include "model/TreasureHuntGames.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/QrCodeOverlay.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "util/CreateQRCode.h"

#include <QJsonObject>
#include <QLabel>
#include <numbers>
#include <typeinfo>

namespace {

using platform::Alert;
using platform::ImageButton;
using Step = GameWizard::Step;

// The same base game as the model test, but with a longer intro and without CreateUser or
// CheckCode. Changes replace keys; nothing is removed.
QJsonObject ownGame(const QJsonObject &changes = {})
{
    QJsonObject json{{"GameId", 3008},
                     {"GameName", "后海晨跑挑战"},
                     {"GameDate", "2024-05-11 07:00"},
                     {"Creater", "林晓峰"},
                     {"BCount", 2},
                     {"Intro", "后海滨海步道往返，沿途5个点标。"},
                     {"Station", 1}};
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    return json;
}

class SettingStatusViewTest : public GamesScreenFixture
{
protected:
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        standIn<GameFormSetup>();
        standIn<RouteStepSetup>();
        standIn<GameRankingSetup>();
    }

    SettingStatusViewController *open(const QJsonObject &json)
    {
        wizard = GameWizard::forCreatedGame(GameInfo(json));
        // Keeps the wizard so tests can compare it with the one each pushed step received.
        return GamesScreenFixture::open<SettingStatusViewController>(GameStatusSetup{wizard});
    }
    template <typename T = QWidget> static T *child(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(name);
    }
    static ImageButton *button(QWidget *screen, const char *name) { return child<ImageButton>(screen, name); }
    // Reads the five labels settingStatusCell0 to settingStatusCell4. A missing or hidden label
    // reads "<missing>", so a failure shows which row went wrong.
    static QStringList rowTexts(QWidget *screen)
    {
        QStringList texts;
        for (int row = 0; row < 5; ++row) {
            const auto *label = child<QLabel>(screen, qPrintable(QString("settingStatusCell%1").arg(row)));
            texts.append(label && label->isVisible() ? label->text() : "<missing>");
        }
        return texts;
    }

    std::shared_ptr<GameWizard> wizard;
};

TEST_F(SettingStatusViewTest, ShowsTheGameItsCodeAndTheButtons)
{
    SettingStatusViewController *screen = open(ownGame({{"BCount", 12}}));
    // The labels show the model's rows one to one and in order.
    EXPECT_EQ(rowTexts(screen), screen->model().rows());
    EXPECT_EQ(rowTexts(screen).at(3), "12人");
    EXPECT_EQ(button(screen, "nextStepButton")->text(), "设置开始");
    EXPECT_EQ(child<QLabel>(screen, "titleLabel")->text(), "设置状态");

    // The join code, a quarter turn round.
    ASSERT_TRUE(button(screen, "qrCodeButton")->isVisible());
    const auto *code = child<platform::ImageView>(screen, "qrCodeImageView");
    EXPECT_DOUBLE_EQ(code->rotation(), std::numbers::pi / 2);
    // The expected image comes from the same generator fed the model's link. Both sides go through
    // QPixmap and back to QImage, so their formats match and the comparison is pixel for pixel.
    const QImage expected = CreateQRCode().qrCodeImageWithString(screen->model().qrLink());
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(code->pixmap().toImage(), QPixmap::fromImage(expected).toImage());

    const auto *steps = child<GameStepsView>(screen, "stepsView");
    EXPECT_EQ(steps->selected(), Step::Status);
    // Top to bottom, all on the screen: the code, the rows, the buttons, the bar.
    EXPECT_LT(button(screen, "qrCodeButton")->geometry().bottom(), child(screen, "settingStatusCell0")->y());
    EXPECT_LT(child(screen, "settingStatusCell4")->geometry().bottom(),
              button(screen, "nextStepButton")->y());
    EXPECT_LT(button(screen, "previousButton")->geometry().bottom(), steps->y());
    EXPECT_LE(steps->geometry().bottom(), screen->height());
    // A non-empty path means the screenshot was written.
    EXPECT_FALSE(saveScreenshot(window.get(), "games_setting_status").isEmpty());

    button(screen, "qrCodeButton")->click();
    const auto *overlay = screen->findChild<platform::QrCodeOverlay *>();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    // The overlay passes if any of its visible labels carries the join title.
    bool titled = false;
    for (const QLabel *label : overlay->findChildren<QLabel *>())
        titled = titled || (label->isVisible() && label->text() == "扫一扫，加入比赛一起跑");
    EXPECT_TRUE(titled);
    EXPECT_FALSE(saveScreenshot(window.get(), "games_setting_status_qr").isEmpty());
}

TEST_F(SettingStatusViewTest, AGameWithoutAnIdShowsNoCode)
{
    QJsonObject json = ownGame();
    json.remove("GameId");
    SettingStatusViewController *screen = open(json);
    // With no GameId, and so no link, the code button is hidden.
    EXPECT_FALSE(button(screen, "qrCodeButton")->isVisible());
}

TEST_F(SettingStatusViewTest, StartingShowsTheSpinnerThenTheNewStage)
{
    server.replyJson("GET", gameStationRoute, R"({"Success": 1, "Data": {"Success": 1, "Station": 2}})");
    SettingStatusViewController *screen = open(ownGame());
    button(screen, "nextStepButton")->click();
    // Straight after the click the title is unchanged and the spinner already shows.
    EXPECT_EQ(button(screen, "nextStepButton")->text(), "设置开始");
    EXPECT_TRUE(child(screen, "progressView")->isVisible());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_setting_status_busy").isEmpty());

    // The spinner hides when the reply is handled, and only then does the title turn to endTitle.
    ASSERT_TRUE(waitUntil([&] { return !child(screen, "progressView")->isVisible(); }));
    EXPECT_EQ(button(screen, "nextStepButton")->text(), "设置结束");
    EXPECT_EQ(wizard->gameInfo().Station(), 2);

    // Another step's change of the game shows here too.
    wizard->setGameInfo(GameInfo(ownGame({{"GameName", "后海夜跑"}, {"Station", 2}})));
    EXPECT_EQ(rowTexts(screen).at(0), "后海夜跑");
}

TEST_F(SettingStatusViewTest, ARefusedStartIsTold)
{
    // The refusal carries an ErrMsg that looks like a code. The screen still shows its own failure
    // prompt, and the title stays startTitle.
    server.replyJson("GET", gameStationRoute, R"({"Success": 0, "ErrMsg": "NotEnoughPoints"})");
    SettingStatusViewController *screen = open(ownGame());
    // Attached after open but before the click, so the recorder catches the failure prompt that
    // expectShown compares with the alert on screen.
    FeedbackRecorder told(&screen->model());
    button(screen, "nextStepButton")->click();
    expectShown(shownAlert(), told);
    EXPECT_EQ(button(screen, "nextStepButton")->text(), "设置开始");
    EXPECT_FALSE(child(screen, "progressView")->isVisible());
}

TEST_F(SettingStatusViewTest, RankingOpensOnceWithTheGameAfresh)
{
    const QJsonObject fresh = ownGame({{"BCount", 3}});
    server.replyJson("GET", gameInfoRoute, QJsonObject{{"Success", 1}, {"Data", fresh}});
    SettingStatusViewController *screen = open(ownGame());
    // Two quick clicks: only one read request and one opened ranking may follow.
    button(screen, "previousButton")->click();
    button(screen, "previousButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_TRUE(settled());
    ASSERT_EQ(opened.size(), 1);
    const auto *ranking = std::any_cast<GameRankingSetup>(&opened.first());
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->gameID, 3008);
    EXPECT_EQ(ranking->gameInfo, GameInfo(fresh));
    EXPECT_EQ(stack()->screens().size(), 3);
    EXPECT_EQ(server.receivedTargets().filter("GetGameInfoByGameId").size(), 1);
}

// Each button of the bar opens its step with the same wizard: the route step, or the form for the form and
// the detail; this step's own button stays where it is.
TEST_F(SettingStatusViewTest, StepBarOpensTheSteps)
{
    const struct
    {
        Step tapped;
        // Compared with the std::any type of the recorded arguments.
        const std::type_info *opened; // the arguments of the stand-in pushed; nullptr: none
    } rows[] = {
        {Step::Route, &typeid(RouteStepSetup)},
        {Step::Form, &typeid(GameFormSetup)},
        {Step::Detail, &typeid(GameFormSetup)},
        {Step::Status, nullptr},
    };
    // Takes the wizard from either setup type, or nullptr for any other, so a row can check that
    // the pushed step shares this screen's wizard.
    const auto wizardOf = [](const std::any &arguments) -> std::shared_ptr<GameWizard> {
        if (const auto *route = std::any_cast<RouteStepSetup>(&arguments))
            return route->wizard;
        if (const auto *form = std::any_cast<GameFormSetup>(&arguments))
            return form->wizard;
        return nullptr;
    };
    SettingStatusViewController *screen = open(ownGame({{"Station", 2}}));
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.tapped));
        opened.clear();
        child<GameStepsView>(screen, "stepsView")->button(row.tapped)->click();
        ASSERT_TRUE(settled());
        if (!row.opened) {
            EXPECT_EQ(top(), screen);
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(child<GameStepsView>(screen, "stepsView")->selected(), Step::Status);
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().type() == *row.opened) << opened.first().type().name();
        EXPECT_EQ(wizardOf(opened.first()), wizard);
        // Pops without animation back to the status screen before the next row.
        stack()->pop(false);
        ASSERT_EQ(top(), screen);
    }
}

// Back pops down to the games screen even with another screen pushed between them.
TEST_F(SettingStatusViewTest, BackReturnsToTheGames)
{
    standIn<TreasureHuntGames>();
    platform::Screen *games = GamesScreenFixture::open<platform::Screen>(TreasureHuntGames());
    stack()->push(new platform::Screen, false);
    SettingStatusViewController *screen = open(ownGame());
    button(screen, "backButton")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), games);

    // Without the games screen below, the button does nothing.
    stack()->popToRoot(false);
    screen = open(ownGame());
    button(screen, "backButton")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), screen);
}

} // namespace
