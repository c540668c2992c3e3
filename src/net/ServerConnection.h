#pragma once

#include "net/ServerReply.h"
#include "platform/http/HttpClient.h"

#include <QString>
#include <functional>

class QObject;
class ServerCall;

// The way to the REST server: its base URL, and where the session token is read. Every request carries the
// token stored at the moment it is sent, logs a failure on one line that shows neither the token nor the
// values, and hands its caller only a reply in the server's envelope; any other body is a failure.
class ServerConnection
{
public:
    using Completed = std::function<void(const ServerReply &reply)>;
    using Fail = platform::HttpClient::Fail;
    using Progress = platform::HttpClient::Progress;
    // The stored session token, or undefined when there is none.
    using TokenSource = std::function<QJsonValue()>;

    ServerConnection(QString baseUrl, TokenSource token);

    // The call's whole address; with no token stored its token segment is "(null)".
    QUrl url(const ServerCall &call) const;

    // Sends the call as a GET; callbacks only while `context` lives, and any may be empty. A request that
    // hears nothing for `timeout` fails.
    void get(QObject *context, const ServerCall &call, Completed completed, Fail fail,
             Progress progress = nullptr,
             std::chrono::milliseconds timeout = platform::HttpClient::defaultTimeout) const;

private:
    QString m_baseUrl;
    TokenSource m_token;
};
