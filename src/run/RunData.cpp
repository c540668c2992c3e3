/*
 * Builds the engine's start data from the run screen's start and picks the starting life by mode,
 * keeping every life value inside int.
 */
#include "run/RunData.h"

#include <QtNumeric>
#include <algorithm>
#include <limits>

namespace {

int clampedToInt(qint64 value)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    // The range is symmetric, minus INT_MAX to INT_MAX, rather than reaching INT_MIN.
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
    // A sum beyond 64 bits (a base read from a huge text) is beyond 32 bits all the more, on its side.
    qint64 sum = 0;
    if (qAddOverflow(base, extra, &sum))
        sum = base > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    // Base 3000 with extra 500 gives 3500; with extra -5000 the sum is -2000, so base 3000 stands
    // alone; base 0 with extra 0 gives 0.
    const qint64 total = sum >= 1 ? sum : base;
    return int(std::clamp<qint64>(total, 0, largest));
}
