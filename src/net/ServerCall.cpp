#include "net/ServerCall.h"

#include "platform/app/BuildSettings.h"
#include "session/TokenManage.h"

ServerCall::ServerCall(const QString &controller, const QString &action)
    : m_controller(controller), m_action(action)
{}

ServerCall &ServerCall::withLiteralToken()
{
    m_literalToken = true;
    return *this;
}

ServerCall &ServerCall::withPathValue(const UrlValue &value)
{
    m_pathValue = value.encoded();
    return *this;
}

ServerCall &ServerCall::with(const char *key, const UrlValue &value)
{
    if (!m_query.isEmpty())
        m_query += '&';
    m_query += key;
    m_query += '=';
    m_query += value.encoded();
    return *this;
}

QUrl ServerCall::url() const
{
    const QByteArray token =
        m_literalToken ? QByteArrayLiteral("token") : UrlValue(TokenManage::getToken()).encoded();
    QByteArray address = platform::BuildSettings::baseUrl().toUtf8() + "/api/" + token + '/' +
                         m_controller.toUtf8() + '/' + m_action.toUtf8();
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
