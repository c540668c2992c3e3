#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// Base of the server's calls of one controller: each operation sends one request through the connection and
// answers through its callbacks, only while its `context` lives.
class ServerApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit ServerApi(const ServerConnection &connection) : m_connection(connection) {}

protected:
    const ServerConnection &m_connection;
};
