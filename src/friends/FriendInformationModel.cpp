/*
 * Holds another player's card for its screen and sends the friend request. addFriend starts the
 * add call under m_addRequest's context and passes its reply or error through CallOutcome into
 * takeAddOutcome. The Done and Unknown branches then read the login information again through
 * readFriends, under m_friendsRequest, which clears the loading state before handing on the
 * result. The view learns that the add button may have changed through addButtonChanged, raised
 * when PlayerState's user or friends change and when showAdded hides the button for good.
 */
#include "friends/FriendInformationModel.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

FriendInformationModel::FriendInformationModel(const PlayerCard &card, const HttpRequest &server,
                                               const TokenManage &session, PlayerState &player,
                                               const PlayerRefresh &refresh, QObject *parent)
    : ScreenModel(parent), m_card(card),
      m_statistics(card.userStatic ? card.userStatic : std::make_shared<UserStatic>()), m_server(server),
      m_session(session), m_player(player), m_refresh(refresh)
{
    // Both signals can change showsAddButton's answer, because it reads the signed-in user and
    // their friends list.
    connect(&m_player, &PlayerState::userChanged, this, &FriendInformationModel::addButtonChanged);
    connect(&m_player, &PlayerState::friendsChanged, this, &FriendInformationModel::addButtonChanged);
}

QString FriendInformationModel::sexImage() const
{
    return QStringLiteral("%1.png").arg(m_card.sex);
}

bool FriendInformationModel::isSelfOrFriend() const
{
    const std::optional<qint64> id = ServerValue::toId(m_card.userID);
    return id && m_player.isSelfOrFriend(*id);
}

bool FriendInformationModel::showsAddButton() const
{
    // The friends list comes with the user record; before it, a friend cannot be told from a stranger.
    if (m_card.addbtnHidden || m_card.userID.isEmpty() || !m_player.user())
        return false;
    // A userID that does not parse as an id hides the button, just as an empty one does.
    return ServerValue::toId(m_card.userID).has_value() && !isSelfOrFriend();
}

void FriendInformationModel::addFriend()
{
    // A tap while the add call or the friends read after it is pending is dropped, so each tap
    // sends at most one request.
    if (!showsAddButton() || m_addRequest.isPending() || m_friendsRequest.isPending())
        return;
    QObject *context = m_addRequest.start();
    setLoading(true);
    m_server.userFriends().addFriendWithFromUserId(
        context, m_session.getUserId(), m_card.userID, m_card.userID,
        [this, context](const ServerReply &reply) {
            m_addRequest.finish(context);
            takeAddOutcome(CallOutcome::of(reply, "AddFriend"));
        },
        [this, context](const platform::HttpError &error) {
            m_addRequest.finish(context);
            takeAddOutcome(CallOutcome::of(error));
        });
}

void FriendInformationModel::takeAddOutcome(CallOutcome::Kind outcome)
{
    switch (outcome) {
    case CallOutcome::Kind::Done:
        showAdded();
        // The button is already hidden here, so a failed read is reported only when no reply came
        // at all.
        readFriends(defaultLoadingText(), [this](const PlayerRefresh::LoginInfoOutcome &read) {
            if (read.outcome == PlayerRefresh::Outcome::NoReply)
                tell({}, loadFailedText, platform::Prompt::Closing::Cancel);
        });
        return;
    case CallOutcome::Kind::Unknown:
        // The server may have made the friend: the list it holds decides what the card shows.
        readFriends(CallOutcome::checkingText, [this](const PlayerRefresh::LoginInfoOutcome &read) {
            if (!read.friendsRead)
                tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::Cancel);
            else if (isSelfOrFriend())
                showAdded();
            else
                tell({}, addFailedText, platform::Prompt::Closing::Cancel);
        });
        return;
    case CallOutcome::Kind::Refused:
    case CallOutcome::Kind::NotSent:
        // No read follows these outcomes, so the loading state ends here; m_card is untouched, so
        // the button stays.
        setLoading(false);
        tell({}, addFailedText, platform::Prompt::Closing::Cancel);
        return;
    }
}

void FriendInformationModel::showAdded()
{
    m_card.addbtnHidden = true;
    emit addButtonChanged();
}

void FriendInformationModel::readFriends(const QString &loadingText, const PlayerRefresh::LoginInfoDone &done)
{
    QObject *context = m_friendsRequest.start();
    setLoading(true, loadingText);
    m_refresh.readLoginInfo(context, [this, context, done](const PlayerRefresh::LoginInfoOutcome &read) {
        // The slot is freed and loading cleared before `done` runs, so anything `done` starts sees
        // no pending read.
        m_friendsRequest.finish(context);
        setLoading(false);
        done(read);
    });
}

void FriendInformationModel::back()
{
    emit goBackToMenu();
}
