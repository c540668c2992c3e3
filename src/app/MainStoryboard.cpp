/*
 * Registers the app's core screens with the services' storyboard, each as a factory that builds a
 * view controller over a new model fed from the services. It then lets the games, friends, store
 * and account storyboards add their screens to the same storyboard. Finally it names the login
 * screen as the first one and ties the login segue to the window-replacing segue.
 */
#include "app/MainStoryboard.h"

#include "app/AccountStoryboard.h"
#include "app/AppServices.h"
#include "app/FriendsStoryboard.h"
#include "app/GamesStoryboard.h"
#include "app/StoreStoryboard.h"
#include "app/UIControllerSegue.h"
#include "home/HomeModel.h"
#include "home/HomeViewController.h"
#include "model/CombinePowerSetup.h"
#include "model/LoginForm.h"
#include "model/MainMenu.h"
#include "model/RunResult.h"
#include "model/RunStart.h"
#include "platform/map/OfflineMapService.h"
#include "run/ChooseMeterModel.h"
#include "run/ChooseMeterViewController.h"
#include "run/CombinePowerModel.h"
#include "run/CombinePowerViewController.h"
#include "run/FinishGameModel.h"
#include "run/FinishGameViewController.h"
#include "run/ViewController.h"
#include "run/ViewControllerModel.h"
#include "session/LoginModel.h"
#include "session/LoginViewController.h"

void MainStoryboard::install(AppServices &services)
{
    // Every factory captures `services` by reference, so the services must outlive the
    // storyboard's use of these factories.
    platform::Storyboard &storyboard = services.storyboard();
    // The login screen and the main menu are made without values: the first as the app starts, the second by
    // the login's segue.
    storyboard.registerScreen(LoginForm::screenIdentifier, [&services] {
        return new LoginViewController(new LoginModel(
            services.server(), services.session(), services.appInfo(), services.playerState(),
            services.weChat(), services.weChatAuthState(), services.keychain(), services.settings()));
    });
    storyboard.registerScreen(MainMenu::screenIdentifier, [&services] {
        return new HomeViewController(new HomeModel(services.server(), services.session(),
                                                    services.playerState(), services.playerRefresh(),
                                                    services.location(), services.runReporter()));
    });
    // Typed registrations receive the argument that the caller or segue supplies; here the
    // RunSetup becomes the starting point of the meter model.
    storyboard.registerScreen<RunSetup>([&services](const RunSetup &setup) {
        return new ChooseMeterViewController(
            new ChooseMeterModel(setup, services.schoolRun(), services.playerState()));
    });
    storyboard.registerScreen<CombinePowerSetup>([&services](const CombinePowerSetup &setup) {
        return new CombinePowerViewController(
            new CombinePowerModel(setup, services.session(), services.playerState()));
    });
    // No perform function is given here, unlike the login segue below, which replaces the window.
    storyboard.registerSegue(ChooseMeterViewController::friendsPowerSegue,
                             CombinePowerSetup::screenIdentifier);
    storyboard.registerScreen<RunStart>([&services](const RunStart &start) {
        // The run screen gets the RunStart twice, once for the view and once for its model; the
        // offline maps' library is passed by address.
        return new ViewController(start, new ViewControllerModel(start, services.server(), services.session(),
                                                                 services.playerRefresh(),
                                                                 services.playerState(), services.schoolRun(),
                                                                 services.location(), services.settings(),
                                                                 &services.offlineMaps().library()));
    });
    storyboard.registerScreen<RunResult>([&services](const RunResult &result) {
        return new FinishGameViewController(
            new FinishGameModel(result, services.runReporter(), services.session(), services.weChat()));
    });
    // Each area storyboard registers its own screens on the same storyboard, from the same
    // services.
    GamesStoryboard::install(services);
    FriendsStoryboard::install(services);
    StoreStoryboard::install(services);
    AccountStoryboard::install(services);
    // The initial identifier is set only after every screen is registered, including the login
    // screen it names.
    storyboard.setInitialIdentifier(LoginForm::screenIdentifier);
    // A login hands the whole window to the main menu; there is no way back to the login screen.
    storyboard.registerSegue(LoginViewController::loginSegue, MainMenu::screenIdentifier,
                             &UIControllerSegue::perform);
}
