#pragma once
// Values the run set-up screens are opened with in their tests.

#include "model/FriendInfo.h"
#include "model/User.h"
#include "services/SchoolRun.h"

#include <QJsonObject>
#include <QList>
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

// The player whose session the friend's power tests open with.
inline constexpr qint64 ownId = 7;

// The menu's friends ranking as the friend's power screen gets it: the player's own row (its id as text)
// among three friends, two of them with a head.
inline QList<FriendInfoRef> menuRanking()
{
    return {
        friendOf({{"UserID", 11},
                  {"NickName", "阿杰"},
                  {"Lifes", "125"},
                  {"PersonId", 2},
                  {"HeadImgUrl", "http://127.0.0.1:9/h11.png"}}),
        friendOf({{"UserID", QString::number(ownId)}, {"NickName", "我"}, {"Lifes", "300"}, {"PersonId", 1}}),
        friendOf({{"UserID", 12},
                  {"NickName", "小雨"},
                  {"Lifes", 35},
                  {"PersonId", 3},
                  {"HeadImgUrl", "http://127.0.0.1:9/h12.png"}}),
        friendOf({{"UserID", 13}, {"NickName", "跑跑"}, {"Lifes", "9"}, {"PersonId", 4}}),
    };
}
