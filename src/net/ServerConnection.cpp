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
    const QByteArray token =
        call.hasLiteralToken() ? QByteArrayLiteral("token") : UrlValue(m_token()).encoded();
    return call.url(m_baseUrl, token);
}

void ServerConnection::get(QObject *context, const ServerCall &call, Completed completed, Fail fail,
                           Progress progress, std::chrono::milliseconds timeout) const
{
    Fail logged = [what = call.logText(), fail = std::move(fail)](const HttpError &error) {
        qInfo().noquote() << "GET" << what << "failed:" << error.message;
        if (fail)
            fail(error);
    };
    platform::HttpClient::Completed received = [completed = std::move(completed),
                                                logged](const QJsonValue &body) {
        const std::optional<ServerReply> reply = ServerReply::fromBody(body);
        if (!reply) {
            logged({HttpError::Code::InvalidJson, 0, QStringLiteral("the reply is not a server envelope")});
            return;
        }
        if (completed)
            completed(*reply);
    };
    platform::HttpClient::get(context, url(call),
                              {std::move(received), std::move(logged), std::move(progress)}, timeout);
}
