#include "run/RunData.h"

#include <algorithm>
#include <limits>

namespace {

int clampedToInt(qint64 value)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    return int(std::clamp<qint64>(value, -largest, largest));
}

} // namespace

RunData RunData::from(const RunStart &start, const SchoolRunValues &schoolRun)
{
    RunData data;
    data.mode = start.mode;
    if (data.mode == GameMode::School) {
        data.schoolRun = schoolRun;
        data.Level_Length = schoolRun.lengths;
    } else {
        data.Level_Length = start.levelLength;
        data.fUserId = start.friendId;
        data.addLife = clampedToInt(start.addedLife);
        data.togetherRunId = start.togetherRunId;
        data.fieldPoints = start.fieldPoints;
        data.gameId = start.gameId;
    }

    if (data.mode == GameMode::Free)
        data.startingLife = lifeTotal(freeRunLife, data.addLife);
    else if (data.mode == GameMode::Together)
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
