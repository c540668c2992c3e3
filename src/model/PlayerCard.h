#pragma once

#include "model/UserStatic.h"

#include <QString>

// What another player's information screen receives: that player's head image address, nick name, sex, id as
// text and statistics, and whether the add-friend button is hidden (it is for a player already a friend).
struct PlayerCard
{
    static inline const QString screenIdentifier = QStringLiteral("FriendInformationViewController");

    QString headImgURL = {};
    QString nickName = {};
    qint64 sex = 0;
    QString userID = {};
    bool addbtnHidden = false;
    UserStaticRef userStatic = {};
};
