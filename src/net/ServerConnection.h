#pragma once

#include "net/ServerReply.h"
#include "platform/http/HttpClient.h"
#include "platform/http/MultipartForm.h"

#include <QString>
#include <functional>

class QObject;
class ServerCall;

// The way to the REST server: its base URL, and where the session token is read. Every request carries the
// token stored at the moment it is sent and logs a failure on one line that shows neither the token nor the
// values. A call that changes state leaves once (ServerCall::changingState). get() hands its caller only a
// reply in the server's envelope, any other body being a failure; the few callers that judge the whole reply
// themselves send with getWhole() or postForm().
class ServerConnection
{
public:
    using Completed = std::function<void(const ServerReply &reply)>;
    using Fail = platform::HttpClient::Fail;
    using Progress = platform::HttpClient::Progress;
    // The body as the client received it, undefined for an empty one: for a caller that judges the whole
    // reply itself.
    using Received = platform::HttpClient::Completed;
    // The stored session token, or undefined when there is none.
    using TokenSource = std::function<QJsonValue()>;

    // However steadily a slow reply trickles in, a request whose caller judges its whole reply gives up this
    // long after it was sent.
    static constexpr std::chrono::milliseconds wholeReplyDeadline{60000};

    ServerConnection(QString baseUrl, TokenSource token);

    // The call's whole address; with no token stored its token segment is "(null)".
    QUrl url(const ServerCall &call) const;

    // Sends the call as a GET; callbacks only while `context` lives, and any may be empty. A request that
    // hears nothing for `timeout` fails.
    void get(QObject *context, const ServerCall &call, Completed completed, Fail fail,
             Progress progress = nullptr,
             std::chrono::milliseconds timeout = platform::HttpClient::defaultTimeout) const;
    // Sends the call as a GET like get(), but hands over any body received, in the envelope or not.
    void getWhole(QObject *context, const ServerCall &call, Received received, Fail fail,
                  std::chrono::milliseconds timeout,
                  std::chrono::milliseconds deadline = wholeReplyDeadline) const;
    // Posts the form to the call's address; any 2xx body that parses as JSON is received, whatever media type
    // the server names.
    void postForm(QObject *context, const ServerCall &call, const platform::MultipartForm &form,
                  Received received, Fail fail, std::chrono::milliseconds timeout,
                  std::chrono::milliseconds deadline = wholeReplyDeadline) const;

private:
    static platform::HttpClient::Delivery delivery(const ServerCall &call);
    // The failure callback that first logs the failed request on one line.
    static Fail logged(const char *method, const ServerCall &call, Fail fail);

    QString m_baseUrl;
    TokenSource m_token;
};
