#pragma once

// The number rules of a run: what a speed, a distance and a pick-up are worth. Distances in metres, speeds in
// metres per second.
class RunRules
{
public:
    RunRules() = delete;

    // What a pick-up gives; the values are the ones the run screen has always used for them.
    enum class Kind
    {
        Life = 1,
        Coins = 2,
        Score = 3,
        Treasure = 4
    };

    struct Bonus
    {
        int score = 0;
        int coins = 0;
    };

    // A step shorter than this is jitter, a speed above this a jump; neither adds metres.
    static constexpr double shortestStep = 1.31;
    static constexpr double fastestSpeed = 8.0;

    // The speed band that multiplies the life drain: 1 from 1 to 5 m/s, 2 just off it, 3 standing or fast, 4
    // above 9 m/s.
    static int speedBand(double speed);
    // Life a second costs a free runner per speed band, by the distance run: 1 below 3 km up to 5 from 20 km.
    static int drainFactor(double distance);
    // Score and coins a found treasure gives at once, by the distance run.
    static Bonus treasureBonus(double distance);
    // Life, coins or score a pick-up adds when its animation ends, by the distance run then; 0 for a
    // treasure, whose diamonds are drawn at random.
    static int prize(Kind kind, double distance);
};
