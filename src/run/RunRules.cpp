#include "run/RunRules.h"

#include <array>

namespace {

// The band of a distance: the first edge not yet reached, or the last band.
template <std::size_t N> std::size_t bandOf(double distance, const std::array<double, N> &edges)
{
    std::size_t band = 0;
    while (band < N && distance >= edges[band])
        ++band;
    return band;
}

constexpr std::array<double, 4> drainEdges{3000, 5000, 10000, 20000};
constexpr std::array<double, 4> prizeEdges{2000, 5000, 10000, 20000};

} // namespace

int RunRules::speedBand(double speed)
{
    if (speed >= 1 && speed <= 5)
        return 1;
    if ((speed > 0.1 && speed < 1) || (speed > 5 && speed <= 7))
        return 2;
    // What is left up to 9 m/s is standing (0.1 m/s or less) or running fast (above 7 m/s).
    if (speed <= 9)
        return 3;
    return 4;
}

int RunRules::drainFactor(double distance)
{
    return int(bandOf(distance, drainEdges)) + 1;
}

RunRules::Bonus RunRules::treasureBonus(double distance)
{
    constexpr std::array<Bonus, 5> bonuses{{{500, 150}, {750, 200}, {1000, 250}, {1250, 300}, {1500, 350}}};
    return bonuses[bandOf(distance, drainEdges)];
}

int RunRules::prize(Kind kind, double distance)
{
    constexpr std::array<int, 5> life{200, 300, 400, 500, 600};
    constexpr std::array<int, 5> coins{150, 200, 250, 300, 350};
    constexpr std::array<int, 5> score{200, 250, 300, 350, 400};
    const std::size_t band = bandOf(distance, prizeEdges);
    switch (kind) {
    case Kind::Life:
        return life[band];
    case Kind::Coins:
        return coins[band];
    case Kind::Score:
        return score[band];
    case Kind::Treasure:
        break;
    }
    return 0;
}
