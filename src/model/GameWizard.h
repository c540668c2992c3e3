#pragma once

#include "model/GameInfo.h"
#include "model/GameLevel.h"

#include <QObject>
#include <memory>

// The game the creation wizard works on, shared by its steps (the form, the detail, the route step and the
// status step) so that each shows the game as the last step left it, and a step the player returns to needs
// nothing handed back. A wizard begins either with the level chosen for a new game, which the server does not
// have yet, or with a game of the player's from the created list.
//
// Once the server has the game (created in this wizard or before) `didCreatedGameInfo` is that game and the
// steps after the form open. The record is replaced, never changed, by what the server last said of the game.
class GameWizard : public QObject
{
    Q_OBJECT

public:
    // The steps, numbered as the buttons of their bar.
    enum class Step
    {
        Form = 1,
        Detail = 2,
        Route = 3,
        Status = 4,
    };

    static std::shared_ptr<GameWizard> forNewGame(const GameLevel &level);
    static std::shared_ptr<GameWizard> forCreatedGame(const GameInfo &game);

    const GameLevel &gameLevel() const { return m_gameLevel; }
    // The game as the server last described it; empty until a new game is created.
    const GameInfo &gameInfo() const { return m_gameInfo; }
    // The game once the server has it, else an empty record.
    GameInfo didCreatedGameInfo() const { return isCreated() ? m_gameInfo : GameInfo(); }
    bool isCreated() const { return m_gameInfo.GameId() > 0; }
    // Whether the game was begun in this wizard, so that its earlier steps lie under the current one.
    bool isNewGame() const { return m_newGame; }
    // Until it is started (stage 2) or ended (stage 3) a game can be changed; a game not created yet is
    // being set up too.
    bool isBeingSetUp() const;

    // The server's word on the game: after it was created, changed or moved to another stage.
    void setGameInfo(const GameInfo &game);

signals:
    void gameInfoChanged();

private:
    GameWizard(const GameLevel &level, const GameInfo &game, bool newGame);

    const GameLevel m_gameLevel;
    GameInfo m_gameInfo;
    const bool m_newGame;
};
