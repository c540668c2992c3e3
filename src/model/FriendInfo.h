#pragma once

#include "model/ServerRecord.h"

#include <QList>
#include <memory>
#include <optional>

class FriendInfo;
// Shared, not copied: the main menu sets the character of its own row in the list every holder sees.
using FriendInfoRef = std::shared_ptr<FriendInfo>;

// One row of a friends list. `Lifes` is a text as the server declares it; its integer value gives the extra
// life a friend's power adds.
class FriendInfo : public ServerRecord
{
public:
    explicit FriendInfo(const QJsonValue &json = QJsonValue());

    // One record per element of a friends-list array, in the server's order; anything but an array gives
    // none.
    static QList<FriendInfoRef> listFromJson(const QJsonValue &array);
    // The friends list a reply's "Data" holds; none when that is not an array, which is no list at all.
    static std::optional<QList<FriendInfoRef>> listFromData(const QJsonValue &data);

    QString HeadImgUrl() const { return text("HeadImgUrl"); }
    void setHeadImgUrl(const QJsonValue &value) { setField("HeadImgUrl", value); }
    QString JoinTime() const { return text("JoinTime"); }
    void setJoinTime(const QJsonValue &value) { setField("JoinTime", value); }
    qint64 Lengths() const { return number("Lengths"); }
    void setLengths(const QJsonValue &value) { setField("Lengths", value); }
    QString Lifes() const { return text("Lifes"); }
    void setLifes(const QJsonValue &value) { setField("Lifes", value); }
    QString NickName() const { return text("NickName"); }
    void setNickName(const QJsonValue &value) { setField("NickName", value); }
    qint64 PersonId() const { return number("PersonId"); }
    void setPersonId(const QJsonValue &value) { setField("PersonId", value); }
    qint64 PersonLevel() const { return number("PersonLevel"); }
    void setPersonLevel(const QJsonValue &value) { setField("PersonLevel", value); }
    qint64 Scores() const { return number("Scores"); }
    void setScores(const QJsonValue &value) { setField("Scores", value); }
    qint64 Sex() const { return number("Sex"); }
    void setSex(const QJsonValue &value) { setField("Sex", value); }
    qint64 Times() const { return number("Times"); }
    void setTimes(const QJsonValue &value) { setField("Times", value); }
    qint64 UserID() const { return number("UserID"); }
    void setUserID(const QJsonValue &value) { setField("UserID", value); }
};
