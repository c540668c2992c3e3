#pragma once
// The local server's answers to the app's server calls, installed on a FakeServer. Every call is
// "/api/<token>/<Controller>/<Action>"; its reply is the envelope {"Success", "Data", "ErrMsg"}. Calls
// without state answer with the fixture file fixtures/<Controller>/<Action>.json as "Data"; calls that change
// state get routes of their own here.

#include "support/FakeServer.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

class TestServerRoutes
{
public:
    static QString defaultFixturesDir();

    // Reads every <Controller>/<Action>.json below dir. On a file that is not JSON it stops and names it.
    bool loadFixtures(const QString &dir, QString *error = nullptr);
    void install(FakeServer &server) const;

    static QByteArray envelope(const QJsonValue &data);
    static QByteArray failure(const QString &message);
    // The target as it may be logged: the token segment reads "<token>".
    static QString loggedTarget(const QString &target);

private:
    QHash<QString, QJsonValue> m_fixtures; // "Controller/Action" → the call's Data
};
