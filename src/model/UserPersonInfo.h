#pragma once

#include "model/CurrentPersoninfo.h"

#include <optional>

class UserStatic;

// A character after a purchase or an upgrade, from the "Data" of its reply: the character as held now, and
// the wallet after the payment.
class UserPersonInfo : public CurrentPersoninfo
{
public:
    explicit UserPersonInfo(const QJsonValue &json = QJsonValue());
    // The character and wallet of a reply's "Data"; none when that is not an object.
    static std::optional<UserPersonInfo> fromData(const QJsonValue &data);

    // Replaces the wallet's gold and diamonds by those the reply sent; a balance it left out stays as the
    // server last said.
    void writeBalancesInto(UserStatic &wallet) const;
};
