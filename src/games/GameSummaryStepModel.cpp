/*
 * Holds the wizard shared by the detail and route steps and passes its game changes on as
 * summaryChanged.
 */
#include "games/GameSummaryStepModel.h"

GameSummaryStepModel::GameSummaryStepModel(std::shared_ptr<GameWizard> wizard, GameWizard::Step step,
                                           QObject *parent)
    : platform::ScreenModel(parent), m_wizard(std::move(wizard)), m_step(step)
{
    connect(m_wizard.get(), &GameWizard::gameInfoChanged, this, &GameSummaryStepModel::summaryChanged);
}

QString GameSummaryStepModel::title() const
{
    // Any step other than Route gets the detail step's title.
    return m_step == GameWizard::Step::Route ? QStringLiteral("设置路线") : QStringLiteral("比赛详情");
}
