#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_User_Friends calls. Every operation sends one request through the connection and answers
// through its callbacks, only while `context` lives.
class UserFriendsApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit UserFriendsApi(const ServerConnection &connection) : m_connection(connection) {}
    void getUserFriendInfoRequestWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                               Progress progress = nullptr) const;
    void getRunnersInfoWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                  const UrlValue &maxLat, const UrlValue &maxLng, const UrlValue &sex,
                                  const UrlValue &oldYears, const UrlValue &lastTime, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
    void addFriendWithFromUserId(QObject *context, const UrlValue &fromUserId, const UrlValue &toUserId,
                                 const UrlValue &message, Completed completed, Fail fail = nullptr,
                                 Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
