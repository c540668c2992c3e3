/*
 * Drives the route step over the shared wizard. stepAppeared opens the route editor for a game
 * with an id, but skips the one appearance that follows the editor being pushed. The view
 * controller reports that push through routeEditorOpened. next chooses its target from the game's
 * stage, and tapStep sends each step-bar button to a selection, a step change or a prompt.
 */
#include "games/SetRouteModel.h"

#include <utility>

using Step = GameWizard::Step;

SetRouteModel::SetRouteModel(const RouteStepSetup &setup, QObject *parent)
    : GameSummaryStepModel(setup.wizard, Step::Route, parent)
{}

void SetRouteModel::stepAppeared()
{
    // std::exchange reads the flag and clears it in one step. Only the single appearance after the
    // editor is skipped, and the next forward arrival opens the editor again.
    if (std::exchange(m_editorOpen, false))
        return;
    const GameInfo &game = wizard()->gameInfo();
    if (game.GameId() > 0)
        emit openRouteEditor(RouteEditorSetup{.gameId = game.GameId(), .city = game.City()});
}

void SetRouteModel::previous()
{
    emit openStep(Step::Detail);
}

void SetRouteModel::next()
{
    const GameInfo &game = wizard()->gameInfo();
    const qint64 station = game.Station();
    // A game at either stage leaves the wizard for its information screen. Every other stage
    // value, including 1, goes on to the status step.
    if (station == 2 || station == 3)
        emit openGameInfo(GameInfoSetup{.gameInfo = game});
    else
        emit openStep(Step::Status);
}

void SetRouteModel::tapStep(Step tapped)
{
    switch (tapped) {
    case Step::Route:
        emit selectStep(tapped);
        return;
    case Step::Form:
        emit openStep(tapped);
        return;
    case Step::Detail:
    case Step::Status:
        // Before the game is created these taps end here silently, with no prompt and no step
        // change.
        if (!wizard()->isCreated())
            return;
        tell({}, QStringLiteral("此比赛设置已经结束，请选择下一步"), platform::Prompt::Closing::CancelOrOk,
             settingOverPromptTag);
        return;
    }
}
