#pragma once

#include "model/GameMode.h"

#include <QString>
#include <optional>

// What the result screen receives when a run that started has ended: the run's figures as the run engine
// counted them, and what the run's report names besides (the ids and start time the start reply gave, and
// the moment the run ended).
struct RunResult
{
    static inline const QString screenIdentifier = QStringLiteral("finishGameVC");

    GameMode mode = GameMode::Free;
    bool won = false;
    qint64 scores = 0;
    // The friend whose power joined the run; 0 for none.
    qint64 friendId = 0;
    // The run's target in metres.
    int levelLength = 0;
    double metres = 0;
    qint64 seconds = 0;
    qint64 golds = 0;
    // As counted; they are the player's only where the mode has items (gameMode::hasItems).
    qint64 diamonds = 0;
    qint64 diamondTreasures = 0;
    // The number of the next point of the route when the run ended.
    int lastPoint = 0;
    // As the start reply gave them; none when it did not.
    std::optional<QString> runId = {};
    std::optional<QString> startTime = {};
    // When the run ended, in the form of startTime (ServerTime::like); none until the run screen sets it.
    std::optional<QString> endTime = {};
    // A together run's id from its start; none for other runs.
    std::optional<QString> togetherRunId = {};
    // A game race's game id from its start; 0 for other runs.
    qint64 gameId = 0;

    friend bool operator==(const RunResult &, const RunResult &) = default;
};
