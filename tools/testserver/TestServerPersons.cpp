/*
 * Handles the character calls on the catalogue m_persons, the owned rows m_owned and the level
 * table m_levels. The figures for a level come from levelRow. buyPerson pays the catalogue's
 * NeedMoneys in Diamonds and adds an owned row at level 1. upgradePerson pays the current level's
 * UpMoney in the currency its UpType picks and raises the owned row by one level. selectPerson,
 * and an upgrade of the current character, pass the new level's row to makeCurrentPerson.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>
#include <algorithm>

using namespace serverRows;

// KX_User_Person and KX_Person_Levels

TestServerState::Answer TestServerState::showPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype catalogue = indexOf(m_persons, "PersonId", id);
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    // Ownership is checked first, so an owned character always answers with its current level's
    // row, whatever the catalogue holds.
    if (owned >= 0)
        return ok(levelRow(id, m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger()));
    // Levels -1: no such character; 0: not owned, offered for its price in diamonds.
    return ok(QJsonObject{
        {"PersonId", id},
        {"Levels", catalogue < 0 ? -1 : 0},
        {"UpMoney",
         catalogue < 0 ? QJsonValue(0) : m_persons.at(catalogue).value(QLatin1String("NeedMoneys"))},
        {"UpType", 2},
        {"LifeValue", 0},
        {"LenValue", 0},
        {"PlusCoin", 0},
        {"PlusLife", 0},
        {"PlusScore", 0},
    });
}

TestServerState::Answer TestServerState::buyPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype catalogue = indexOf(m_persons, "PersonId", id);
    // The checks run in order (unknown character, already owned, then payment), so nothing is paid
    // when an earlier check refuses.
    if (catalogue < 0)
        return refused(QStringLiteral("角色不存在"));
    if (indexOf(m_owned, "PersonId", id) >= 0)
        return refused(QStringLiteral("已拥有该角色"));
    Answer refusal;
    // When pay returns false, the refusal it filled in is returned as it stands and nothing is
    // added.
    if (!pay(QStringLiteral("Diamonds"),
             m_persons.at(catalogue).value(QLatin1String("NeedMoneys")).toInteger(), &refusal))
        return refusal;
    // The owned row copies its LifeValue and LenValue from level 1.
    const QJsonObject firstLevel = levelRow(id, 1);
    m_owned.append(QJsonObject{{"IIDD", QString::number(nextId(m_owned, "IIDD"))},
                               {"PersonId", id},
                               {"UserID", me()},
                               {"NowLevel", 1},
                               {"LifeValue", firstLevel[QLatin1String("LifeValue")]},
                               {"LenValue", firstLevel[QLatin1String("LenValue")]},
                               {"BuyDateTime", now()},
                               {"LastUpdate", now()}});
    // PersonCount goes up only after the owned row has been added.
    addToWallet(QStringLiteral("PersonCount"), 1);
    return ok(personReply(firstLevel));
}

TestServerState::Answer TestServerState::upgradePerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    if (owned < 0)
        return refused(QStringLiteral("您还未拥有此角色"));
    const qint64 level = m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger();
    const QJsonObject current = levelRow(id, level);
    // The current level's UpMoney is the price of the next level; a price of 0 or less is taken as
    // the top level.
    const qint64 price = current[QLatin1String("UpMoney")].toInteger();
    if (price <= 0)
        return refused(QStringLiteral("已达到最高级别"));
    // UpType 1 is paid in GoldCoins and any other value in Diamonds.
    const bool inGold = current[QLatin1String("UpType")].toInteger() == 1;
    Answer refusal;
    if (!pay(inGold ? QStringLiteral("GoldCoins") : QStringLiteral("Diamonds"), price, &refusal))
        return refusal;
    const QJsonObject next = levelRow(id, level + 1);
    QJsonObject &row = m_owned[owned];
    row[QLatin1String("NowLevel")] = level + 1;
    row[QLatin1String("LifeValue")] = next[QLatin1String("LifeValue")];
    row[QLatin1String("LenValue")] = next[QLatin1String("LenValue")];
    row[QLatin1String("LastUpdate")] = now();
    // The current character is refreshed only when the upgraded one is the wallet's LastPersonId.
    if (myWallet().value(QLatin1String("LastPersonId")).toInteger() == id)
        makeCurrentPerson(next);
    return ok(personReply(next));
}

TestServerState::Answer TestServerState::selectPerson(const Call &call)
{
    const qint64 id = call.number("PersonId");
    const qsizetype owned = indexOf(m_owned, "PersonId", id);
    if (owned < 0)
        return refused(QStringLiteral("您还未拥有此角色"));
    makeCurrentPerson(levelRow(id, m_owned.at(owned).value(QLatin1String("NowLevel")).toInteger()));
    return ok(QJsonObject{{"LastPersonId", id}});
}

TestServerState::Answer TestServerState::ownedPersons(const Call &call)
{
    // Asking for another user's characters gives an empty array, not a refusal.
    return ok(call.number("userid") == me() ? array(m_owned) : QJsonArray());
}

TestServerState::Answer TestServerState::ownedPerson(const Call &call)
{
    const qsizetype owned = indexOf(m_owned, "PersonId", call.number("PersonId"));
    // Another user's id and a character the caller does not own get the same refusal.
    if (call.number("userid") != me() || owned < 0)
        return refused(QStringLiteral("未拥有该角色"));
    return ok(m_owned[owned]);
}

TestServerState::Answer TestServerState::personLevels(const Call &call)
{
    // With no value after the action every level row is returned; otherwise only the rows of that
    // PersonId.
    if (call.pathValue.isEmpty())
        return ok(array(m_levels));
    const qint64 id = integer(call.pathValue);
    return ok(array(filtered(m_levels, [id](const QJsonObject &row) {
        return row[QLatin1String("PersonId")].toInteger() == id;
    })));
}
