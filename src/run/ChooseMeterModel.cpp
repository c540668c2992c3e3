/*
 * Holds the distance choice's state and rules over the player, the school-run rules and the fixed
 * distance table. The constructor reads the player's best distance once, which fixes the longest
 * choosable tag and preselects it. choose moves the current tag and emits choiceChanged, and a
 * school-run choice also starts the run at once. handOn turns the current tag's metres into the
 * set-up for the friend's power screen.
 */
#include "run/ChooseMeterModel.h"

#include "net/ServerValue.h"
#include "run/DistanceTable.h"
#include "services/SchoolRun.h"
#include "session/PlayerState.h"

#include <QDebug>

// m_currentIndex is initialised from m_highestChoosableTag, which works only because that member
// is declared before it; a missing user counts as a best distance of 0.
ChooseMeterModel::ChooseMeterModel(const RunSetup &setup, const SchoolRun &schoolRun,
                                   const PlayerState &player, QObject *parent)
    : ScreenModel(parent), m_setup(setup), m_schoolRun(schoolRun), m_player(player),
      m_highestChoosableTag(
          DistanceTable::highestChoosableTag(player.user() ? player.user()->Level_Lengh() : 0)),
      m_currentIndex(m_highestChoosableTag)
{}

qsizetype ChooseMeterModel::friendCount() const
{
    return m_player.friends().size();
}

qint64 ChooseMeterModel::schoolMode() const
{
    const UserRef user = m_player.user();
    return user ? user->IsSchoolMode() : 0;
}

bool ChooseMeterModel::isChoosable(int tag) const
{
    // The school tag is judged by the school mode alone, never by the distance range.
    if (tag == DistanceTable::schoolTag)
        return schoolRunOffered();
    // With a highest tag of 23, tags 21, 22 and 23 are choosable and 24 is not.
    return tag >= DistanceTable::firstTag && tag <= m_highestChoosableTag;
}

bool ChooseMeterModel::distancesEarned() const
{
    return m_highestChoosableTag > DistanceTable::firstTag;
}

QString ChooseMeterModel::sexText() const
{
    return QStringLiteral("性别:%1").arg(ServerValue::toText(m_schoolRun.Sex()));
}

QString ChooseMeterModel::speedAndDistanceText() const
{
    return QStringLiteral("速度要求:%1~%2m/s,路程:%3m")
        .arg(ServerValue::toText(m_schoolRun.MinSpeed()), ServerValue::toText(m_schoolRun.MaxSpeed()),
             ServerValue::toText(m_schoolRun.Lengths()));
}

int ChooseMeterModel::chosenMeter() const
{
    // A tag with no row in the table falls through to 0.
    for (const DistanceTable::Row &row : DistanceTable::rows())
        if (row.tag == m_currentIndex)
            return int(ServerValue::toInteger(row.meter));
    return 0;
}

void ChooseMeterModel::choose(int tag)
{
    if (!isChoosable(tag))
        return;
    m_currentIndex = tag;
    emit choiceChanged(tag);
    // After a school-run choice the current tag is the school tag, so chosenMeter gives 0 and a
    // later handOn hands nothing on.
    if (tag == DistanceTable::schoolTag)
        emit openRun(RunStart::schoolRun());
}

void ChooseMeterModel::handOn()
{
    // Without a distance the run would have a target of 0 and be won at its first step.
    if (chosenMeter() <= 0) {
        qDebug() << "no distance chosen; nothing is handed on";
        return;
    }
    emit openFriendsPower({.catalogue = m_setup.catalogue, .levelLength = chosenMeter()});
}

void ChooseMeterModel::back()
{
    emit goBack();
}
