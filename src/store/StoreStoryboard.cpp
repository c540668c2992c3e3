#include "store/StoreStoryboard.h"

#include "app/AppServices.h"
#include "model/CharacterSetup.h"
#include "store/RoleModel.h"
#include "store/RoleViewController.h"

void StoreStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<CharacterSetup>([&services](const CharacterSetup &setup) {
        return new RoleViewController(
            new RoleModel(setup, services.server(), services.session(), services.playerState()));
    });
}
