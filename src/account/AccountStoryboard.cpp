/*
 * Registers with the app's storyboard which screen each argument type opens: ProfileSetup opens
 * the user-info screen, and EditUserInfo opens the edit screen, each over a new model.
 */
#include "account/AccountStoryboard.h"

#include "account/EditUserInfoModel.h"
#include "account/EditUserInfoViewController.h"
#include "account/UserInfoModel.h"
#include "account/UserInfoViewController.h"
#include "app/AppServices.h"
#include "model/EditUserInfo.h"
#include "model/ProfileSetup.h"

void AccountStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    // The factory keeps a reference to services and reads its server and player state only when a
    // screen is built, so services must outlive the storyboard.
    storyboard.registerScreen<ProfileSetup>([&services](const ProfileSetup &setup) {
        return new UserInfoViewController(
            new UserInfoModel(setup, services.server(), services.playerState()));
    });
    storyboard.registerScreen<EditUserInfo>([](const EditUserInfo &arguments) {
        return new EditUserInfoViewController(new EditUserInfoModel(arguments));
    });
}
