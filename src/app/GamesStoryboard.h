#pragma once

class AppServices;

// The screens of games and together runs: the together-run hub, the game lists, a game's information and
// ranking, a game's route editor, and the together run on a field, each made with the services it needs.
class GamesStoryboard
{
public:
    static void install(AppServices &services);
};
