#pragma once

#include <QString>
#include <optional>

// The kinds of run, each known to the server and the run's report by one name: "Running" (a free run, alone
// or with a friend's power), "IsSchool", "YuePao" (a together run) and "GameRace".
enum class GameMode
{
    Free,
    School,
    Together,
    Race
};

namespace gameMode {

// The server's name of the mode.
QString serverName(GameMode mode);
// The mode the server's name stands for; none for a name of no mode.
std::optional<GameMode> fromServerName(const QString &name);

// Free runs and together runs have items and treasures, and so a life bar and diamonds: diamonds count in
// those runs only. School runs and game races have a route of points instead.
bool hasItems(GameMode mode);

} // namespace gameMode
