#include "friends/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/FriendInformationModel.h"
#include "friends/FriendInformationViewController.h"
#include "friends/RunnersListModel.h"
#include "friends/RunningFriendViewController.h"
#include "friends/ScanQrcodeModel.h"
#include "friends/ScanQrcodeViewController.h"
#include "model/PlayerCard.h"
#include "model/QrScanSetup.h"
#include "model/RunnersList.h"
#include "net/ServerValue.h"

void FriendsStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<PlayerCard>([&services](const PlayerCard &card) {
        return new FriendInformationViewController(
            new FriendInformationModel(card, services.server(), services.session(), services.playerState()));
    });
    storyboard.registerScreen<RunnersList>([&services](const RunnersList &) {
        return new RunningFriendViewController(
            new RunnersListModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<QrScanSetup>([&services](const QrScanSetup &setup) {
        const qint64 ownUserId = ServerValue::toInteger(services.session().getUserId());
        return new ScanQrcodeViewController(new ScanQrcodeModel(setup, services.server(), ownUserId));
    });
}
