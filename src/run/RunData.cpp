#include "run/RunData.h"

#include "net/ServerValue.h"

#include <algorithm>
#include <limits>

namespace {

int toInt(const QJsonValue &value)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    return int(std::clamp<qint64>(ServerValue::toInteger(value), -largest, largest));
}

} // namespace

RunData RunData::fromGameData(const QJsonObject &gameData, const SchoolRunValues &schoolRun)
{
    RunData data;
    const QString mode = ServerValue::toText(gameData.value("GameMode"));
    if (!mode.isEmpty())
        data.GameMode = mode;
    if (data.GameMode == school) {
        data.schoolRun = schoolRun;
        data.Level_Length = schoolRun.lengths;
    } else {
        data.Level_Length = toInt(gameData.value("Level_Length"));
        data.fUserId = ServerValue::toInteger(gameData.value("fUserId"));
        data.addLife = toInt(gameData.value("addLife"));
        data.YPID = ServerValue::toText(gameData.value("YPID"));
        data.Points = gameData.value("Points").toArray();
    }

    if (data.GameMode == running)
        data.startingLife = lifeTotal(freeRunLife, data.addLife);
    else if (data.GameMode == yuePao)
        data.startingLife = freeRunLife;
    else
        data.startingLife = endlessLife;
    return data;
}

int RunData::lifeTotal(qint64 base, qint64 extra)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    const qint64 total = base + extra >= 1 ? base + extra : base;
    return int(std::clamp<qint64>(total, 0, largest));
}
