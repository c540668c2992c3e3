/*
 * Registers, on the shared storyboard, the factories of the game screens and one segue: joint
 * runs, treasure-hunt games with their info, ranking and detail, levels, and game creation with
 * its status and routes. Each factory builds the model from its argument value and the services it
 * needs, then a view controller over it; only the route editor may decline to build one.
 */
#include "app/GamesStoryboard.h"

#include "app/AppServices.h"
#include "games/CreateGameModel.h"
#include "games/CreateGameViewController.h"
#include "games/CreateRouteModel.h"
#include "games/CreateRouteViewController.h"
#include "games/GameDetailModel.h"
#include "games/GameDetailViewController.h"
#include "games/GameInfoModel.h"
#include "games/GameInfoViewController.h"
#include "games/GameRankingModel.h"
#include "games/GameRankingViewController.h"
#include "games/JoinRunModel.h"
#include "games/JoinRunViewController.h"
#include "games/LevelModel.h"
#include "games/LevelViewController.h"
#include "games/SetRouteModel.h"
#include "games/SetRouteViewController.h"
#include "games/SettingStatusModel.h"
#include "games/SettingStatusViewController.h"
#include "games/TogetherRunModel.h"
#include "games/TogetherRunViewController.h"
#include "games/TreasureHuntGameModel.h"
#include "games/TreasureHuntGameViewController.h"
#include "model/GameDetailSetup.h"
#include "model/GameFormSetup.h"
#include "model/GameInfoSetup.h"
#include "model/GameLevels.h"
#include "model/GameRankingSetup.h"
#include "model/GameStatusSetup.h"
#include "model/RouteEditorSetup.h"
#include "model/RouteStepSetup.h"
#include "model/TogetherRunHub.h"
#include "model/TogetherRunSetup.h"
#include "model/TreasureHuntGames.h"
#include "platform/map/OfflineMapService.h"

void GamesStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<TogetherRunHub>([&services](const TogetherRunHub &) {
        return new TogetherRunViewController(new TogetherRunModel(services.server()));
    });
    storyboard.registerScreen<TogetherRunSetup>([&services](const TogetherRunSetup &setup) {
        return new JoinRunViewController(new JoinRunModel(setup, services.server()));
    });
    // This segue names no performer, unlike the account log-out segue, which passes
    // UIControllerSegue::perform. It leads from the joint-run hub to the screen made for
    // TogetherRunSetup.
    storyboard.registerSegue(TogetherRunViewController::toYuePaoSegue, TogetherRunSetup::screenIdentifier);

    storyboard.registerScreen<TreasureHuntGames>([&services](const TreasureHuntGames &) {
        return new TreasureHuntGameViewController(new TreasureHuntGameModel(services.server()));
    });
    storyboard.registerScreen<GameInfoSetup>([&services](const GameInfoSetup &setup) {
        return new GameInfoViewController(new GameInfoModel(setup, services.server()));
    });
    storyboard.registerScreen<GameRankingSetup>([&services](const GameRankingSetup &setup) {
        return new GameRankingViewController(new GameRankingModel(setup, services.server()));
    });
    // Game details, route steps and levels read only their arguments, so these lambdas capture
    // nothing.
    storyboard.registerScreen<GameDetailSetup>([](const GameDetailSetup &setup) {
        return new GameDetailViewController(new GameDetailModel(setup));
    });
    storyboard.registerScreen<RouteStepSetup>(
        [](const RouteStepSetup &setup) { return new SetRouteViewController(new SetRouteModel(setup)); });
    storyboard.registerScreen<GameLevels>(
        [](const GameLevels &) { return new LevelViewController(new LevelModel); });
    // The creation and status screens each get only their setup value and the server, with no
    // session or player state.
    storyboard.registerScreen<GameFormSetup>([&services](const GameFormSetup &setup) {
        return new CreateGameViewController(new CreateGameModel(setup, services.server()));
    });
    storyboard.registerScreen<GameStatusSetup>([&services](const GameStatusSetup &setup) {
        return new SettingStatusViewController(new SettingStatusModel(setup, services.server()));
    });
    // Without a game there is no route to read or upload: the editor is not made (the storyboard logs it).
    storyboard.registerScreen<RouteEditorSetup>(
        [&services](const RouteEditorSetup &setup) -> platform::Screen * {
            // A setup with gameId 0 yields nullptr instead of a screen; any other id, say 7, goes
            // on to build the editor.
            if (setup.gameId == 0)
                return nullptr;
            // The editor is given the whole offline map service, not only its library as the
            // gathering maps are. Calling location() here makes the location service on first use.
            return new CreateRouteViewController(
                new CreateRouteModel(setup, services.server(), services.location(), &services.offlineMaps()));
        });
}
