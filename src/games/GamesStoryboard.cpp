/*
 * Registers the games screens with the app's storyboard. Each registration maps a hub or setup
 * type to a factory that builds the screen's model over the shared server and wraps it in its view
 * controller. One segue ties the together-run screen to the join-run setup. The factories capture
 * services by reference, so the services must outlive every later push.
 */
#include "games/GamesStoryboard.h"

#include "app/AppServices.h"
#include "games/GameInfoModel.h"
#include "games/GameInfoViewController.h"
#include "games/GameRankingModel.h"
#include "games/GameRankingViewController.h"
#include "games/JoinRunModel.h"
#include "games/JoinRunViewController.h"
#include "games/TogetherRunModel.h"
#include "games/TogetherRunViewController.h"
#include "games/TreasureHuntGameModel.h"
#include "games/TreasureHuntGameViewController.h"
#include "model/GameInfoSetup.h"
#include "model/GameRankingSetup.h"
#include "model/TogetherRunHub.h"
#include "model/TogetherRunSetup.h"
#include "model/TreasureHuntGames.h"

void GamesStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    // The hub carries nothing the screen needs; the model gets only the server.
    storyboard.registerScreen<TogetherRunHub>([&services](const TogetherRunHub &) {
        return new TogetherRunViewController(new TogetherRunModel(services.server()));
    });
    storyboard.registerScreen<TogetherRunSetup>([&services](const TogetherRunSetup &setup) {
        // The pushed setup reaches JoinRunModel, which keeps its own const copy, together with the
        // server.
        return new JoinRunViewController(new JoinRunModel(setup, services.server()));
    });
    // The together-run screen's segue identifier is mapped to the setup's screen identifier, so
    // following that segue builds the JoinRunViewController registered just above.
    storyboard.registerSegue(TogetherRunViewController::toYuePaoSegue, TogetherRunSetup::screenIdentifier);

    storyboard.registerScreen<TreasureHuntGames>([&services](const TreasureHuntGames &) {
        return new TreasureHuntGameViewController(new TreasureHuntGameModel(services.server()));
    });
    // The info and ranking screens work the same way: each model receives the setup it was pushed
    // with, plus the server.
    storyboard.registerScreen<GameInfoSetup>([&services](const GameInfoSetup &setup) {
        return new GameInfoViewController(new GameInfoModel(setup, services.server()));
    });
    storyboard.registerScreen<GameRankingSetup>([&services](const GameRankingSetup &setup) {
        return new GameRankingViewController(new GameRankingModel(setup, services.server()));
    });
}
