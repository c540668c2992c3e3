#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// What a login reply leaves on the device: the session token, and the user id and device code where the
// reply carries them. A value the reply does not carry, or sends as null, is none here and leaves the stored
// one as it is.
struct LoginCredentials
{
    QString token;
    std::optional<qint64> userId;
    std::optional<QString> imeiCode;

    // The credentials of a reply with Success 1 and a "Data" object holding a token, where every credential
    // reads as exact text and the user id as a 64-bit id; none for anything less, which would wipe or garble
    // the stored session.
    static std::optional<LoginCredentials> fromReply(const QJsonValue &reply);
};
