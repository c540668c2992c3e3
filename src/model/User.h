/*
 * Declares the signed-in user's record: one getter and one setter per server key, all over
 * ServerRecord's field map. Getters convert only when called, through number() or text(), so
 * nothing is converted or cached when a value is stored. Setters hand the raw JSON value to
 * setField, which keeps scalars and removes the key for anything else. Because UserRef is a shared
 * pointer, a setter called through one holder changes the user every other holder of that pointer
 * sees.
 */
#pragma once

#include "model/ServerRecord.h"

#include <memory>

// Declared ahead so that UserRef can be named before the class body.
class User;
// Shared, not copied: the profile edits the main menu's user in place.
using UserRef = std::shared_ptr<User>;

// The signed-in user as the login information describes it ("Data"."User"). Note the key "UserID".
class User : public ServerRecord
{
public:
    // Explicit, so a QJsonValue never turns into a User silently in a call or an assignment.
    explicit User(const QJsonValue &json = QJsonValue());

    // Each getter reads its key at call time, so a setter's change shows at the next read.
    qint64 BMI() const { return number("BMI"); }
    void setBMI(const QJsonValue &value) { setField("BMI", value); }
    // Birthday goes through text(), unlike Days_Start_Date and Level_Lengh_Date below, which go
    // through number().
    QString Birthday() const { return text("Birthday"); }
    void setBirthday(const QJsonValue &value) { setField("Birthday", value); }
    qint64 City() const { return number("City"); }
    void setCity(const QJsonValue &value) { setField("City", value); }
    qint64 Country() const { return number("Country"); }
    void setCountry(const QJsonValue &value) { setField("Country", value); }
    qint64 Days_Start() const { return number("Days_Start"); }
    void setDays_Start(const QJsonValue &value) { setField("Days_Start", value); }
    qint64 Days_Start_Date() const { return number("Days_Start_Date"); }
    void setDays_Start_Date(const QJsonValue &value) { setField("Days_Start_Date", value); }
    QString HeadImgUrl() const { return text("HeadImgUrl"); }
    void setHeadImgUrl(const QJsonValue &value) { setField("HeadImgUrl", value); }
    // Heights and Weights are read as integers; the value as sent, a fraction included, stays in
    // the field and value() returns it.
    qint64 Heights() const { return number("Heights"); }
    void setHeights(const QJsonValue &value) { setField("Heights", value); }
    // The Is* flags come back as integers, not bools, so callers compare them with numbers.
    qint64 IsBgMusic() const { return number("IsBgMusic"); }
    void setIsBgMusic(const QJsonValue &value) { setField("IsBgMusic", value); }
    qint64 IsInfoOk() const { return number("IsInfoOk"); }
    void setIsInfoOk(const QJsonValue &value) { setField("IsInfoOk", value); }
    qint64 IsMoblileVerify() const { return number("IsMoblileVerify"); }
    void setIsMoblileVerify(const QJsonValue &value) { setField("IsMoblileVerify", value); }
    qint64 IsReciveMsg() const { return number("IsReciveMsg"); }
    void setIsReciveMsg(const QJsonValue &value) { setField("IsReciveMsg", value); }
    qint64 IsSchoolMode() const { return number("IsSchoolMode"); }
    void setIsSchoolMode(const QJsonValue &value) { setField("IsSchoolMode", value); }
    qint64 IsStationOpen() const { return number("IsStationOpen"); }
    void setIsStationOpen(const QJsonValue &value) { setField("IsStationOpen", value); }
    qint64 Level_Lengh() const { return number("Level_Lengh"); }
    void setLevel_Lengh(const QJsonValue &value) { setField("Level_Lengh", value); }
    qint64 Level_Lengh_Date() const { return number("Level_Lengh_Date"); }
    void setLevel_Lengh_Date(const QJsonValue &value) { setField("Level_Lengh_Date", value); }
    // Mobile and MobileVerifyCode are read through number(); value() gives them as the server sent
    // them.
    qint64 Mobile() const { return number("Mobile"); }
    void setMobile(const QJsonValue &value) { setField("Mobile", value); }
    qint64 MobileVerifyCode() const { return number("MobileVerifyCode"); }
    void setMobileVerifyCode(const QJsonValue &value) { setField("MobileVerifyCode", value); }
    qint64 OldYears() const { return number("OldYears"); }
    void setOldYears(const QJsonValue &value) { setField("OldYears", value); }
    qint64 Province() const { return number("Province"); }
    void setProvince(const QJsonValue &value) { setField("Province", value); }
    // Sex is read as a number while WXSex is read as text; they are separate keys, and neither
    // setter touches the other.
    qint64 Sex() const { return number("Sex"); }
    void setSex(const QJsonValue &value) { setField("Sex", value); }
    // The key is UserID, unlike UserStatic's UserId, so a value copied between the two records
    // must change its name.
    qint64 UserID() const { return number("UserID"); }
    void setUserID(const QJsonValue &value) { setField("UserID", value); }
    qint64 UserType() const { return number("UserType"); }
    void setUserType(const QJsonValue &value) { setField("UserType", value); }
    qint64 Weights() const { return number("Weights"); }
    void setWeights(const QJsonValue &value) { setField("Weights", value); }
    // NickName and WXNickName are separate keys, so setting one leaves the other as it was.
    QString NickName() const { return text("NickName"); }
    void setNickName(const QJsonValue &value) { setField("NickName", value); }
    QString OpenId() const { return text("OpenId"); }
    void setOpenId(const QJsonValue &value) { setField("OpenId", value); }
    QString Privilege() const { return text("Privilege"); }
    void setPrivilege(const QJsonValue &value) { setField("Privilege", value); }
    QString UnionId() const { return text("UnionId"); }
    void setUnionId(const QJsonValue &value) { setField("UnionId", value); }
    QString WXNickName() const { return text("WXNickName"); }
    // As with every setter here, null, an array or an object removes the key rather than storing
    // it.
    void setWXNickName(const QJsonValue &value) { setField("WXNickName", value); }
    QString WXSex() const { return text("WXSex"); }
    void setWXSex(const QJsonValue &value) { setField("WXSex", value); }
};
