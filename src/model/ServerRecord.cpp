/*
 * Keeps server scalars by key and converts them only when a typed reader asks, through
 * ServerValue.
 */
#include "model/ServerRecord.h"

#include "net/ServerValue.h"

void ServerRecord::fill(const QJsonValue &json, std::initializer_list<QStringView> fields)
{
    for (const QStringView field : fields) {
        const QString key = field.toString();
        // Each listed key is set or cleared, so a refill also drops a field the new reply leaves
        // out.
        setField(key, ServerValue::at(json, key));
    }
}

void ServerRecord::setField(const QString &field, const QJsonValue &value)
{
    // Any other value, null included, removes the key, so value() then returns undefined.
    if (value.isString() || value.isDouble() || value.isBool())
        m_fields.insert(field, value);
    else
        m_fields.remove(field);
}

qint64 ServerRecord::number(const QString &field) const
{
    return ServerValue::toInteger(m_fields.value(field));
}

double ServerRecord::decimal(const QString &field) const
{
    return ServerValue::toDouble(m_fields.value(field));
}

QString ServerRecord::text(const QString &field) const
{
    return ServerValue::toText(m_fields.value(field));
}
