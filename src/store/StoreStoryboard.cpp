#include "store/StoreStoryboard.h"

#include "app/AppServices.h"
#include "model/RewardMessages.h"
#include "store/RewardListModel.h"
#include "store/RewardViewController.h"

void StoreStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<RewardMessages>([&services](const RewardMessages &) {
        return new RewardViewController(new RewardListModel(services.server(), services.playerState()));
    });
}
