#include "app/MainStoryboard.h"

#include "app/UIControllerSegue.h"
#include "home/HomeViewController.h"
#include "platform/ui/Storyboard.h"
#include "run/ChooseMeterViewController.h"
#include "run/CombinePowerViewController.h"
#include "run/RunScreenFactory.h"
#include "run/RunStandInScreen.h"
#include "session/LoginViewController.h"

void MainStoryboard::install()
{
    platform::Storyboard &storyboard = platform::Storyboard::main();
    storyboard.registerScreen("loginVC", [] { return new LoginViewController; });
    storyboard.registerScreen("homeVC", [] { return new HomeViewController; });
    storyboard.registerScreen<RunSetup>(
        "toChooseMeterVC", [](const RunSetup &setup) { return new ChooseMeterViewController(setup); });
    storyboard.registerScreen<RunSetup>(
        "combineVC", [](const RunSetup &setup) { return new CombinePowerViewController(setup); });
    storyboard.registerSegue("toCombinePower", "combineVC");
    storyboard.setInitialIdentifier("loginVC");
    // A login hands the whole window to the main menu; there is no way back to the login screen.
    storyboard.registerSegue("login", "homeVC", &UIControllerSegue::perform);
    RunScreenFactory::install([](const QJsonObject &gameData) { return new RunStandInScreen(gameData); });
}
