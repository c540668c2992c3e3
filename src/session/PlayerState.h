#pragma once

#include "model/FriendInfo.h"
#include "model/User.h"
#include "model/UserStatic.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

// What the app knows of the signed-in player, one instance owned by the app's services: the user record, the
// wallet, the friends ranking and the number of reward messages waiting. A model that learns something new of
// the player (a login, a wallet reply, a purchase, a new friend, a claimed reward) writes it here, and every
// model that shows the player re-renders from the changed signals; no screen hands the player to another.
//
// A login starts it afresh. Each setter replaces its part whole and tells it, even with an equal value, so a
// list shown from here is drawn again when it is set again.
class PlayerState : public QObject
{
    Q_OBJECT

public:
    explicit PlayerState(QObject *parent = nullptr);

    // A new login: nothing is known of the player but the reward messages the login reported.
    void startSession(qint64 rewardCount);
    // A log-out: nothing is known of anyone, and no wait for a new SMS code goes on.
    void endSession();

    // Null until the login information arrived.
    UserRef user() const { return m_user; }
    void setUser(const UserRef &user);
    // Changes the user in place, as the profile edits it before saving; without a user nothing changes.
    void editUser(const std::function<void(User &)> &edit);

    // The latest wallet; null until the first one arrived.
    UserStaticRef wallet() const { return m_wallet; }
    void setWallet(const UserStaticRef &wallet);
    // The wallet on the server changed without a reply that carries it (a run's coins, counted when its
    // report is accepted): whoever shows the wallet asks for it again.
    void walletOutdated() { emit walletRefreshNeeded(); }

    // The friends ranking in the server's order; the player's own row may be among them.
    QList<FriendInfoRef> friends() const { return m_friends; }
    void setFriends(const QList<FriendInfoRef> &friends);
    // Changes ranking row `row` in place; a row that is not there is left alone.
    void editFriend(int row, const std::function<void(FriendInfo &)> &edit);
    // Whether player `userId` is the signed-in player or one of their friends: such a player is offered no
    // friend request. The player is known by the user record, so not before it arrived.
    bool isSelfOrFriend(qint64 userId) const;

    // The reward messages waiting to be claimed.
    qint64 rewardCount() const { return m_rewardCount; }
    void setRewardCount(qint64 count);

    // When another SMS code for a new mobile number may be asked for; invalid while no wait runs. Kept here,
    // not in the mobile check, so that leaving and reopening that screen does not cut the wait short.
    QDateTime mobileCodeWaitEnds() const { return m_mobileCodeWaitEnds; }
    void setMobileCodeWaitEnds(const QDateTime &time) { m_mobileCodeWaitEnds = time; }

signals:
    void userChanged();
    void walletChanged();
    void walletRefreshNeeded();
    // The whole ranking changed.
    void friendsChanged();
    // Ranking row `row` changed in place.
    void friendChanged(int row);
    void rewardCountChanged();

private:
    UserRef m_user;
    UserStaticRef m_wallet;
    QList<FriendInfoRef> m_friends;
    qint64 m_rewardCount = 0;
    QDateTime m_mobileCodeWaitEnds;
};
