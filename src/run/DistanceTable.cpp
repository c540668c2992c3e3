/*
 * Maps a player's best distance to the longest distance they may run, using one fixed table. The
 * table is built once, on the first call.
 */
#include "run/DistanceTable.h"

const QList<DistanceTable::Row> &DistanceTable::rows()
{
    static const QList<Row> table{
        {21, "800", "+4%", "+8%", 0},         {22, "1000", "+5%", "+10%", 800},
        {23, "1500", "+8%", "+15%", 1000},    {24, "3000", "+15%", "+30%", 1500},
        {25, "5000", "+25%", "+50%", 3000},   {26, "7500", "+38%", "+75%", 5000},
        {27, "10000", "+50%", "+100%", 7500}, {28, "20000", "+150%", "+300%", 10000},
    };
    return table;
}

// The last row whose threshold is reached wins. For a best distance of 1200, thresholds 0, 800 and
// 1000 pass, so the result is tag 23.
int DistanceTable::highestChoosableTag(qint64 bestDistance)
{
    int tag = firstTag;
    for (const Row &row : rows())
        if (row.unlockedAtBest <= bestDistance)
            tag = row.tag;
    return tag;
}
