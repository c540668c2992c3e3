#include "model/CurrentPersoninfo.h"

#include "net/ServerValue.h"

CurrentPersoninfo::CurrentPersoninfo(const QJsonValue &json)
{
    fill(json, {u"Levels", u"UpMoney", u"UpType", u"LifeValue", u"LenValue", u"PlusCoin", u"PlusLife",
                u"PlusScore"});
}

double CurrentPersoninfo::LenValue() const
{
    return ServerValue::toDouble(value(QStringLiteral("LenValue")));
}
