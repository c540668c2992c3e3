/*
 * Tests for the game form screen: the rows a new game shows, values kept by the model across a
 * rebuild, the date box, a refused password change, saving and the step bar, a game shown
 * read-only, and the back button. The fixture opens the screen with a wizard and offers helpers
 * that type into a row's field, answer the date box and fill a whole game. Opened screens are
 * found by setup type in the fixture's `opened` list, and scripted server replies let the save and
 * edit requests be counted.
 */
#include "games/CreateGameViewController.h"

#include "GamesScreenFixture.h"
#include "games/DateTableViewCell.h"
#include "games/GameDetailTableViewCell.h"
#include "games/GameRoutes.h"
#include "games/GameStepsView.h"
#include "games/PublicGameTableViewCell.h"
#include "model/GameDetailSetup.h"
#include "model/GameStatusSetup.h"
#include "model/RouteStepSetup.h"
#include "platform/ui/ImageButton.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "util/CustomAlertView.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using platform::Alert;
using Row = CreateGameModel::Row;
using Step = GameWizard::Step;

// Builds a game's JSON as the server sends it; each key in `changes` replaces the default, so
// `{"GameId", 3100}` gives the same game with only its id changed.
QJsonObject formGame(const QJsonObject &changes = {})
{
    QJsonObject json{{"GameId", 3008},       {"GameName", "周末寻宝"},
                     {"GameType", "亲子组"}, {"GameDate", "2026-12-20 09:30"},
                     {"Intro", "绕湖一圈"},  {"Creater", "跑团"},
                     {"CheckCode", ""},      {"Address", "深圳湾 1号"},
                     {"IsLimited", 0},       {"PCount", 30},
                     {"Country", "中国"},    {"Province", "广东省"},
                     {"City", "深圳市"},     {"Station", 1}};
    // `QJsonObject::insert` overwrites an existing key, so a change replaces the default rather
    // than adding a second entry.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    return json;
}

// Fixture for the form screen, with helpers that drive its rows the way a player would.
class CreateGameViewTest : public GamesScreenFixture
{
protected:
    // After the base setup, the setups of the detail, route and status steps are registered with
    // `standIn`; the tests later look for these types among the opened setups.
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        standIn<GameDetailSetup>();
        standIn<RouteStepSetup>();
        standIn<GameStatusSetup>();
    }

    CreateGameViewController *open(const std::shared_ptr<GameWizard> &wizard)
    {
        return GamesScreenFixture::open<CreateGameViewController>(GameFormSetup{wizard});
    }
    // A new game's wizard at the level with index 1 in `GameLevel::all()`.
    static std::shared_ptr<GameWizard> newGame() { return GameWizard::forNewGame(GameLevel::all().at(1)); }

    static QLineEdit *field(CreateGameViewController *screen, Row row)
    {
        return screen->textCell(row)->textfield();
    }
    // Keys for plain letters and digits; other text as an input method commits it.
    static void type(CreateGameViewController *screen, Row row, const QString &text)
    {
        QLineEdit *edit = field(screen, row);
        edit->setFocus();
        // Text that survives a Latin-1 round trip and has no space is sent as key clicks, e.g.
        // "0012" or "12a"; anything else, such as "深圳湾 1号", is committed in one input-method
        // event.
        if (QString::fromLatin1(text.toLatin1()) == text && !text.contains(' ')) {
            QTest::keyClicks(edit, text);
            return;
        }
        // A commit event inserts the whole string at once, as an input method would when it
        // finishes a word.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
    // Picks the day in the date box the date row opens, and answers it.
    static void pickDate(CreateGameViewController *screen, QDate day, const char *answer)
    {
        // Tapping the date row opens the box; a fatal assertion inside this void helper only
        // returns from the helper, so the calling test goes on.
        screen->dateCell()->textButton()->click();
        CustomAlertView *box = screen->dateBox();
        ASSERT_TRUE(box);
        box->datePicker()->setDate(day);
        // `answer` is the object name of the box button to press, "confirmButton" or
        // "cancelButton" in these tests.
        box->findChild<QPushButton *>(answer)->click();
    }
    // Types a whole game into a new game's form.
    static void fill(CreateGameViewController *screen)
    {
        type(screen, Row::Name, "周末寻宝");
        type(screen, Row::Group, "亲子组");
        type(screen, Row::Password, "0012");
        type(screen, Row::Organiser, "跑团");
        type(screen, Row::Address, "深圳湾 1号");
        type(screen, Row::Intro, "绕湖一圈");
        // The date is picked last, after all the text rows are typed.
        pickDate(screen, QDate(2026, 12, 20), "confirmButton");
    }
    static platform::ImageButton *nextBtn(CreateGameViewController *screen)
    {
        return screen->findChild<platform::ImageButton *>("nextBtn");
    }
    // The pointer form of `std::any_cast` gives null on a type mismatch, so only entries holding
    // `Setup` are copied, in the order they were opened.
    template <typename Setup> QList<Setup> openedOf() const
    {
        QList<Setup> found;
        for (const std::any &each : opened) {
            if (const auto *setup = std::any_cast<Setup>(&each))
                found.append(*setup);
        }
        return found;
    }
};

