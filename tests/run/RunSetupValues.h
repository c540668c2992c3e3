#pragma once
// Values the run set-up screens are opened with in their tests.

#include "model/FriendInfo.h"
#include "model/User.h"
#include "services/SchoolRun.h"

#include <QJsonObject>
#include <memory>

inline UserRef userWith(const QJsonValue &bestDistance, const QJsonValue &schoolMode = 0)
{
    auto user = std::make_shared<User>();
    user->setLevel_Lengh(bestDistance);
    user->setIsSchoolMode(schoolMode);
    return user;
}

inline void fillSchoolRules(SchoolRun &rules)
{
    rules.setUserId(7);
    rules.setSex(1);
    rules.setSchoolId("S-3");
    rules.setMinSpeed(2.5);
    rules.setMaxSpeed(6);
    rules.setLengths(1600);
    rules.setIsNeedPhoto(1);
}

inline FriendInfoRef friendOf(const QJsonObject &fields)
{
    return std::make_shared<FriendInfo>(fields);
}
