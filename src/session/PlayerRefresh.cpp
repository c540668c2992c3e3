#include "session/PlayerRefresh.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

namespace {

// The two callbacks of one read: `take` gets the reply's "Data" when it is an object, then `done` hears it;
// `done` hears nullopt when no reply came.
struct Read
{
    ServerConnection::Completed completed;
    ServerConnection::Fail fail;
};

Read reading(const PlayerRefresh::Done &done, std::function<void(const QJsonValue &data)> take)
{
    return {[done, take = std::move(take)](const ServerReply &reply) {
                const QJsonValue data = reply.data();
                if (data.isObject())
                    take(data);
                if (done)
                    done(data);
            },
            [done](const platform::HttpError &) {
                if (done)
                    done(std::nullopt);
            }};
}

} // namespace

PlayerRefresh::PlayerRefresh(const HttpRequest &server, TokenManage &session, PlayerState &player)
    : m_server(server), m_session(session), m_player(player)
{}

void PlayerRefresh::readWallet(QObject *context, Done done) const
{
    Read read = reading(done, [this](const QJsonValue &data) {
        const UserStaticRef wallet = std::make_shared<UserStatic>(data);
        m_session.savepersonID(wallet->value(QStringLiteral("LastPersonId")), QStringLiteral("personId"));
        // Before the login information there is no user; the head stored by an earlier login stays.
        if (const UserRef user = m_player.user())
            m_session.saveHeaderImageUrl(user->value(QStringLiteral("HeadImgUrl")),
                                         QStringLiteral("headerURL"));
        m_player.setWallet(wallet);
    });
    m_server.userStatic().getUserStaticInfoRequestWithUserId(context, m_session.getUserId(),
                                                             std::move(read.completed), std::move(read.fail));
}

void PlayerRefresh::readLoginInfo(QObject *context, Done done) const
{
    Read read = reading(done, [this](const QJsonValue &data) {
        m_player.setFriends(FriendInfo::listFromJson(ServerValue::at(data, QStringLiteral("FriendInfos"))));
        const QJsonValue userJson = ServerValue::at(data, QStringLiteral("User"));
        if (!userJson.isObject())
            return;
        const UserRef user = std::make_shared<User>(userJson);
        m_session.saveUserNickName(user->value(QStringLiteral("NickName")), QStringLiteral("nickName"));
        // Kept as soon as it is known: the wallet may have answered first, and the run and result screens
        // show the head from here.
        m_session.saveHeaderImageUrl(user->value(QStringLiteral("HeadImgUrl")), QStringLiteral("headerURL"));
        m_player.setUser(user);
    });
    m_server.users().getTheInformationAfterSuccessfulLoginWithUserID(
        context, m_session.getUserId(), std::move(read.completed), std::move(read.fail));
}
