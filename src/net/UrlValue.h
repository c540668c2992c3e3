#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <concepts>

// A value placed in a server URL. Each value is percent-encoded on its own as one UTF-8 component, so text
// holding & = ? # + or Chinese reaches the server whole and never changes the URL around it.
class UrlValue
{
public:
    // A text as it is; an empty text stays empty.
    UrlValue(const QString &text) : m_text(text) {}
    UrlValue(const char *text) : UrlValue(QString::fromUtf8(text)) {}
    // A value from a server record in its plain text form (12 → "12", "abc" as it is); missing or null is
    // written "(null)".
    UrlValue(const QJsonValue &value);
    // An entry read straight out of a record's object or array.
    UrlValue(QJsonValueConstRef value) : UrlValue(QJsonValue(value)) {}
    // In decimal, every digit kept.
    template <std::integral Number> UrlValue(Number number) : m_text(QString::number(number)) {}
    // Degrees of a coordinate with six decimals and a point, whatever the machine's locale.
    static UrlValue degrees(double value) { return QString::asprintf("%f", value); }
    // A record's id in decimal; 0, no record, is written "(null)".
    static UrlValue id(qint64 id) { return id == 0 ? UrlValue(QJsonValue(QJsonValue::Null)) : UrlValue(id); }

    // Letters, digits and "-._~" stay as they are, every other byte is escaped; a missing value is the bare
    // "(null)".
    QByteArray encoded() const;

private:
    QString m_text;
    bool m_missing = false;
};
