/*
 * Builds one call's address piece by piece: the builder methods return the same object so a caller
 * can chain them, and url() joins the parts only when the connection sends. Values arrive already
 * percent-encoded by UrlValue, so the joined bytes are parsed in strict mode and not encoded
 * again.
 */
#include "net/ServerCall.h"

ServerCall::ServerCall(const QString &controller, const QString &action)
    : m_controller(controller), m_action(action)
{}

ServerCall &ServerCall::withLiteralToken()
{
    m_literalToken = true;
    return *this;
}

ServerCall &ServerCall::changingState()
{
    m_changesState = true;
    return *this;
}

ServerCall &ServerCall::withPathValue(const UrlValue &value)
{
    m_pathValue = value.encoded();
    return *this;
}

// Pairs are appended in call order with "&" between them; adding the same key twice sends it
// twice.
ServerCall &ServerCall::with(const char *key, const UrlValue &value)
{
    if (!m_query.isEmpty())
        m_query += '&';
    m_query += key;
    m_query += '=';
    m_query += value.encoded();
    return *this;
}

QUrl ServerCall::url(const QString &baseUrl, const QByteArray &encodedToken) const
{
    QByteArray address =
        baseUrl.toUtf8() + "/api/" + encodedToken + '/' + m_controller.toUtf8() + '/' + m_action.toUtf8();
    if (m_pathValue)
        address += '/' + *m_pathValue;
    if (!m_query.isEmpty())
        address += '?' + m_query;
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString ServerCall::logText() const
{
    return QStringLiteral("/api/%1/%2/%3")
        .arg(m_literalToken ? QStringLiteral("token") : QStringLiteral("<token>"), m_controller, m_action);
}
