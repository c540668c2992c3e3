#include "account/AccountStoryboard.h"

#include "account/CheckCodeViewController.h"
#include "account/ConfigViewController.h"
#include "account/MobileCheckModel.h"
#include "account/SettingsModel.h"
#include "app/AppServices.h"
#include "app/UIControllerSegue.h"
#include "model/MobileCheck.h"
#include "model/SettingsMenu.h"

void AccountStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();
    storyboard.registerScreen<SettingsMenu>([&services](const SettingsMenu &) {
        return new ConfigViewController(new SettingsModel(services.server(), services.session(),
                                                          services.settings(), services.playerState(),
                                                          services.location()));
    });
    storyboard.registerScreen<MobileCheck>([&services](const MobileCheck &check) {
        return new CheckCodeViewController(
            new MobileCheckModel(check, services.server(), services.playerState()));
    });
    // A log-out hands the whole window to a fresh login screen; the old stack goes with its screens.
    storyboard.registerSegue(ConfigViewController::logoutSegue, "loginVC", &UIControllerSegue::perform);
}
