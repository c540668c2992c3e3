/*
 * Holds the friend's power choice over a snapshot of the player's friends ranking, taken when the
 * model is made. The chosen row fixes the friend id and the added life, which runStart packs into
 * a free run together with the distance from the set-up. start refuses when that distance is not
 * positive. Wallet changes of the player are forwarded as walletChanged so the screen can redraw
 * its amounts.
 */
#include "run/CombinePowerModel.h"

#include "net/ServerValue.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

#include <QDebug>

CombinePowerModel::CombinePowerModel(const CombinePowerSetup &setup, TokenManage &session,
                                     const PlayerState &player, QObject *parent)
    : ScreenModel(parent), m_setup(setup), m_session(session), m_player(player)
{
    // Rows with the session's user id are the player's own and are left out, as are null entries;
    // later ranking changes do not reach m_shownFriends.
    const qint64 ownId = ServerValue::toInteger(m_session.getUserId());
    for (const FriendInfoRef &friendInfo : m_player.friends())
        if (friendInfo && friendInfo->UserID() != ownId)
            m_shownFriends.append(friendInfo);
    connect(&m_player, &PlayerState::walletChanged, this, &CombinePowerModel::walletChanged);
}

UserStaticRef CombinePowerModel::wallet() const
{
    return m_player.wallet();
}

QString CombinePowerModel::walletText(const QString &key) const
{
    const UserStaticRef shown = wallet();
    return shown ? ServerValue::toText(shown->value(key)) : QString();
}

CombinePowerModel::Row CombinePowerModel::rowAt(int index) const
{
    // An index out of range yields a Row of empty strings.
    if (index < 0 || index >= m_shownFriends.size())
        return {};
    const FriendInfo &friendInfo = *m_shownFriends.at(index);
    return {QStringLiteral("p%1.png").arg(ServerValue::toText(friendInfo.value("PersonId"))),
            QStringLiteral("体力:%1").arg(friendInfo.Lifes()), QString::number(lifeAddedBy(friendInfo)),
            friendInfo.NickName(), friendInfo.HeadImgUrl()};
}

// Integer division truncates: Lifes 95 adds 9, 9 adds 0, and -30 gives -3, which qMax raises to 0.
qint64 CombinePowerModel::lifeAddedBy(const FriendInfo &friendInfo)
{
    // Lifes comes from the server; a negative one must not take life away from the runner.
    return qMax<qint64>(0, ServerValue::toInteger(friendInfo.Lifes()) / 10);
}

RunStart CombinePowerModel::runStart() const
{
    return {.mode = GameMode::Free,
            .levelLength = m_setup.levelLength,
            .friendId = m_friendId,
            .addedLife = m_addedLife};
}

void CombinePowerModel::chooseFriendAtRow(int row)
{
    if (row < 0 || row >= m_shownFriends.size())
        return;
    // The row is kept as decimal text, "2" for row 2.
    m_currentIndex = QString::number(row);
    const FriendInfo &chosen = *m_shownFriends.at(row);
    m_friendId = chosen.UserID();
    m_addedLife = lifeAddedBy(chosen);
    // The head URL is saved before choiceChanged is emitted, so it is already in the session
    // whatever a receiver of that signal does.
    m_session.saveFriendHeaderImageURL(chosen.HeadImgUrl(), QStringLiteral("friendHeadURL"));
    emit choiceChanged(row);
}

void CombinePowerModel::start()
{
    // Reached without a distance (the screen was opened after a school run was chosen), the run would have a
    // target of 0 and be won at its first step.
    if (m_setup.levelLength <= 0) {
        qDebug() << "no distance to run; the start is ignored";
        return;
    }
    emit openRun(runStart());
}

void CombinePowerModel::back()
{
    emit goBack();
}

void CombinePowerModel::visitShop(shop::EntryIndex which)
{
    // The shop gets the set-up's catalogue and a default-constructed second part.
    emit openShop(which, ShopArguments{m_setup.catalogue, {}});
}
