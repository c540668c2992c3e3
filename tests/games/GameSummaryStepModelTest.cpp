// The detail and route steps of the creation wizard, without their screens: what each button and each
// button of the step bar leads to, and when the route step opens the route editor.

#include "games/GameDetailModel.h"
#include "games/SetRouteModel.h"
#include "model/GameLevel.h"
#include "support/FeedbackRecorder.h"

#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Step = GameWizard::Step;

// Every field here comes back in the destinations: 57 and the city appear as "editor 57 深圳市" and
// "info 57". Station is the only value a case varies. It defaults to 1, which RouteStepNextByStage
// groups with 0 as not yet started; 2 is used as a started game.
GameInfo createdGame(qint64 station = 1)
{
    return GameInfo(
        QJsonObject{{"GameId", 57}, {"GameName", "深圳湾寻宝赛"}, {"City", "深圳市"}, {"Station", station}});
}

// A wizard begun from the level screen, before or after the server created its game.
std::shared_ptr<GameWizard> newGameWizard(bool created)
{
    // first() requires GameLevel::all() to be non-empty. Without setGameInfo the wizard's game has
    // no id, which counts as not yet created.
    auto wizard = GameWizard::forNewGame(GameLevel::all().first());
    // A game with id 57 takes the place of the server's reply. The StepBars table shows several
    // bar buttons lead somewhere only after this call.
    if (created)
        wizard->setGameInfo(createdGame());
    return wizard;
}

// Where a step's model led, in words: "select 2", "open 3", "editor 57 深圳市" (the game and its city),
// "info 57", "games", or "alert"
// (the prompts themselves are in `feedback`); "" when it led nowhere.
class Destinations
{
public:
    // The recorder watches the same model, so `feedback` holds the prompts that make up each
    // "alert". Every connection uses m_context as its context, so Qt drops the lambdas, which
    // capture this, when this object is destroyed.
    explicit Destinations(GameSummaryStepModel &model) : feedback(&model)
    {
        // The step is written as its enum value; the StepBars table reads these as Form 1, Detail
        // 2, Route 3 and Status 4.
        QObject::connect(&model, &GameSummaryStepModel::selectStep, &m_context,
                         [this](Step step) { heard.append(QStringLiteral("select %1").arg(int(step))); });
        QObject::connect(&model, &GameSummaryStepModel::openStep, &m_context,
                         [this](Step step) { heard.append(QStringLiteral("open %1").arg(int(step))); });
        QObject::connect(&model, &GameSummaryStepModel::backToGames, &m_context,
                         [this] { heard.append(QStringLiteral("games")); });
        QObject::connect(&model, &GameSummaryStepModel::prompt, &m_context,
                         [this] { heard.append(QStringLiteral("alert")); });
        // Only the route model has the editor and information signals. For a GameDetailModel the
        // cast yields null and those two destinations are never heard.
        if (auto *route = qobject_cast<SetRouteModel *>(&model)) {
            QObject::connect(route, &SetRouteModel::openRouteEditor, &m_context,
                             [this](const RouteEditorSetup &at) {
                                 // The editor is recorded by the game id and city it is given, so
                                 // a setup for the wrong game would change the text.
                                 heard.append(QStringLiteral("editor %1 %2").arg(at.gameId).arg(at.city));
                             });
            QObject::connect(route, &SetRouteModel::openGameInfo, &m_context,
                             [this](const GameInfoSetup &at) {
                                 // The whole setup is kept so RouteStepNextByStage can check which
                                 // game was passed and its joined flag, beyond the id in the text.
                                 gameInfoOpened.append(at);
                                 heard.append(QStringLiteral("info %1").arg(at.gameInfo.GameId()));
                             });
        }
    }

    // What the action led to, alone.
    QString after(const std::function<void()> &action)
    {
        // Clearing first means the result lists only what this action emitted. Several signals
        // join as "a, b", so an extra destination fails an exact comparison.
        heard.clear();
        action();
        return heard.join(", ");
    }

    QStringList heard;
    QList<GameInfoSetup> gameInfoOpened;
    // Records prompts by tag; tests read them back with lastPrompt and answer them with answer.
    FeedbackRecorder feedback;

private:
    QObject m_context;
};

} // namespace

