#pragma once

#include <QList>
#include <QString>

// The free-run distances on offer and which of them a player may choose. A player may run any distance up to
// the one after the best distance reached; a new player starts with 800 m.
class DistanceTable
{
public:
    struct Row
    {
        int tag;               // the distance button's tag
        QString meter;         // metres, the distance the run gets
        QString score;         // score bonus text
        QString coin;          // coin bonus text
        qint64 unlockedAtBest; // the best distance from which this row can be chosen
    };

    static constexpr int firstTag = 21;
    static constexpr int lastTag = 28;
    // The school-run button comes after the distance buttons.
    static constexpr int schoolTag = 29;

    static const QList<Row> &rows();

    // The tag of the longest distance a player of that best distance may choose: that of the last row
    // unlocked at or below it. A best distance between two thresholds counts as the lower one, and one
    // beyond the table (20000) as the highest, so nobody is locked out of every distance. A negative best
    // distance counts as 0.
    static int highestChoosableTag(qint64 bestDistance);
};
