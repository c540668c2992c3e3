#include "friends/FriendsStoryboard.h"

#include "app/AppServices.h"
#include "friends/ScanQrcodeModel.h"
#include "friends/ScanQrcodeViewController.h"
#include "model/QrScanSetup.h"
#include "net/ServerValue.h"

void FriendsStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();

    storyboard.registerScreen<QrScanSetup>([&services](const QrScanSetup &setup) {
        const qint64 ownUserId = ServerValue::toInteger(services.session().getUserId());
        return new ScanQrcodeViewController(new ScanQrcodeModel(setup, services.server(), ownUserId));
    });
}