// Reading the table: the detail model selects its own step and opens the others only once the game
// is created. The route model always opens the form, selects its own step, and meets Detail or
// Status with the setting-over prompt once created, nothing before.
TEST(GameSummaryStepModelTest, StepBars)
{
    const struct
    {
        Step step;
        bool created;
        QString detail;
        QString route;
    } cases[] = {
        {.step = Step::Form, .created = false, .detail = "", .route = "open 1"},
        {.step = Step::Form, .created = true, .detail = "open 1", .route = "open 1"},
        {.step = Step::Detail, .created = false, .detail = "select 2", .route = ""},
        {.step = Step::Detail, .created = true, .detail = "select 2", .route = "alert"},
        {.step = Step::Route, .created = false, .detail = "", .route = "select 3"},
        {.step = Step::Route, .created = true, .detail = "open 3", .route = "select 3"},
        {.step = Step::Status, .created = false, .detail = "", .route = ""},
        {.step = Step::Status, .created = true, .detail = "open 4", .route = "alert"},
    };
    // Each row gets a fresh wizard shared by both models, so taps from an earlier row cannot carry
    // over.
    for (const auto &each : cases) {
        const auto wizard = newGameWizard(each.created);
        GameDetailModel detail(GameDetailSetup{wizard});
        Destinations fromDetail(detail);
        SetRouteModel route(RouteStepSetup{wizard});
        Destinations fromRoute(route);
        // Labels a failure with its row, for example "step 2, created 1".
        const QString row = QStringLiteral("step %1, created %2").arg(int(each.step)).arg(each.created);

        EXPECT_EQ(fromDetail.after([&] { detail.tapStep(each.step); }), each.detail) << row.toStdString();
        EXPECT_EQ(fromRoute.after([&] { route.tapStep(each.step); }), each.route) << row.toStdString();
        // Only rows whose answer is the prompt go on to check its contents and what dismissing it
        // does.
        if (each.route != "alert")
            continue;
        // The prompt is looked up by the route model's tag, so one raised under another tag would
        // not count.
        const std::optional<platform::Prompt> alert =
            fromRoute.feedback.lastPrompt(SetRouteModel::settingOverPromptTag);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, "此比赛设置已经结束，请选择下一步");
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确定"}));
        // Both buttons, 0 and 1, are answered in turn, and each must emit no further destination.
        for (int button : {0, 1})
            EXPECT_EQ(fromRoute.after(
                          [&] { fromRoute.feedback.answer(SetRouteModel::settingOverPromptTag, button); }),
                      "")
                << "dismissing it does nothing more";
    }
}

// forCreatedGame gives the same answers as the created rows of StepBars: detail's Status opens
// step 4 and route's Detail prompts.
TEST(GameSummaryStepModelTest, CreatedGameOpenedFromTheListBehavesAsACreatedNewGame)
{
    const auto wizard = GameWizard::forCreatedGame(createdGame());
    GameDetailModel detail(GameDetailSetup{wizard});
    Destinations fromDetail(detail);
    SetRouteModel route(RouteStepSetup{wizard});
    Destinations fromRoute(route);
    EXPECT_EQ(fromDetail.after([&] { detail.tapStep(Step::Status); }), "open 4");
    EXPECT_EQ(fromRoute.after([&] { route.tapStep(Step::Detail); }), "alert");
}

// New-game wizards show Previous whether created or not. Wizards from the created list show Back
// instead, including a started game (station 2). Showing both or neither would fail the second
// check.
TEST(GameSummaryStepModelTest, PreviousForANewGameBackOtherwise)
{
    const struct
    {
        const char *name;
        std::shared_ptr<GameWizard> wizard;
        bool showsPrevious;
    } cases[] = {
        {.name = "new game, not created yet", .wizard = newGameWizard(false), .showsPrevious = true},
        {.name = "new game, created", .wizard = newGameWizard(true), .showsPrevious = true},
        {.name = "game from the created list",
         .wizard = GameWizard::forCreatedGame(createdGame()),
         .showsPrevious = false},
        {.name = "started game from the list",
         .wizard = GameWizard::forCreatedGame(createdGame(2)),
         .showsPrevious = false},
    };
    for (const auto &each : cases) {
        GameDetailModel detail(GameDetailSetup{each.wizard});
        SetRouteModel route(RouteStepSetup{each.wizard});
        // Both models are checked through the shared base class, so the rule belongs to
        // GameSummaryStepModel rather than to either screen.
        for (const GameSummaryStepModel *model :
             {static_cast<GameSummaryStepModel *>(&detail), static_cast<GameSummaryStepModel *>(&route)}) {
            EXPECT_EQ(model->showsPrevious(), each.showsPrevious) << each.name;
            EXPECT_EQ(model->showsBack(), !each.showsPrevious) << each.name;
        }
    }
}

