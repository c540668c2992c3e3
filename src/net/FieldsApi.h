#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_Fields calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class FieldsApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit FieldsApi(const ServerConnection &connection) : m_connection(connection) {}
    void getFieldsWithCity(QObject *context, const UrlValue &city, const UrlValue &lng, const UrlValue &lat,
                           Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    // Despite its name, lists the sports fields of a city.
    void createYuePaoInfoWithCity(QObject *context, const UrlValue &city, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
