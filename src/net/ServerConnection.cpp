/*
 * Turns a ServerCall into an HTTP request through platform::HttpClient. url() fills the token
 * segment, delivery() decides whether the client may resend, and logged() wraps the failure
 * callback so that, in each of the three sends, a failure is logged before the caller hears of it.
 * get() adds one step: it reads the body as a ServerReply and turns a body outside the envelope
 * into an InvalidJson failure. getWhole() and postForm() pass the body through unchanged.
 */
#include "net/ServerConnection.h"

#include "net/ServerCall.h"
#include "net/UrlValue.h"

#include <QDebug>

using platform::HttpError;

ServerConnection::ServerConnection(QString baseUrl, TokenSource token)
    : m_baseUrl(std::move(baseUrl)), m_token(std::move(token))
{}

QUrl ServerConnection::url(const ServerCall &call) const
{
    // The token is read at every send rather than at construction, so a token stored after a login
    // serves the later calls; a missing token is written "(null)" by UrlValue.
    const QByteArray token =
        call.hasLiteralToken() ? QByteArrayLiteral("token") : UrlValue(m_token()).encoded();
    return call.url(m_baseUrl, token);
}

void ServerConnection::get(QObject *context, const ServerCall &call, Completed completed, Fail fail,
                           Progress progress, std::chrono::milliseconds timeout) const
{
    Fail logged = ServerConnection::logged("GET", call, std::move(fail));
    // The same logged callback serves network failures and an envelope rejected here, so both
    // produce one log line.
    Received received = [completed = std::move(completed), logged](const QJsonValue &body) {
        const std::optional<ServerReply> reply = ServerReply::fromBody(body);
        if (!reply) {
            logged({HttpError::Code::InvalidJson, 0, QStringLiteral("the reply is not a server envelope")});
            return;
        }
        if (completed)
            completed(*reply);
    };
    platform::HttpClient::get(context, url(call),
                              {std::move(received), std::move(logged), std::move(progress)}, timeout,
                              platform::HttpClient::defaultDeadline, delivery(call));
}

void ServerConnection::getWhole(QObject *context, const ServerCall &call, Received received, Fail fail,
                                std::chrono::milliseconds timeout, std::chrono::milliseconds deadline) const
{
    platform::HttpClient::get(context, url(call),
                              {std::move(received), logged("GET", call, std::move(fail)), nullptr}, timeout,
                              deadline, delivery(call));
}

void ServerConnection::postForm(QObject *context, const ServerCall &call, const platform::MultipartForm &form,
                                Received received, Fail fail, std::chrono::milliseconds timeout,
                                std::chrono::milliseconds deadline) const
{
    platform::HttpClient::post(context, url(call), form.body(), form.contentType(), {QStringLiteral("*/*")},
                               {std::move(received), logged("POST", call, std::move(fail)), nullptr}, timeout,
                               deadline, delivery(call));
}

platform::HttpClient::Delivery ServerConnection::delivery(const ServerCall &call)
{
    return call.changesState() ? platform::HttpClient::Delivery::Once
                               : platform::HttpClient::Delivery::MayRepeat;
}

ServerConnection::Fail ServerConnection::logged(const char *method, const ServerCall &call, Fail fail)
{
    return [method, what = call.logText(), fail = std::move(fail)](const HttpError &error) {
        qInfo().noquote() << method << what << "failed:" << error.message;
        if (fail)
            fail(error);
    };
}
