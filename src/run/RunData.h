#pragma once

#include "services/SchoolRunValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The run data a run screen is handed, read once into typed values, with the starting life of its mode.
// Absent keys read as 0 or as none; a missing or empty "GameMode" is a free run. A school run takes its
// target and speed limits from the school-run values and nothing else from the run data.
struct RunData
{
    static inline const QString running = QStringLiteral("Running");
    static inline const QString school = QStringLiteral("IsSchool");
    static inline const QString yuePao = QStringLiteral("YuePao");
    static inline const QString gameRace = QStringLiteral("GameRace");

    // The life of modes in which life never runs out.
    static constexpr int endlessLife = 99999999;
    static constexpr int freeRunLife = 3000;

    QString GameMode = running;
    int Level_Length = 0;
    qint64 fUserId = 0;
    int addLife = 0;
    QString YPID;
    QJsonArray Points;
    SchoolRunValues schoolRun; // meaningful in a school run only
    int startingLife = freeRunLife;

    static RunData fromGameData(const QJsonObject &gameData, const SchoolRunValues &schoolRun);

    // Free runs and together runs have items, treasures and a life bar; school runs and game races have
    // points.
    bool hasItems() const { return GameMode == running || GameMode == yuePao; }

    // A life made of a base and an extra, kept within 32 bits. A total below 1 would end a run before it
    // starts, so the extra is then left out; 0 (no life to take) when the base alone is below 1.
    static int lifeTotal(qint64 base, qint64 extra);
};
