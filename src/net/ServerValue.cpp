/*
 * Converts loosely typed JSON reply values into numbers and texts. The loose readers go through
 * numericPrefix, then clamp or truncate and fall back to 0 or a null text. The strict id and
 * credential readers go through exactInteger and refuse a value rather than guess. toText formats
 * numbers through numberText, so an exponent never appears.
 */
#include "ServerValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The longest prefix of `text` (after leading blanks) that reads as a number of the given kind.
QStringView numericPrefix(const QString &text, bool allowFraction)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    // One sign is allowed; "-" on its own leaves no digits and yields the empty view.
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    const qsizetype digitsStart = end;
    // Only ASCII digits count; isDigit on its own also accepts the digits of other scripts.
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    if (allowFraction && end < text.size() && text.at(end) == u'.') {
        qsizetype fractionEnd = end + 1;
        while (fractionEnd < text.size() && text.at(fractionEnd).isDigit() &&
               text.at(fractionEnd).unicode() < 128)
            ++fractionEnd;
        // A point is taken only with a digit on at least one side: "5." gives "5." and ".5" gives
        // ".5", but a lone "." adds nothing, and with no integer digits the text reads as no
        // number.
        if (fractionEnd > end + 1 || end > digitsStart)
            end = fractionEnd;
    }
    if (end == digitsStart)
        return {};
    return QStringView(text).mid(start, end - start);
}

// A JSON number as an integer when its value is known exactly: Qt keeps every integer text that fits 64 bits
// as such, and a double holds whole numbers exactly up to 2^53.
std::optional<qint64> exactInteger(const QJsonValue &number)
{
    const QVariant variant = number.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    const double value = number.toDouble();
    // 3.0 gives 3, while 1.5 and any whole double beyond 2^53, where neighbouring integers share
    // one double, give nullopt.
    if (value == std::trunc(value) && std::fabs(value) <= exactLimit)
        return static_cast<qint64>(value);
    return std::nullopt;
}

qint64 clampToInteger(double number)
{
    if (std::isnan(number))
        return 0;
    // 2^63 - 1 has no exact double and the literal rounds to 2^63, so ">=" catches every value the
    // cast would overflow; -2^63 itself is exact and fits.
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

} // namespace

qint64 ServerValue::toInteger(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // Integers written by the server arrive as doubles; whole values beyond 2^53 keep their exact form.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return variant.toLongLong();
        return clampToInteger(value.toDouble());
    }
    case QJsonValue::String: {
        const QString text = value.toString(); // the prefix is a view into it
        const QStringView prefix = numericPrefix(text, false);
        if (prefix.isEmpty())
            return 0;
        bool ok = false;
        const qint64 number = prefix.toLongLong(&ok);
        if (ok)
            return number;
        // Digits beyond 64 bits make toLongLong fail, and the sign picks the limit:
        // "99999999999999999999" gives max and "-99999999999999999999" gives min.
        return prefix.startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                       : std::numeric_limits<qint64>::max();
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

double ServerValue::toDouble(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String: {
        const QString text = value.toString(); // the prefix is a view into it
        const QStringView prefix = numericPrefix(text, true);
        return prefix.isEmpty() ? 0.0 : prefix.toDouble();
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

QString ServerValue::numberText(double number)
{
    // Whole values below 9.2e18 in magnitude print through a 64-bit integer, which avoids a ".0"
    // and an exponent; the bound keeps the cast under 2^63. Other values use the shortest form
    // that reads back the same, in fixed notation, so 1e20 prints all of its digits.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

QString ServerValue::toText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return QString::number(variant.toLongLong());
        return numberText(value.toDouble());
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

std::optional<QString> ServerValue::toExactText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return std::nullopt;
    const std::optional<qint64> number = exactInteger(value);
    return number ? std::optional(QString::number(*number)) : std::nullopt;
}

std::optional<qint64> ServerValue::toId(const QJsonValue &value)
{
    if (value.isDouble())
        return exactInteger(value);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // Only a leading minus is accepted and every other character must be an ASCII digit, so "+5",
    // " 5" and "1.0" are no id.
    const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool fits = false;
    // The checked digits may still exceed 64 bits, and then toLongLong reports failure:
    // "9223372036854775808" gives nullopt.
    const qint64 id = text.toLongLong(&fits);
    return fits ? std::optional(id) : std::nullopt;
}

QString ServerValue::toUrlText(const QJsonValue &value)
{
    const QString text = toText(value);
    // toText gives a null text for missing, null, object and array values, and each of these is
    // written "(null)".
    return text.isNull() ? QStringLiteral("(null)") : text;
}

QJsonValue ServerValue::at(const QJsonValue &container, const QString &key)
{
    return container.isObject() ? container.toObject().value(key) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue ServerValue::at(const QJsonValue &container, qsizetype index)
{
    if (!container.isArray())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray array = container.toArray();
    // A negative or past-the-end index reads as undefined.
    return index >= 0 && index < array.size() ? array.at(index) : QJsonValue(QJsonValue::Undefined);
}
