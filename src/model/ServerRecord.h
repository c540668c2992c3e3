#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>

// What the shared records have in common: fields named after the server's keys, each holding one scalar
// exactly as sent (a number, a text or a boolean) or nothing. Nothing is converted when filling; the typed
// readers convert through ServerValue, so a missing, null or odd value reads as 0 or as no text and never
// fails.
class ServerRecord
{
public:
    // The field as the server sent it; undefined when it is empty. For readers that need a number field's own
    // text (a height of 170.5) rather than its integer.
    QJsonValue value(const QString &field) const { return m_fields.value(field); }

protected:
    ServerRecord() = default;

    // Sets each of the given fields from the key of the same name in `json`; other keys are ignored, and a
    // `json` that is not an object fills nothing.
    void fill(const QJsonValue &json, std::initializer_list<QStringView> fields);
    // A null, an object or an array empties the field: a field holds scalars only.
    void setField(const QString &field, const QJsonValue &value);

    qint64 number(const QString &field) const;
    // A number field that may hold a fraction (a range of 5.5), read whole.
    double decimal(const QString &field) const;
    QString text(const QString &field) const;
    const QJsonObject &fields() const { return m_fields; }

private:
    QJsonObject m_fields;
};
