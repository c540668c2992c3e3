/*
 * Builds a player's wallet and statistics from two levels of one reply object, and updates its
 * balances from another record. The constructor fills the profile keys from the top level and
 * everything else from the nested Data. fromData wraps the result in a shared pointer.
 * takeGoldAndDiamonds overwrites only the balances the other record holds.
 */
#include "model/UserStatic.h"

#include "net/ServerValue.h"

UserStatic::UserStatic(const QJsonValue &json)
{
    fill(json, {u"HeadImgUrl", u"NickName", u"Sex"});
    // When the nested Data is missing or not an object, only the three top-level fields can hold
    // values; a listed key that is absent stays empty.
    fill(ServerValue::at(json, QStringLiteral("Data")), {u"Diamonds",
                                                         u"FieldCount",
                                                         u"GoldCoins",
                                                         u"LastModifyPowerTime",
                                                         u"LastPersonId",
                                                         u"LastPersonLenValue",
                                                         u"LastPersonLevels",
                                                         u"LastPersonLifeValue",
                                                         u"Lifes",
                                                         u"MaxLengths",
                                                         u"MaxScores",
                                                         u"MaxSeconds",
                                                         u"PersonCount",
                                                         u"Powers",
                                                         u"ScoreLevel",
                                                         u"The1Nums",
                                                         u"The2Nums",
                                                         u"The3Nums",
                                                         u"TotalLengths",
                                                         u"TotalScores",
                                                         u"TotalSeconds",
                                                         u"UserId"});
}

UserStaticRef UserStatic::fromData(const QJsonValue &data)
{
    // A non-object gives null rather than an empty wallet, so callers must check the pointer
    // before use.
    return data.isObject() ? std::make_shared<UserStatic>(data) : nullptr;
}

void UserStatic::takeGoldAndDiamonds(const ServerRecord &balances)
{
    for (const QString &field : {QStringLiteral("GoldCoins"), QStringLiteral("Diamonds")}) {
        const QJsonValue balance = balances.value(field);
        // Only absent keys are skipped. A present value is always a scalar, because the other
        // record's setField stored only scalars, and it replaces this wallet's value.
        if (!balance.isUndefined())
            setField(field, balance);
    }
}
