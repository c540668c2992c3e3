#pragma once

// One collectable item of a run's item set, as laid out around the runner. Field names follow the keys the
// run screen has always used for it.
struct AwardItem
{
    static constexpr int life = 1;
    static constexpr int coin = 2;
    static constexpr int score = 3;

    int index = 0; // place in its set, 0 to 7
    int type = life;
    bool isAte = false; // set by the run screen once the item is collected
    double lat = 0;     // degrees
    double lon = 0;     // degrees
};
