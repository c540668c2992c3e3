#pragma once

#include <QJsonObject>

// What the run screen receives: the run's data as the set-up screens write it, "GameMode" ("Running" or
// "IsSchool") and "Level_Length", and for a run with a friend's stamina "fUserId" and "addLife".
struct RunStart
{
    QJsonObject gameData;
};
