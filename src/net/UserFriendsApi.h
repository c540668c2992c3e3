/*
 * Declares the KX_User_Friends calls; in each of them the failure and progress callbacks may be
 * left empty.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_User_Friends calls.
class UserFriendsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getUserFriendInfoRequestWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                               Progress progress = nullptr) const;
    // The bounds and filters are sent as given, in any form UrlValue takes; a missing JSON value
    // among them is written "(null)".
    void getRunnersInfoWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                  const UrlValue &maxLat, const UrlValue &maxLng, const UrlValue &sex,
                                  const UrlValue &oldYears, const UrlValue &lastTime, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
    // Changes what the server holds, so it is sent once and not repeated after a lost reply.
    void addFriendWithFromUserId(QObject *context, const UrlValue &fromUserId, const UrlValue &toUserId,
                                 const UrlValue &message, Completed completed, Fail fail = nullptr,
                                 Progress progress = nullptr) const;
};
