#pragma once

#include "model/GameMode.h"
#include "platform/map/Coordinate.h"

#include <QList>
#include <QString>

// What the run screen receives: the kind of run and what the set-up screens chose for it. A value of 0 or
// an empty one means none.
struct RunStart
{
    static inline const QString screenIdentifier = QStringLiteral("runVC");

    GameMode mode = GameMode::Free;
    // The distance to run in metres; a run without one never ends by distance. A school run runs its school's
    // length whatever this says.
    int levelLength = 0;
    // The friend whose power joins a free run, and the life that power adds.
    qint64 friendId = 0;
    qint64 addedLife = 0;
    // A together run's id, which its report names, and the points of the field it runs on: a together run on
    // a field needs no run of the server.
    QString togetherRunId = {};
    QList<platform::Coordinate> fieldPoints = {};
    // A game race's game id, which its progress and finish name; 0 for other runs.
    qint64 gameId = 0;

    // A school run, as the distance choice and the result screen start one.
    static RunStart schoolRun() { return {.mode = GameMode::School}; }
    // A together run on a field: its id and the field's points.
    static RunStart togetherRun(const QString &togetherRunId, const QList<platform::Coordinate> &fieldPoints)
    {
        return {.mode = GameMode::Together, .togetherRunId = togetherRunId, .fieldPoints = fieldPoints};
    }
    // The race of a game the player has joined.
    static RunStart gameRace(qint64 gameId) { return {.mode = GameMode::Race, .gameId = gameId}; }

    friend bool operator==(const RunStart &, const RunStart &) = default;
};
