#pragma once

#include "model/GameMode.h"
#include "model/RunStart.h"
#include "platform/map/Coordinate.h"
#include "services/SchoolRunValues.h"

#include <QList>
#include <QString>

// What the run engine starts from: the run screen's start, with the starting life of its mode. A school run
// takes its target and speed limits from the school-run values and nothing else from the start.
struct RunData
{
    // The life of modes in which life never runs out.
    static constexpr int endlessLife = 99999999;
    static constexpr int freeRunLife = 3000;

    GameMode mode = GameMode::Free;
    int Level_Length = 0;
    qint64 fUserId = 0;
    int addLife = 0;
    QString togetherRunId;
    QList<platform::Coordinate> fieldPoints;
    qint64 gameId = 0;         // a game race's; 0 for other runs
    SchoolRunValues schoolRun; // meaningful in a school run only
    int startingLife = freeRunLife;

    static RunData from(const RunStart &start, const SchoolRunValues &schoolRun);

    // Free runs and together runs have items, treasures and a life bar; school runs and game races have
    // points.
    bool hasItems() const { return gameMode::hasItems(mode); }

    // A life made of a base and an extra, kept within 32 bits. A total below 1 would end a run before it
    // starts, so the extra is then left out; 0 (no life to take) when the base alone is below 1.
    static int lifeTotal(qint64 base, qint64 extra);
};
