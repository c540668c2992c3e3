#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// What a login reply leaves on the device: the session token, and the user id and device code where the
// reply carries them. A value the reply does not carry, or sends as null, is none here and leaves the stored
// one as it is. With them come the values the app keeps of the login (AppInfo), as sent, and the number of
// reward messages waiting.
struct LoginCredentials
{
    // The values of the reply's "Data" the app keeps, each exactly as sent: undefined when left out.
    struct Sent
    {
        QJsonValue androidVer;
        QJsonValue appleVer;
        QJsonValue imeiCode;
        QJsonValue rewardMsgCount;
        QJsonValue singleReward;
        QJsonValue token;
        QJsonValue userId;
        QJsonValue winVer;
    };

    QString token;
    std::optional<qint64> userId;
    std::optional<QString> imeiCode;
    Sent sent;
    // "RewardMsgCount" as a number, 0 for anything that is none.
    qint64 rewardCount = 0;

    // The credentials of a reply with Success 1 and a "Data" object holding a token, where every credential
    // reads as exact text and the user id as a 64-bit id; none for anything less, which would wipe or garble
    // the stored session.
    static std::optional<LoginCredentials> fromReply(const QJsonValue &reply);
};
