#include "games/GamesStoryboard.h"

#include "app/AppServices.h"
#include "games/GameInfoModel.h"
#include "games/GameInfoViewController.h"
#include "games/GameRankingModel.h"
#include "games/GameRankingViewController.h"

void GamesStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();
    storyboard.registerScreen<GameInfoSetup>([&services](const GameInfoSetup &setup) {
        return new GameInfoViewController(new GameInfoModel(setup, services.server()));
    });
    storyboard.registerScreen<GameRankingSetup>([&services](const GameRankingSetup &setup) {
        return new GameRankingViewController(new GameRankingModel(setup, services.server()));
    });
}
