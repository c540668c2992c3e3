#pragma once

#include <QString>
#include <optional>

// The whole numbers the player types into the account's fields (age, height, weight, a mobile number): ASCII
// digits only, around which spaces are forgiven; a value beyond the 64-bit range is held at its limit. A
// text with anything else in it (a sign, a letter, a decimal point, a full-width digit), or with no digit,
// is no number, so a typing slip never becomes a value the player did not mean.
class TypedInteger
{
public:
    TypedInteger() = delete;

    static std::optional<qint64> parse(const QString &text);
};
