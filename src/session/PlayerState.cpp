/*
 * Holds the signed-in player's parts in one object. Each setter replaces its part and emits its
 * signal even for an equal value, and the edit methods change a held record in place and emit only
 * when that record exists.
 */
#include "session/PlayerState.h"

#include <algorithm>

PlayerState::PlayerState(QObject *parent) : QObject(parent) {}

void PlayerState::startSession(qint64 rewardCount)
{
    // Clearing first emits every changed signal, so views drop the previous player's data before
    // the new reward count is set.
    endSession();
    setRewardCount(rewardCount);
}

void PlayerState::endSession()
{
    setUser({});
    setWallet({});
    setFriends({});
    setRewardCount(0);
    m_mobileCodeWaitEnds = {};
}

void PlayerState::setUser(const UserRef &user)
{
    m_user = user;
    emit userChanged();
}

void PlayerState::editUser(const std::function<void(User &)> &edit)
{
    if (!m_user)
        return;
    edit(*m_user);
    emit userChanged();
}

void PlayerState::setWallet(const UserStaticRef &wallet)
{
    m_wallet = wallet;
    emit walletChanged();
}

void PlayerState::setFriends(const QList<FriendInfoRef> &friends)
{
    m_friends = friends;
    emit friendsChanged();
}

void PlayerState::editFriend(int row, const std::function<void(FriendInfo &)> &edit)
{
    // A null entry counts as absent too, so `edit` is never given a null ref and no friendChanged
    // is sent for it.
    if (row < 0 || row >= m_friends.size() || !m_friends.at(row))
        return;
    edit(*m_friends.at(row));
    emit friendChanged(row);
}

bool PlayerState::isSelfOrFriend(qint64 userId) const
{
    return (m_user && m_user->UserID() == userId) ||
           std::any_of(m_friends.cbegin(), m_friends.cend(), [userId](const FriendInfoRef &friendInfo) {
               return friendInfo && friendInfo->UserID() == userId;
           });
}

void PlayerState::setRewardCount(qint64 count)
{
    m_rewardCount = count;
    emit rewardCountChanged();
}
