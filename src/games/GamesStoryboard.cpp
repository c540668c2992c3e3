#include "games/GamesStoryboard.h"

#include "app/AppServices.h"
#include "games/TreasureHuntGameModel.h"
#include "games/TreasureHuntGameViewController.h"
#include "model/TreasureHuntGames.h"

void GamesStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();
    storyboard.registerScreen<TreasureHuntGames>([&services](const TreasureHuntGames &) {
        return new TreasureHuntGameViewController(new TreasureHuntGameModel(services.server()));
    });
}
