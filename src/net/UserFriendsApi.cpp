/*
 * Sends the KX_User_Friends calls, each one GET through the shared ServerConnection, whose reply
 * reaches the callbacks as a ServerReply. Each method fixes the action name and the query keys,
 * while the values are the caller's, percent-encoded as they are.
 */
#include "net/UserFriendsApi.h"

#include "net/ServerCall.h"

namespace {

const QString userFriendsController = QStringLiteral("KX_User_Friends");

} // namespace

void UserFriendsApi::getUserFriendInfoRequestWithCompleted(QObject *context, Completed completed, Fail fail,
                                                           Progress progress) const
{
    // No query is sent: the address holds only the token segment and the action.
    m_connection.get(context, ServerCall(userFriendsController, "GetFriendInfos"), std::move(completed),
                     std::move(fail), std::move(progress));
}

void UserFriendsApi::getRunnersInfoWithMinLat(QObject *context, const UrlValue &minLat,
                                              const UrlValue &minLng, const UrlValue &maxLat,
                                              const UrlValue &maxLng, const UrlValue &sex,
                                              const UrlValue &oldYears, const UrlValue &lastTime,
                                              Completed completed, Fail fail, Progress progress) const
{
    // The keys keep the server's mixed spelling, "minLat" beside "Sex", "OldYears" and "LastTime",
    // in this order, because ServerCall writes keys exactly as given.
    m_connection.get(context,
                     ServerCall(userFriendsController, "GetUserByLatLng")
                         .with("minLat", minLat)
                         .with("minLng", minLng)
                         .with("maxLat", maxLat)
                         .with("maxLng", maxLng)
                         .with("Sex", sex)
                         .with("OldYears", oldYears)
                         .with("LastTime", lastTime),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UserFriendsApi::addFriendWithFromUserId(QObject *context, const UrlValue &fromUserId,
                                             const UrlValue &toUserId, const UrlValue &message,
                                             Completed completed, Fail fail, Progress progress) const
{
    // Marked as changing state, so the network layer never resends it; a second arrival could make
    // the server record a second friend request.
    m_connection.get(context,
                     ServerCall(userFriendsController, "AddFriend")
                         .changingState()
                         .with("FromUserId", fromUserId)
                         .with("ToUserId", toUserId)
                         .with("Message", message),
                     std::move(completed), std::move(fail), std::move(progress));
}
