#pragma once

#include "model/CurrentPersoninfo.h"

// A character after a purchase or an upgrade, from the "Data" of its reply: the character as held now, and
// the wallet after the payment.
class UserPersonInfo : public CurrentPersoninfo
{
public:
    explicit UserPersonInfo(const QJsonValue &json = QJsonValue());

    // As sent, undefined when the reply left the balance out.
    QJsonValue GoldCoins() const { return value(QStringLiteral("GoldCoins")); }
    QJsonValue Diamonds() const { return value(QStringLiteral("Diamonds")); }
};
