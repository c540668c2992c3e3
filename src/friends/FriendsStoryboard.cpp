#include "friends/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/RunnersListModel.h"
#include "friends/RunningFriendViewController.h"
#include "model/RunnersList.h"

void FriendsStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<RunnersList>([&services](const RunnersList &) {
        return new RunningFriendViewController(
            new RunnersListModel(services.server(), services.playerState()));
    });
}
