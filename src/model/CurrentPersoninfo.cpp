/*
 * Builds a character record from a character reply's "Data" by handing fill the keys such a reply
 * carries; fromData refuses any value that is not an object.
 */
#include "model/CurrentPersoninfo.h"

CurrentPersoninfo::CurrentPersoninfo(const QJsonValue &json)
{
    fill(json, {u"Levels", u"UpMoney", u"UpType", u"LifeValue", u"LenValue", u"PlusCoin", u"PlusLife",
                u"PlusScore"});
}

std::optional<CurrentPersoninfo> CurrentPersoninfo::fromData(const QJsonValue &data)
{
    if (!data.isObject())
        return std::nullopt;
    return CurrentPersoninfo(data);
}
