#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_Persons calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class PersonsApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit PersonsApi(const ServerConnection &connection) : m_connection(connection) {}
    void getAllPersonInfoWithCompleted(QObject *context, Completed completed, Fail fail = nullptr) const;

private:
    const ServerConnection &m_connection;
};
