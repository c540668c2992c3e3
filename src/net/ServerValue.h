#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Reads values out of the server's JSON replies the way every screen expects: forgiving about types, never
// failing. A missing value, a null or a value of the wrong kind reads as 0 or as no text.
class ServerValue
{
public:
    // A number truncated toward zero; a text's leading integer ("12abc" → 12, " -3" → -3, "abc" → 0,
    // "1.9" → 1); true/false → 1/0; anything else 0. Out-of-range values clamp to the 64-bit limits.
    static qint64 toInteger(const QJsonValue &value);
    // A number; a text's leading decimal number ("22.5km" → 22.5); true/false → 1/0; anything else 0.
    static double toDouble(const QJsonValue &value);
    // A text unchanged; a number in plain decimal (12 → "12", 12.5 → "12.5", 22.543 → "22.543", never an
    // exponent); true/false → "1"/"0"; anything else a null QString.
    static QString toText(const QJsonValue &value);
    // toText for a value placed in a URL: a missing value is written "(null)".
    static QString toUrlText(const QJsonValue &value);
    // For credentials, which are texts: a text unchanged, or a whole number whose decimal form is exact (one
    // the reply wrote as a 64-bit integer, or one within ±2^53). A number beyond was rounded when the reply
    // was read and a fraction's digits may not be the ones sent, so neither has a text here, and nor have
    // true/false, objects, arrays, missing values and null.
    static std::optional<QString> toExactText(const QJsonValue &value);
    // For ids, which are 64-bit: a whole number read exactly (as for toExactText), or a text of ASCII digits
    // with an optional leading "-" that fits 64 bits. Anything else is no id.
    static std::optional<qint64> toId(const QJsonValue &value);
    // Whether the value is missing or null.
    static bool isNone(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

    // Lookups that give an undefined value instead of failing when the container is of another kind.
    static QJsonValue at(const QJsonValue &container, const QString &key);
    static QJsonValue at(const QJsonValue &container, qsizetype index);

    // The plain decimal form of a number, shared by toText and by callers that format numbers for the server.
    static QString numberText(double number);
};