TEST_F(CreateGameViewTest, ShowsTheRowsOfANewGame)
{
    CreateGameViewController *screen = open(newGame());
    // Each row's cell is found by the object name "createGamecell" plus its index and must be 44
    // high, visible and titled as the model says.
    for (int row = 0; row < CreateGameModel::rowCount; ++row) {
        SCOPED_TRACE(row);
        const QWidget *cell = screen->findChild<QWidget *>(QStringLiteral("createGamecell%1").arg(row));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->height(), 44);
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->findChild<QLabel *>("itemLabel")->text(), CreateGameModel::title(Row(row)));
    }
    EXPECT_EQ(field(screen, Row::Name)->placeholderText(), "请输入比赛名称");
    EXPECT_EQ(field(screen, Row::Level)->text(), "铜  赛");
    EXPECT_TRUE(field(screen, Row::Level)->isReadOnly());
    EXPECT_EQ(field(screen, Row::Region)->text(), "比赛区域");
    EXPECT_EQ(screen->dateCell()->textButton()->text(), "");
    EXPECT_EQ(screen->publicCell()->valueTextField()->text(), "是");
    EXPECT_TRUE(screen->publicCell()->yesButton()->isChecked());
    EXPECT_EQ(nextBtn(screen)->backgroundImageName(), "chuangjianbtn.png");
    EXPECT_EQ(screen->stepsView()->selected(), Step::Form);
    // The steps view must fit inside the screen, and the next button must end above it.
    EXPECT_LE(screen->stepsView()->geometry().bottom(), screen->height());
    EXPECT_LT(nextBtn(screen)->geometry().bottom(), screen->stepsView()->y());

    fill(screen);
    // The screenshot is taken only after the whole form is filled.
    EXPECT_FALSE(saveScreenshot(window.get(), "games_form_filled").isEmpty());
}

// What the player typed and picked is the model's: rows built again show it.
TEST_F(CreateGameViewTest, ValuesSurviveARebuild)
{
    CreateGameViewController *screen = open(newGame());
    fill(screen);
    screen->publicCell()->noButton()->click();
    const QString date = screen->dateCell()->textButton()->text();
    EXPECT_TRUE(date.startsWith("2026-12-20 ")) << date.toStdString();
    // Cancelling the box changes nothing.
    pickDate(screen, QDate(2027, 1, 1), "cancelButton");
    EXPECT_EQ(screen->dateCell()->textButton()->text(), date);

    // `reloadData` builds the rows again, so what shows afterwards can only come from the model.
    screen->reloadData();
    EXPECT_EQ(field(screen, Row::Name)->text(), "周末寻宝");
    EXPECT_EQ(field(screen, Row::Password)->text(), "0012");
    EXPECT_EQ(field(screen, Row::Intro)->text(), "绕湖一圈");
    EXPECT_EQ(screen->dateCell()->textButton()->text(), date);
    EXPECT_EQ(screen->publicCell()->valueTextField()->text(), "否");
    EXPECT_TRUE(screen->publicCell()->noButton()->isChecked());
    EXPECT_FALSE(screen->publicCell()->yesButton()->isChecked());
}

TEST_F(CreateGameViewTest, TheDateBoxOpensSevenDaysAhead)
{
    CreateGameViewController *screen = open(newGame());
    screen->dateCell()->textButton()->click();
    CustomAlertView *box = screen->dateBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->titleLabel()->text(), "请选择比赛时间");
    // The picker starts at whatever `datePresetDay` gives for the current date-time.
    EXPECT_EQ(box->datePicker()->date(), CreateGameModel::datePresetDay(QDateTime::currentDateTime()));
    // A second tap while it shows opens no other.
    screen->dateCell()->textButton()->click();
    // The same pointer proves no second box was made.
    EXPECT_EQ(screen->dateBox(), box);
    box->findChild<QPushButton *>("cancelButton")->click();
    EXPECT_EQ(screen->dateCell()->textButton()->text(), "");
}

