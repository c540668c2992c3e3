#include "friends/FriendInformationModel.h"

#include "net/HttpRequest.h"
#include "net/ServerValue.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

#include <algorithm>

FriendInformationModel::FriendInformationModel(const PlayerCard &card, const HttpRequest &server,
                                               const TokenManage &session, PlayerState &player,
                                               QObject *parent)
    : ScreenModel(parent), m_card(card),
      m_statistics(card.userStatic ? card.userStatic : std::make_shared<UserStatic>()), m_server(server),
      m_session(session), m_player(player)
{
    connect(&m_player, &PlayerState::userChanged, this, &FriendInformationModel::addButtonChanged);
    connect(&m_player, &PlayerState::friendsChanged, this, &FriendInformationModel::addButtonChanged);
}

QString FriendInformationModel::sexImage() const
{
    return QStringLiteral("%1.png").arg(m_card.sex);
}

bool FriendInformationModel::showsAddButton() const
{
    // The friends list comes with the user record; before it, a friend cannot be told from a stranger.
    if (m_card.addbtnHidden || m_card.userID.isEmpty() || !m_player.user())
        return false;
    const std::optional<qint64> id = ServerValue::toId(m_card.userID);
    if (!id || *id == ServerValue::toInteger(m_session.getUserId()))
        return false;
    const QList<FriendInfoRef> friends = m_player.friends();
    return std::none_of(friends.cbegin(), friends.cend(),
                        [&](const FriendInfoRef &friendInfo) { return friendInfo->UserID() == *id; });
}

void FriendInformationModel::updateLoading()
{
    setLoading(m_addRequest.isPending() || m_friendsRequest.isPending());
}

void FriendInformationModel::tell(const QString &message)
{
    emit prompt({.title = QString(), .message = message, .buttons = {{QStringLiteral("取消"), {}}}});
}

void FriendInformationModel::addFriend()
{
    if (!showsAddButton() || m_addRequest.isPending())
        return;
    QObject *context = m_addRequest.start();
    updateLoading();
    m_server.userFriends().addFriendWithFromUserId(
        context, m_session.getUserId(), m_card.userID, m_card.userID,
        [this, context](const ServerReply &reply) {
            m_addRequest.finish(context);
            updateLoading();
            takeAddReply(reply);
        },
        [this, context](const platform::HttpError &) {
            m_addRequest.finish(context);
            updateLoading();
            tell(addFailedText);
        });
}

void FriendInformationModel::takeAddReply(const ServerReply &reply)
{
    if (!reply.succeeded()) {
        const QString errMsg = ServerValue::toText(reply.errMsg());
        tell(errMsg.isEmpty() ? addFailedText : errMsg);
        return;
    }
    m_card.addbtnHidden = true;
    emit addButtonChanged();
    reloadFriends();
}

void FriendInformationModel::reloadFriends()
{
    QObject *context = m_friendsRequest.start();
    updateLoading();
    m_server.users().getTheInformationAfterSuccessfulLoginWithUserID(
        context, m_session.getUserId(),
        [this, context](const ServerReply &reply) {
            m_friendsRequest.finish(context);
            updateLoading();
            // A reply without a list keeps the list the player has.
            const QJsonValue friends = ServerValue::at(reply.data(), QStringLiteral("FriendInfos"));
            if (friends.isArray())
                m_player.setFriends(FriendInfo::listFromJson(friends));
        },
        [this, context](const platform::HttpError &) {
            m_friendsRequest.finish(context);
            updateLoading();
            tell(loadFailedText);
        });
}

void FriendInformationModel::back()
{
    emit goBackToMenu();
}
