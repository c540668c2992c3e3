#include "session/PlayerRefresh.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/app/LogText.h"
#include "services/SchoolRun.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

#include <QDebug>
#include <utility>

namespace {

// The failure callback of a read: `done` hears `noReply`.
template <typename Done, typename Outcome> ServerConnection::Fail tellingNoReply(Done done, Outcome noReply)
{
    return [done = std::move(done), noReply](const platform::HttpError &) {
        if (done)
            done(noReply);
    };
}

} // namespace

PlayerRefresh::PlayerRefresh(const HttpRequest &server, TokenManage &session, PlayerState &player,
                             SchoolRun &schoolRun)
    : m_server(server), m_session(session), m_player(player), m_schoolRun(schoolRun)
{}

void PlayerRefresh::readWallet(QObject *context, WalletDone done) const
{
    m_server.userStatic().getUserStaticInfoRequestWithUserId(
        context, m_session.getUserId(),
        [this, done](const ServerReply &reply) {
            const Outcome outcome = takeWallet(reply.data());
            if (done)
                done(outcome);
        },
        tellingNoReply(done, Outcome::NoReply));
}

PlayerRefresh::Outcome PlayerRefresh::takeWallet(const QJsonValue &data) const
{
    const UserStaticRef wallet = UserStatic::fromData(data);
    if (!wallet)
        return Outcome::NoRecord;
    m_session.savepersonID(wallet->value(QStringLiteral("LastPersonId")), QStringLiteral("personId"));
    // Before the login information there is no user; the head stored by an earlier login stays.
    if (const UserRef user = m_player.user())
        m_session.saveHeaderImageUrl(user->value(QStringLiteral("HeadImgUrl")), QStringLiteral("headerURL"));
    m_player.setWallet(wallet);
    return Outcome::Read;
}

void PlayerRefresh::readLoginInfo(QObject *context, LoginInfoDone done) const
{
    m_server.users().getTheInformationAfterSuccessfulLoginWithUserID(
        context, m_session.getUserId(),
        [this, done](const ServerReply &reply) {
            const LoginInfoOutcome outcome = takeLoginInfo(reply.data());
            if (done)
                done(outcome);
        },
        tellingNoReply(done, LoginInfoOutcome{}));
}

PlayerRefresh::LoginInfoOutcome PlayerRefresh::takeLoginInfo(const QJsonValue &data) const
{
    if (!data.isObject())
        return {.outcome = Outcome::NoRecord};
    const QJsonValue friends = ServerValue::at(data, QStringLiteral("FriendInfos"));
    m_player.setFriends(FriendInfo::listFromJson(friends));
    const QJsonValue userJson = ServerValue::at(data, QStringLiteral("User"));
    if (userJson.isObject()) {
        const UserRef user = std::make_shared<User>(userJson);
        m_session.saveUserNickName(user->value(QStringLiteral("NickName")), QStringLiteral("nickName"));
        // Kept as soon as it is known: the wallet may have answered first, and the run and result screens
        // show the head from here.
        m_session.saveHeaderImageUrl(user->value(QStringLiteral("HeadImgUrl")), QStringLiteral("headerURL"));
        m_player.setUser(user);
    }
    qInfo().noquote() << "=====" +
                             platform::escapedJsonForLog(ServerValue::at(data, QStringLiteral("UserStatic")));
    // The user known, read now or before, decides whether the rules apply to the player.
    if (const UserRef user = m_player.user(); user && user->IsSchoolMode() == 1)
        m_schoolRun.fill(data);
    return {.outcome = Outcome::Read, .userRead = userJson.isObject(), .friendsRead = friends.isArray()};
}
