/*
 * Serves the ShowPerson call for the character screen's tests: record builds each character's
 * reply from a fixed table, and the route handler, on the server's thread, counts the request and
 * then waits while its PersonId is in the held set. hold, release and the destructor change that
 * set under the mutex and wake the waiting handlers. The shared state sits behind a shared_ptr the
 * handler captures by value, so it outlives this object if a server thread does.
 */
#include "CharacterServer.h"

#include <algorithm>
#include <chrono>

QJsonObject CharacterServer::record(qint64 personId)
{
    struct Level
    {
        qint64 levels, upMoney, upType, lifeValue;
        double lenValue;
    };
    const Level levels[] = {
        {3, 80, 2, 140, 6.0}, {0, 300, 2, 0, 0}, {2, 5000, 1, 140, 4.5}, {5, 0, 0, 220, 8.0}};
    // Ids outside 1 to 4 take the nearest end of the table: 0, which a missing or non-numeric
    // PersonId also gives, reads character 1, and 7 reads character 4.
    const Level &level = levels[std::clamp<qint64>(personId, 1, 4) - 1];
    return {{"Levels", level.levels},
            {"UpMoney", level.upMoney},
            {"UpType", level.upType},
            {"LifeValue", level.lifeValue},
            {"LenValue", level.lenValue},
            {"PlusCoin", 2},
            {"PlusLife", 1},
            {"PlusScore", 3}};
}

CharacterServer::CharacterServer(FakeServer &server)
{
    server.route("GET", showRoute, [shared = m_shared](const FakeServer::Request &request) {
        const QString id = request.queryValue("PersonId");
        std::unique_lock lock(shared->mutex);
        // Counted before the wait, so showRequests includes replies still held.
        ++shared->requests;
        // Bounded, so that a test that forgets a release still ends.
        shared->released.wait_for(lock, std::chrono::seconds(20), [&] { return !shared->held.contains(id); });
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", record(id.toLongLong())}});
    });
}

CharacterServer::~CharacterServer()
{
    const std::lock_guard lock(m_shared->mutex);
    // Emptying the set and waking every waiter lets each held handler answer before the shared
    // state is left to the server.
    m_shared->held.clear();
    m_shared->released.notify_all();
}

void CharacterServer::hold(const QSet<QString> &personIds)
{
    const std::lock_guard lock(m_shared->mutex);
    // Replaces the held set rather than adding to it.
    m_shared->held = personIds;
}

void CharacterServer::release(const QString &personId)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->held.remove(personId);
    // Wakes every waiter; each rechecks its own id and only the released one goes on.
    m_shared->released.notify_all();
}

int CharacterServer::showRequests() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->requests;
}
