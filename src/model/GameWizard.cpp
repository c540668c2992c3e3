/*
 * Wizards are made only by the two factories, which call the private constructor and so build the
 * shared_ptr from new rather than make_shared.
 */
#include "model/GameWizard.h"

GameWizard::GameWizard(const GameLevel &level, const GameInfo &game, bool newGame)
    : m_gameLevel(level), m_gameInfo(game), m_newGame(newGame)
{}

std::shared_ptr<GameWizard> GameWizard::forNewGame(const GameLevel &level)
{
    return std::shared_ptr<GameWizard>(new GameWizard(level, GameInfo(), true));
}

std::shared_ptr<GameWizard> GameWizard::forCreatedGame(const GameInfo &game)
{
    return std::shared_ptr<GameWizard>(new GameWizard(GameLevel(), game, false));
}

bool GameWizard::isBeingSetUp() const
{
    const qint64 station = m_gameInfo.Station();
    return station != 2 && station != 3;
}

void GameWizard::setGameInfo(const GameInfo &game)
{
    // Records with equal fields emit nothing, so gameInfoChanged fires only when the server's word
    // actually differs.
    if (game == m_gameInfo)
        return;
    m_gameInfo = game;
    emit gameInfoChanged();
}
