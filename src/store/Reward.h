#pragma once

#include "model/ServerRecord.h"

#include <QList>
#include <optional>

// One reward message a friend sent the player, from one element of the reward list's "Data": worth
// `RewardValues` of the currency `ReWardType` names ("GoldCoins" or "Diamonds"), claimed by its `IIDD`.
class Reward : public ServerRecord
{
public:
    explicit Reward(const QJsonValue &json = QJsonValue());

    // One reward per object of a reward array, in the server's order; anything but an array gives none, and
    // an element that is not an object is skipped.
    static QList<Reward> listFromJson(const QJsonValue &array);

    // The id that names the message to the server; none when the server sent no usable one.
    std::optional<qint64> id() const;

    QString AddDate() const { return text("AddDate"); }
    qint64 FromUserId() const { return number("FromUserId"); }
    QString HeadImgUrl() const { return text("HeadImgUrl"); }
    qint64 IIDD() const { return number("IIDD"); }
    QString Msg() const { return text("Msg"); }
    QString NickName() const { return text("NickName"); }
    QString ReWardType() const { return text("ReWardType"); }
    qint64 RewardValues() const { return number("RewardValues"); }
    qint64 UserId() const { return number("UserId"); }
};
