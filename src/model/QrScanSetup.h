#pragma once

#include "model/FriendInfo.h"

#include <QList>

// What the QR scanner receives: the player's friends list.
struct QrScanSetup
{
    QList<FriendInfoRef> friendsArray;
};
