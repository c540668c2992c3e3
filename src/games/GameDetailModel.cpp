/*
 * Gives the detail step its moves through the wizard: previous opens the form, next opens the
 * route step, and a step-bar tap either reselects this step or opens another.
 */
#include "games/GameDetailModel.h"

using Step = GameWizard::Step;

GameDetailModel::GameDetailModel(const GameDetailSetup &setup, QObject *parent)
    : GameSummaryStepModel(setup.wizard, Step::Detail, parent)
{}

void GameDetailModel::previous()
{
    emit openStep(Step::Form);
}

void GameDetailModel::next()
{
    emit openStep(Step::Route);
}

void GameDetailModel::tapStep(Step tapped)
{
    // Other steps open only once the wizard reports the game as created; before that their taps do
    // nothing.
    if (tapped == step())
        emit selectStep(tapped);
    else if (wizard()->isCreated())
        emit openStep(tapped);
}
