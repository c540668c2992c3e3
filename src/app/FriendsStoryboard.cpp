/*
 * Registers, on the shared storyboard, the factories of the friends and gathering-order screens.
 * Each factory takes the argument value of its type, builds the model from it and the services it
 * needs, and wraps a new view controller around the model. The lambdas hold AppServices by
 * reference; the storyboard is a member of AppServices, so the reference outlives every factory.
 */
#include "app/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/AssembleListModel.h"
#include "friends/AssembleListViewController.h"
#include "friends/AssembleMapModel.h"
#include "friends/AssembleMapViewController.h"
#include "friends/AssembleModel.h"
#include "friends/AssembleViewController.h"
#include "friends/CreateAssembleInMapModel.h"
#include "friends/CreateAssembleInMapViewController.h"
#include "friends/CreateAssembleModel.h"
#include "friends/CreateAssembleViewController.h"
#include "friends/FriendInformationModel.h"
#include "friends/FriendInformationViewController.h"
#include "friends/RunningFriendModel.h"
#include "friends/RunningFriendViewController.h"
#include "friends/ScanQrcodeModel.h"
#include "friends/ScanQrcodeViewController.h"
#include "model/GatheringOrderForm.h"
#include "model/GatheringOrderList.h"
#include "model/GatheringOrderMap.h"
#include "model/GatheringOrders.h"
#include "model/GatheringPlacePick.h"
#include "model/PlayerCard.h"
#include "model/QrScanSetup.h"
#include "model/RunnersList.h"
#include "platform/map/OfflineMapService.h"

#include <QDateTime>

void FriendsStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<PlayerCard>([&services](const PlayerCard &card) {
        return new FriendInformationViewController(new FriendInformationModel(
            card, services.server(), services.session(), services.playerState(), services.playerRefresh()));
    });
    // The argument is unused; the list works from the server and the player state alone.
    storyboard.registerScreen<RunnersList>([&services](const RunnersList &) {
        return new RunningFriendViewController(
            new RunningFriendModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<QrScanSetup>([&services](const QrScanSetup &) {
        return new ScanQrcodeViewController(new ScanQrcodeModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<GatheringOrderList>([&services](const GatheringOrderList &) {
        return new AssembleListViewController(new AssembleListModel(services.server()));
    });
    // Asking offlineMaps() makes the offline map service if the launch has not, and hands the
    // model a pointer to its library. That service lives for the process, so the pointer outlasts
    // the screen.
    storyboard.registerScreen<GatheringOrderMap>([&services](const GatheringOrderMap &) {
        return new AssembleMapViewController(
            new AssembleMapModel(services.server(), services.location(), &services.offlineMaps().library()));
    });
    // The gathering-orders model needs no service, so this lambda captures nothing.
    storyboard.registerScreen<GatheringOrders>(
        [](const GatheringOrders &) { return new AssembleViewController(new AssembleModel); });
    // The form model gets the time at which the factory runs, so each opening of the form starts
    // from its own current time.
    storyboard.registerScreen<GatheringOrderForm>([&services](const GatheringOrderForm &) {
        return new CreateAssembleViewController(
            new CreateAssembleModel(services.server(), QDateTime::currentDateTime()));
    });
    storyboard.registerScreen<GatheringPlacePick>([&services](const GatheringPlacePick &pick) {
        return new CreateAssembleInMapViewController(
            new CreateAssembleInMapModel(pick, services.location(), &services.offlineMaps().library()));
    });
}
