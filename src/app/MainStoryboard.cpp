#include "app/MainStoryboard.h"

#include "app/UIControllerSegue.h"
#include "home/HomeViewController.h"
#include "platform/ui/Storyboard.h"
#include "session/LoginViewController.h"

void MainStoryboard::install()
{
    platform::Storyboard &storyboard = platform::Storyboard::main();
    storyboard.registerScreen("loginVC", [] { return new LoginViewController; });
    storyboard.registerScreen("homeVC", [] { return new HomeViewController; });
    storyboard.setInitialIdentifier("loginVC");
    // A login hands the whole window to the main menu; there is no way back to the login screen.
    storyboard.registerSegue("login", "homeVC", &UIControllerSegue::perform);
}
