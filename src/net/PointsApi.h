#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_Points calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class PointsApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit PointsApi(const ServerConnection &connection) : m_connection(connection) {}
    void getFieldPiontWithFieldId(QObject *context, const UrlValue &fieldId, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
