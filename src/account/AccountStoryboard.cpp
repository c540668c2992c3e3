#include "account/AccountStoryboard.h"

#include "account/DownloadListModel.h"
#include "account/DownloadOfflineMapViewController.h"
#include "account/OfflineCityMapModel.h"
#include "account/OfflineDemoMapViewController.h"
#include "account/OfflineMapViewController.h"
#include "account/OfflineMapsModel.h"
#include "app/AppServices.h"
#include "model/OfflineCityMap.h"
#include "model/OfflineCityMaps.h"
#include "model/OfflineMapDownloads.h"

void AccountStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<OfflineCityMaps>([&services](const OfflineCityMaps &) {
        return new OfflineMapViewController(
            new OfflineMapsModel(services.offlineMaps(), services.geoNames(), services.location()));
    });
    storyboard.registerScreen<OfflineCityMap>([&services](const OfflineCityMap &arguments) {
        return new OfflineDemoMapViewController(new OfflineCityMapModel(arguments, services.offlineMaps()));
    });
    storyboard.registerScreen<OfflineMapDownloads>([](const OfflineMapDownloads &) {
        return new DownloadOfflineMapViewController(new DownloadListModel);
    });
}
