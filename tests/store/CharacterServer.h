#pragma once
// The character calls of a FakeServer for the character screen's tests: ShowPerson answers each character's
// record, and a test may hold the replies of chosen characters back until it lets them go, so that replies
// arrive in the order the test picks.

#include "support/FakeServer.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>

class CharacterServer
{
public:
    static inline const QString showRoute = QStringLiteral("/api/*/KX_User_Person/ShowPerson");

    // Character 1 owned at level 3 (upgradable for 80 diamonds), 2 not owned (300 diamonds), 3 owned at level
    // 2 (upgradable for 5000 gold), 4 at its top level 5.
    static QJsonObject record(qint64 personId);

    explicit CharacterServer(FakeServer &server);
    // Lets every held reply go.
    ~CharacterServer();
    CharacterServer(const CharacterServer &) = delete;
    CharacterServer &operator=(const CharacterServer &) = delete;

    // Replies for these characters wait until released.
    void hold(const QSet<QString> &personIds);
    void release(const QString &personId);
    // How many ShowPerson requests the server has answered or is holding.
    int showRequests() const;

private:
    struct Shared
    {
        mutable std::mutex mutex;
        std::condition_variable released;
        QSet<QString> held;
        int requests = 0;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
