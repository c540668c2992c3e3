#pragma once

#include <QJsonObject>

// What the result screen receives when a run that started has ended: the run's thirteen-key result
// ("GameMode", "winGame", "scores", "fUserId", "Level_Length", "distances", "times", "golds", "diamonds",
// "diamondTreasures", "LastPoint", and "RunId" and "StartTime" when the start reply gave them).
struct RunResult
{
    QJsonObject gameData;
};
