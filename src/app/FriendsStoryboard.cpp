#include "app/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/AssembleListViewController.h"
#include "friends/AssembleMapViewController.h"
#include "friends/AssembleViewController.h"
#include "friends/CreateAssembleInMapViewController.h"
#include "friends/CreateAssembleViewController.h"
#include "friends/FriendInformationModel.h"
#include "friends/FriendInformationViewController.h"
#include "friends/GatheringOrderFormModel.h"
#include "friends/GatheringOrderListModel.h"
#include "friends/GatheringOrderMapModel.h"
#include "friends/GatheringOrdersModel.h"
#include "friends/GatheringPlacePickerModel.h"
#include "friends/RunnersListModel.h"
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
    storyboard.registerScreen<RunnersList>([&services](const RunnersList &) {
        return new RunningFriendViewController(
            new RunnersListModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<QrScanSetup>([&services](const QrScanSetup &) {
        return new ScanQrcodeViewController(new ScanQrcodeModel(services.server(), services.playerState()));
    });
    storyboard.registerScreen<GatheringOrderList>([&services](const GatheringOrderList &) {
        return new AssembleListViewController(new GatheringOrderListModel(services.server()));
    });
    storyboard.registerScreen<GatheringOrderMap>([&services](const GatheringOrderMap &) {
        return new AssembleMapViewController(new GatheringOrderMapModel(
            services.server(), services.location(), &services.offlineMaps().library()));
    });
    storyboard.registerScreen<GatheringOrders>(
        [](const GatheringOrders &) { return new AssembleViewController(new GatheringOrdersModel); });
    storyboard.registerScreen<GatheringOrderForm>([&services](const GatheringOrderForm &) {
        return new CreateAssembleViewController(
            new GatheringOrderFormModel(services.server(), QDateTime::currentDateTime()));
    });
    storyboard.registerScreen<GatheringPlacePick>([&services](const GatheringPlacePick &pick) {
        return new CreateAssembleInMapViewController(
            new GatheringPlacePickerModel(pick, services.location(), &services.offlineMaps().library()));
    });
}