// Previous, Next and Back give the same answers before and after creation. Detail's Next opens the
// route step even without an id, while its bar button does nothing then.
TEST(GameSummaryStepModelTest, PreviousNextAndBack)
{
    for (const bool created : {false, true}) {
        const auto wizard = newGameWizard(created);
        GameDetailModel detail(GameDetailSetup{wizard});
        Destinations fromDetail(detail);
        EXPECT_EQ(fromDetail.after([&] { detail.previous(); }), "open 1") << "to the form";
        EXPECT_EQ(fromDetail.after([&] { detail.next(); }), "open 3") << "to the route step, created or not";
        EXPECT_EQ(fromDetail.after([&] { detail.back(); }), "games");

        SetRouteModel route(RouteStepSetup{wizard});
        Destinations fromRoute(route);
        EXPECT_EQ(fromRoute.after([&] { route.previous(); }), "open 2") << "to the detail step";
        EXPECT_EQ(fromRoute.after([&] { route.back(); }), "games");
    }
}

// Stations 0 and 1 lead Next to the status step. Stations 2 and 3 lead it to the game's
// information screen instead.
TEST(GameSummaryStepModelTest, RouteStepNextByStage)
{
    const struct
    {
        qint64 station;
        QString next;
    } cases[] = {
        {.station = 0, .next = "open 4"},
        {.station = 1, .next = "open 4"},
        {.station = 2, .next = "info 57"},
        {.station = 3, .next = "info 57"},
    };
    for (const auto &each : cases) {
        const auto wizard = GameWizard::forCreatedGame(createdGame(each.station));
        SetRouteModel route(RouteStepSetup{wizard});
        Destinations fromRoute(route);
        EXPECT_EQ(fromRoute.after([&] { route.next(); }), each.next) << each.station;
        // For stations 0 and 1 nothing was opened, so this loop checks only the information rows:
        // same game as the wizard, and not as a joined game.
        for (const GameInfoSetup &opened : std::as_const(fromRoute.gameInfoOpened)) {
            EXPECT_EQ(opened.gameInfo, wizard->gameInfo());
            EXPECT_FALSE(opened.joined);
        }
    }
}

// stepAppeared keeps asking for the editor until routeEditorOpened is called. The appearance after
// that is taken as the return from the editor and stays silent, then the next one asks again.
// Trace: editor, editor, opened, silent, editor, opened, silent.
TEST(GameSummaryStepModelTest, RouteEditorOpensOncePerForwardArrival)
{
    SetRouteModel route(RouteStepSetup{GameWizard::forCreatedGame(createdGame())});
    Destinations fromRoute(route);

    EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "editor 57 深圳市") << "first shown";
    EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "editor 57 深圳市")
        << "the push was refused: asked again";
    // Marks the push as done; without this call, the following appearance would ask again as the
    // second one did.
    route.routeEditorOpened();
    EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "") << "back from the editor";
    EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "editor 57 深圳市")
        << "returned to by a step hop";
    route.routeEditorOpened();
    EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "");
}

// Both models treat a missing id and id 0 alike: no editor opens and no QR image is made.
TEST(GameSummaryStepModelTest, GameWithoutAnIdOpensNoEditorAndHasNoQrCode)
{
    // A default GameInfo first, then one whose GameId is explicitly 0.
    for (const GameInfo &game : {GameInfo(), GameInfo(QJsonObject{{"GameName", "未创建"}, {"GameId", 0}})}) {
        const auto wizard = newGameWizard(false);
        wizard->setGameInfo(game);
        SetRouteModel route(RouteStepSetup{wizard});
        Destinations fromRoute(route);
        EXPECT_EQ(fromRoute.after([&] { route.stepAppeared(); }), "");
        EXPECT_TRUE(route.qrCode().isNull());
        GameDetailModel detail(GameDetailSetup{wizard});
        EXPECT_TRUE(detail.qrCode().isNull());
    }
}

// One setGameInfo on the shared wizard notifies each model exactly once. Both models then give
// equal summaries that start with the game's name, and a QR code appears once the game has an id.
TEST(GameSummaryStepModelTest, SummaryFollowsTheWizardsGame)
{
    const auto wizard = newGameWizard(false);
    GameDetailModel detail(GameDetailSetup{wizard});
    SetRouteModel route(RouteStepSetup{wizard});
    // Counters rather than booleans, so a second emission for one change would also fail.
    int detailChanges = 0;
    int routeChanges = 0;
    QObject::connect(&detail, &GameSummaryStepModel::summaryChanged, [&] { ++detailChanges; });
    QObject::connect(&route, &GameSummaryStepModel::summaryChanged, [&] { ++routeChanges; });
    EXPECT_TRUE(detail.qrCode().isNull());

    wizard->setGameInfo(createdGame());
    EXPECT_EQ(detailChanges, 1);
    EXPECT_EQ(routeChanges, 1);
    EXPECT_EQ(detail.summary().first().value, "深圳湾寻宝赛");
    EXPECT_EQ(route.summary(), detail.summary());
    EXPECT_FALSE(detail.qrCode().isNull());
}
