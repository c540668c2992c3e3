#pragma once

#include "model/User.h"

#include <QString>

// What the number editor receives: the user it edits in place and the item it edits, by its title ("年龄",
// "身高" or "体重").
struct EditUserInfo
{
    static inline const QString screenIdentifier = QStringLiteral("EditUserInfoViewController");

    UserRef user;
    QString title;
};
