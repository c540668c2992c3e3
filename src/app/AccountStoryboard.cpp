/*
 * Registers, on the shared storyboard, one factory for each argument type of the account screens.
 * Each factory builds the screen's model from the argument value and the services it needs, then a
 * new view controller over that model. The lambdas hold AppServices by reference; the storyboard
 * is itself a member of AppServices, so it never outlives them. Nothing is built here: models and
 * services are made only when a factory runs.
 */
#include "app/AccountStoryboard.h"

#include "account/CheckCodeModel.h"
#include "account/CheckCodeViewController.h"
#include "account/ConfigModel.h"
#include "account/ConfigViewController.h"
#include "account/DownloadOfflineMapModel.h"
#include "account/DownloadOfflineMapViewController.h"
#include "account/EditUserInfoModel.h"
#include "account/EditUserInfoViewController.h"
#include "account/OfflineDemoMapModel.h"
#include "account/OfflineDemoMapViewController.h"
#include "account/OfflineMapModel.h"
#include "account/OfflineMapViewController.h"
#include "account/UserInfoModel.h"
#include "account/UserInfoViewController.h"
#include "app/AppServices.h"
#include "app/UIControllerSegue.h"
#include "model/EditUserInfo.h"
#include "model/LoginForm.h"
#include "model/MobileCheck.h"
#include "model/OfflineCityMap.h"
#include "model/OfflineCityMaps.h"
#include "model/OfflineMapDownloads.h"
#include "model/ProfileSetup.h"
#include "model/SettingsMenu.h"

void AccountStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();
    // ProfileSetup carries nothing the model reads, so the argument is ignored; the model works
    // from the server, the player state and the refresh that reads the player again.
    storyboard.registerScreen<ProfileSetup>([&services](const ProfileSetup &) {
        return new UserInfoViewController(
            new UserInfoModel(services.server(), services.playerState(), services.playerRefresh()));
    });
    storyboard.registerScreen<EditUserInfo>([&services](const EditUserInfo &arguments) {
        return new EditUserInfoViewController(new EditUserInfoModel(arguments, services.playerState()));
    });
    storyboard.registerScreen<MobileCheck>([&services](const MobileCheck &check) {
        return new CheckCodeViewController(
            new CheckCodeModel(check, services.server(), services.playerState(), services.playerRefresh()));
    });
    storyboard.registerScreen<SettingsMenu>([&services](const SettingsMenu &) {
        return new ConfigViewController(new ConfigModel(services.server(), services.session(),
                                                        services.appInfo(), services.settings(),
                                                        services.playerState(), services.location()));
    });
    // A log-out hands the whole window to a fresh login screen; the old stack goes with its screens.
    storyboard.registerSegue(ConfigViewController::logoutSegue, LoginForm::screenIdentifier,
                             &UIControllerSegue::perform);
    // Calling location() here makes the location service the first time this screen is opened,
    // unless an earlier screen already did.
    storyboard.registerScreen<OfflineCityMaps>([&services](const OfflineCityMaps &) {
        return new OfflineMapViewController(
            new OfflineMapModel(services.offlineMaps(), services.geoNames(), services.location()));
    });
    storyboard.registerScreen<OfflineCityMap>([&services](const OfflineCityMap &arguments) {
        return new OfflineDemoMapViewController(new OfflineDemoMapModel(arguments, services.offlineMaps()));
    });
    // This model needs no service, so the lambda captures nothing.
    storyboard.registerScreen<OfflineMapDownloads>([](const OfflineMapDownloads &) {
        return new DownloadOfflineMapViewController(new DownloadOfflineMapModel);
    });
}
