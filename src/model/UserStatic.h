#pragma once

#include "model/ServerRecord.h"

#include <memory>

class UserStatic;
// Shared, not copied: the screens a wallet is handed to all see the same one.
using UserStaticRef = std::shared_ptr<UserStatic>;

// A player's wallet and statistics, built from the "Data" of a statistics reply: the head image, nick name
// and sex at its top level, everything else in the object under its own "Data" (whose "UserId" is the only
// one read).
class UserStatic : public ServerRecord
{
public:
    explicit UserStatic(const QJsonValue &json = QJsonValue());
    // The wallet of a statistics reply's "Data"; null when that is not an object, which reads as no wallet.
    static UserStaticRef fromData(const QJsonValue &data);

    // Takes the gold and diamonds `balances` holds under the wallet's own names; a balance it lacks stays as
    // the server last said.
    void takeGoldAndDiamonds(const ServerRecord &balances);

    qint64 Diamonds() const { return number("Diamonds"); }
    void setDiamonds(const QJsonValue &value) { setField("Diamonds", value); }
    qint64 FieldCount() const { return number("FieldCount"); }
    void setFieldCount(const QJsonValue &value) { setField("FieldCount", value); }
    qint64 GoldCoins() const { return number("GoldCoins"); }
    void setGoldCoins(const QJsonValue &value) { setField("GoldCoins", value); }
    QString LastModifyPowerTime() const { return text("LastModifyPowerTime"); }
    void setLastModifyPowerTime(const QJsonValue &value) { setField("LastModifyPowerTime", value); }
    qint64 LastPersonId() const { return number("LastPersonId"); }
    void setLastPersonId(const QJsonValue &value) { setField("LastPersonId", value); }
    // The character's range, which may be a fraction.
    double LastPersonLenValue() const { return decimal("LastPersonLenValue"); }
    void setLastPersonLenValue(const QJsonValue &value) { setField("LastPersonLenValue", value); }
    qint64 LastPersonLevels() const { return number("LastPersonLevels"); }
    void setLastPersonLevels(const QJsonValue &value) { setField("LastPersonLevels", value); }
    qint64 LastPersonLifeValue() const { return number("LastPersonLifeValue"); }
    void setLastPersonLifeValue(const QJsonValue &value) { setField("LastPersonLifeValue", value); }
    qint64 Lifes() const { return number("Lifes"); }
    void setLifes(const QJsonValue &value) { setField("Lifes", value); }
    qint64 MaxLengths() const { return number("MaxLengths"); }
    void setMaxLengths(const QJsonValue &value) { setField("MaxLengths", value); }
    qint64 MaxScores() const { return number("MaxScores"); }
    void setMaxScores(const QJsonValue &value) { setField("MaxScores", value); }
    qint64 MaxSeconds() const { return number("MaxSeconds"); }
    void setMaxSeconds(const QJsonValue &value) { setField("MaxSeconds", value); }
    qint64 PersonCount() const { return number("PersonCount"); }
    void setPersonCount(const QJsonValue &value) { setField("PersonCount", value); }
    qint64 Powers() const { return number("Powers"); }
    void setPowers(const QJsonValue &value) { setField("Powers", value); }
    qint64 ScoreLevel() const { return number("ScoreLevel"); }
    void setScoreLevel(const QJsonValue &value) { setField("ScoreLevel", value); }
    qint64 The1Nums() const { return number("The1Nums"); }
    void setThe1Nums(const QJsonValue &value) { setField("The1Nums", value); }
    qint64 The2Nums() const { return number("The2Nums"); }
    void setThe2Nums(const QJsonValue &value) { setField("The2Nums", value); }
    qint64 The3Nums() const { return number("The3Nums"); }
    void setThe3Nums(const QJsonValue &value) { setField("The3Nums", value); }
    qint64 TotalLengths() const { return number("TotalLengths"); }
    void setTotalLengths(const QJsonValue &value) { setField("TotalLengths", value); }
    qint64 TotalScores() const { return number("TotalScores"); }
    void setTotalScores(const QJsonValue &value) { setField("TotalScores", value); }
    qint64 TotalSeconds() const { return number("TotalSeconds"); }
    void setTotalSeconds(const QJsonValue &value) { setField("TotalSeconds", value); }
    qint64 UserId() const { return number("UserId"); }
    void setUserId(const QJsonValue &value) { setField("UserId", value); }

    QString HeadImgUrl() const { return text("HeadImgUrl"); }
    void setHeadImgUrl(const QJsonValue &value) { setField("HeadImgUrl", value); }
    QString NickName() const { return text("NickName"); }
    void setNickName(const QJsonValue &value) { setField("NickName", value); }
    qint64 Sex() const { return number("Sex"); }
    void setSex(const QJsonValue &value) { setField("Sex", value); }
};
