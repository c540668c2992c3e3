/*
 * Registers with the app's storyboard how to build the reward screen and the character screen.
 * Each is built with a fresh model over the shared services.
 */
#include "store/StoreStoryboard.h"

#include "app/AppServices.h"
#include "model/CharacterSetup.h"
#include "model/RewardMessages.h"
#include "store/RewardListModel.h"
#include "store/RewardViewController.h"
#include "store/RoleModel.h"
#include "store/RoleViewController.h"

void StoreStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    // The services are captured by reference, so they must outlive these factories. Every request
    // builds a new controller and model, and the RewardMessages value itself is not read.
    storyboard.registerScreen<RewardMessages>([&services](const RewardMessages &) {
        return new RewardViewController(new RewardListModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<CharacterSetup>([&services](const CharacterSetup &setup) {
        return new RoleViewController(
            new RoleModel(setup, services.server(), services.session(), services.playerState()));
    });
}
