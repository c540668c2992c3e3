#include "model/UserPersonInfo.h"

UserPersonInfo::UserPersonInfo(const QJsonValue &json) : CurrentPersoninfo(json)
{
    fill(json, {u"GoldCoins", u"Diamonds"});
}
