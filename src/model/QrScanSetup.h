#pragma once

#include "model/FriendInfo.h"

#include <QList>

// What the QR scanner receives: the player's friends list.
struct QrScanSetup
{
    static inline const QString screenIdentifier = QStringLiteral("ScanQrcodeViewController");

    QList<FriendInfoRef> friendsArray;
};
