/*
 * Parses trimmed typed text as a non-negative integer made of ASCII digits only, and holds
 * overflow at qint64's maximum.
 */
#include "account/TypedInteger.h"

#include <limits>

std::optional<qint64> TypedInteger::parse(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // The value is saturated when one more digit would pass the maximum, and it then stays at
        // the maximum.
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    return value;
}
