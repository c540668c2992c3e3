/*
 * Registers one factory per friends screen with the app's storyboard, keyed by the type of the
 * value the screen is opened with: a player card, the runners list, a QR scan setup, and the
 * gathering-order list and map. Each factory builds a fresh model from the shared services and
 * hands it to a new view controller. The card the runners list opens is a PlayerCard, the type the
 * first factory takes.
 */
#include "friends/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/AssembleListViewController.h"
#include "friends/AssembleMapViewController.h"
#include "friends/FriendInformationModel.h"
#include "friends/FriendInformationViewController.h"
#include "friends/GatheringOrderListModel.h"
#include "friends/GatheringOrderMapModel.h"
#include "friends/RunnersListModel.h"
#include "friends/RunningFriendViewController.h"
#include "friends/ScanQrcodeModel.h"
#include "friends/ScanQrcodeViewController.h"
#include "model/GatheringOrderList.h"
#include "model/GatheringOrderMap.h"
#include "model/PlayerCard.h"
#include "model/QrScanSetup.h"
#include "model/RunnersList.h"
#include "net/ServerValue.h"
#include "platform/map/OfflineMapService.h"

void FriendsStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    // Each lambda holds services by reference, so the AppServices object must outlive every screen
    // made after install.
    storyboard.registerScreen<PlayerCard>([&services](const PlayerCard &card) {
        return new FriendInformationViewController(
            new FriendInformationModel(card, services.server(), services.session(), services.playerState()));
    });
    storyboard.registerScreen<RunnersList>([&services](const RunnersList &) {
        return new RunningFriendViewController(
            new RunnersListModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<QrScanSetup>([&services](const QrScanSetup &setup) {
        // The player's own id is read each time a scan screen is made, not at install, so it
        // follows the session of that moment.
        const qint64 ownUserId = ServerValue::toInteger(services.session().getUserId());
        return new ScanQrcodeViewController(new ScanQrcodeModel(setup, services.server(), ownUserId));
    });
    storyboard.registerScreen<GatheringOrderList>([&services](const GatheringOrderList &) {
        return new AssembleListViewController(new GatheringOrderListModel(services.server()));
    });
    storyboard.registerScreen<GatheringOrderMap>([&services](const GatheringOrderMap &) {
        return new AssembleMapViewController(new GatheringOrderMapModel(
            services.server(), services.location(), &services.offlineMaps().library()));
    });
}
