#pragma once

#include "net/UrlValue.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The address of one REST call: base URL, "/api/", the token segment, "/controller/action", then either one
// more path segment or a query whose keys keep the spelling and order they are added in.
class ServerCall
{
public:
    ServerCall(const QString &controller, const QString &action);

    // The login with a device code has no session yet: its token segment is the word "token".
    ServerCall &withLiteralToken();
    ServerCall &withPathValue(const UrlValue &value);
    ServerCall &with(const char *key, const UrlValue &value);
    // The call changes what the server holds (a purchase, a claim, a new record) and the server would do it
    // again on a second arrival: it leaves once per request, never sent again by the network layer.
    ServerCall &changingState();

    // The login with a device code has no session yet: its token segment is the word "token".
    bool hasLiteralToken() const { return m_literalToken; }
    bool changesState() const { return m_changesState; }
    // The address under `baseUrl` with `encodedToken` as the token segment.
    QUrl url(const QString &baseUrl, const QByteArray &encodedToken) const;
    // What a log line may show of the call: no token and no values.
    QString logText() const;

private:
    QString m_controller;
    QString m_action;
    bool m_literalToken = false;
    bool m_changesState = false;
    std::optional<QByteArray> m_pathValue;
    QByteArray m_query;
};