// A refused change is undone in the field, and the model's alert shows.
TEST_F(CreateGameViewTest, ThePasswordFieldPutsBackARefusedChange)
{
    CreateGameViewController *screen = open(newGame());
    FeedbackRecorder told(&screen->model());
    // In "12a" the letter is refused, so the field is put back to "12"; the recorder catches the
    // model's feedback so the shown alert can be compared with it.
    type(screen, Row::Password, "12a");
    EXPECT_EQ(field(screen, Row::Password)->text(), "12");
    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    expectShown(alert, told);
    // Dismisses the alert before the return-key check runs.
    alert->tapButton(0);

    // The return key only takes the focus away.
    QLineEdit *name = field(screen, Row::Name);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(name->hasFocus());
}

// The form's save button creates the game and opens the detail step with the wizard; both save buttons turn
// into the edit pills, and the bar's detail button then edits.
TEST_F(CreateGameViewTest, SaveAndTheBarReachTheModel)
{
    // The AddGame reply carries id 3100, which later requests must use; EditGame just reports
    // success.
    server.replyJson("GET", addGameRoute,
                     QJsonObject{{"Success", 1}, {"Data", formGame({{"GameId", 3100}})}});
    server.replyJson("GET", editGameRoute, QJsonObject{{"Success", 1}});
    auto wizard = newGame();
    CreateGameViewController *screen = open(wizard);
    // Before the game is created the route and status buttons do nothing.
    screen->stepsView()->button(Step::Route)->click();
    screen->stepsView()->button(Step::Status)->click();
    // Nothing has been opened yet, since no game exists.
    EXPECT_TRUE(opened.isEmpty());

    fill(screen);
    nextBtn(screen)->click();
    // Saving waits on the server reply, so the test polls until the detail step opens.
    ASSERT_TRUE(waitUntil([&] { return !openedOf<GameDetailSetup>().isEmpty(); }));
    EXPECT_EQ(openedOf<GameDetailSetup>().first().wizard, wizard);
    // Exactly one AddGame request must have been sent by the single tap.
    EXPECT_EQ(server.receivedTargets().filter("/AddGame?").size(), 1);
    EXPECT_EQ(nextBtn(screen)->backgroundImageName(), "bianjibtn.png");
    EXPECT_EQ(screen->stepsView()->button(Step::Form)->backgroundImageName(), "bianjibtnselected.png");
    ASSERT_TRUE(settled());
    // Goes back from the detail step to the form so its bar can be used.
    stack()->popTo(screen, false);
    EXPECT_FALSE(saveScreenshot(window.get(), "games_form_created").isEmpty());

    screen->stepsView()->button(Step::Detail)->click();
    Alert *alert = shownAlert();
    ASSERT_TRUE(alert);
    // The detail button edits at once, with the id 3100 taken from the AddGame reply, and shows an
    // alert.
    EXPECT_EQ(server.receivedTargets().filter("/EditGame?GameId=3100&").size(), 1);
    alert->tapButton(0);

    screen->stepsView()->button(Step::Route)->click();
    ASSERT_TRUE(settled());
    ASSERT_EQ(openedOf<RouteStepSetup>().size(), 1);
    EXPECT_EQ(openedOf<RouteStepSetup>().first().wizard, wizard);
}

// A started game is shown as it is: nothing can be typed, and save goes on to the detail step.
TEST_F(CreateGameViewTest, AStartedGameIsOnlyShown)
{
    // The game built with Station set to 2 is opened; the checks below expect its rows to be
    // read-only.
    CreateGameViewController *screen = open(GameWizard::forCreatedGame(GameInfo(formGame({{"Station", 2}}))));
    EXPECT_TRUE(field(screen, Row::Name)->isReadOnly());
    EXPECT_FALSE(screen->dateCell()->textButton()->isEnabled());
    EXPECT_FALSE(screen->publicCell()->noButton()->isEnabled());
    EXPECT_EQ(field(screen, Row::Name)->text(), "周末寻宝");
    EXPECT_EQ(nextBtn(screen)->backgroundImageName(), "bianjibtn.png");
    nextBtn(screen)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(openedOf<GameDetailSetup>().size(), 1);
    // Going on from a game shown read-only sends no request at all.
    EXPECT_TRUE(server.receivedTargets().isEmpty());
    stack()->popTo(screen, false);
    screen->stepsView()->button(Step::Status)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(openedOf<GameStatusSetup>().size(), 1);
}

TEST_F(CreateGameViewTest, BackPopsToTheHub)
{
    // The form is pushed on top of the hub, so its back button must leave the hub on top.
    platform::Screen *hub = pushHub();
    open(newGame())->findChild<platform::ImageButton *>("backBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), hub);
}

} // namespace
