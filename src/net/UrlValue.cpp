/*
 * m_missing is fixed at construction by whether toText gave a null text, and encoded() writes such
 * a value as the bare "(null)".
 */
#include "net/UrlValue.h"

#include "net/ServerValue.h"

#include <QUrl>

UrlValue::UrlValue(const QJsonValue &value) : m_text(ServerValue::toText(value)), m_missing(m_text.isNull())
{}

QByteArray UrlValue::encoded() const
{
    return m_missing ? QByteArrayLiteral("(null)") : QUrl::toPercentEncoding(m_text);
}
