#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_YuePao calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class YuePaoApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit YuePaoApi(const ServerConnection &connection) : m_connection(connection) {}
    void createYuePaoInfoWithType(QObject *context, const UrlValue &type, const UrlValue &fieldId,
                                  const UrlValue &startPointNo, Completed completed, Fail fail = nullptr,
                                  Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
