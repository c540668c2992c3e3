#include "app/MainStoryboard.h"

#include "platform/ui/Storyboard.h"
#include "session/LoginViewController.h"

void MainStoryboard::install()
{
    platform::Storyboard &storyboard = platform::Storyboard::main();
    storyboard.registerScreen("loginVC", [] { return new LoginViewController; });
    storyboard.setInitialIdentifier("loginVC");
}
