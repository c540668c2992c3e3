#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_Person_Levels calls. Every operation sends one request through the connection and answers
// through its callbacks, only while `context` lives.
class PersonLevelsApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit PersonLevelsApi(const ServerConnection &connection) : m_connection(connection) {}
    void getPersonLevelWithCompleted(QObject *context, Completed completed, Fail fail = nullptr) const;
    void getPersonLevelWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                    Fail fail = nullptr) const;

private:
    const ServerConnection &m_connection;
};
