#pragma once

#include <QString>

// What the number editor receives: the item of the PlayerState's user it edits, by its title ("年龄", "身高"
// or "体重").
struct EditUserInfo
{
    static inline const QString screenIdentifier = QStringLiteral("EditUserInfoViewController");

    QString title;
};
