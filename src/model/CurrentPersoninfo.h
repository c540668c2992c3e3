#pragma once

#include "model/ServerRecord.h"

#include <optional>

// A character as the player holds it, from the "Data" of a character reply: the level (-1 no information, 0
// not owned, 1 or more the level owned), the price of its purchase or next upgrade (0 at the top level) and
// that price's currency (1 gold coins, 2 diamonds), and the character's values at this level (its bonuses,
// "PlusCoin", "PlusLife" and "PlusScore", are kept as sent and read by no screen).
class CurrentPersoninfo : public ServerRecord
{
public:
    explicit CurrentPersoninfo(const QJsonValue &json = QJsonValue());
    // The character of a reply's "Data"; none when that is not an object.
    static std::optional<CurrentPersoninfo> fromData(const QJsonValue &data);

    qint64 Levels() const { return number("Levels"); }
    qint64 UpMoney() const { return number("UpMoney"); }
    qint64 UpType() const { return number("UpType"); }
    qint64 LifeValue() const { return number("LifeValue"); }
    double LenValue() const { return decimal("LenValue"); }
};
