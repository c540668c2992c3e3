#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_Advices calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class AdvicesApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit AdvicesApi(const ServerConnection &connection) : m_connection(connection) {}
    // The feedback form, a POST of {"1": contact, "2": advice}. Its outcome is only logged: the
    // callbacks are accepted and never called, and the request runs on after the caller is gone.
    void sendFeedbackWithAdivce(QObject *context, const QString &advice, const QString &contact,
                                Completed completed = nullptr, Fail fail = nullptr,
                                Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
