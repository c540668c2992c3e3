/*
 * Checks User, a flat record in which every field sits at the reply's top level under its exact
 * key. The RecordFields helpers run each getter and setter pair against JSON placed with a plain
 * insert. The other cases pin how mixed server values convert when read, show that a non-object
 * fills nothing, and show that UserRef holders share one instance.
 */
#include "model/User.h"

#include "RecordFields.h"
#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

TEST(UserTest, EveryFieldUnderItsOwnKey)
{
    // Keys are matched by their exact spelling, so each one must be written exactly as it appears
    // here.
    const std::vector<NumberField<User>> numbers = {
        {"BMI", &User::BMI, &User::setBMI},
        {"City", &User::City, &User::setCity},
        {"Country", &User::Country, &User::setCountry},
        {"Days_Start", &User::Days_Start, &User::setDays_Start},
        {"Days_Start_Date", &User::Days_Start_Date, &User::setDays_Start_Date},
        {"Heights", &User::Heights, &User::setHeights},
        {"IsBgMusic", &User::IsBgMusic, &User::setIsBgMusic},
        {"IsInfoOk", &User::IsInfoOk, &User::setIsInfoOk},
        {"IsMoblileVerify", &User::IsMoblileVerify, &User::setIsMoblileVerify},
        {"IsReciveMsg", &User::IsReciveMsg, &User::setIsReciveMsg},
        {"IsSchoolMode", &User::IsSchoolMode, &User::setIsSchoolMode},
        {"IsStationOpen", &User::IsStationOpen, &User::setIsStationOpen},
        {"Level_Lengh", &User::Level_Lengh, &User::setLevel_Lengh},
        {"Level_Lengh_Date", &User::Level_Lengh_Date, &User::setLevel_Lengh_Date},
        {"Mobile", &User::Mobile, &User::setMobile},
        {"MobileVerifyCode", &User::MobileVerifyCode, &User::setMobileVerifyCode},
        {"OldYears", &User::OldYears, &User::setOldYears},
        {"Province", &User::Province, &User::setProvince},
        {"Sex", &User::Sex, &User::setSex},
        {"UserID", &User::UserID, &User::setUserID},
        {"UserType", &User::UserType, &User::setUserType},
        {"Weights", &User::Weights, &User::setWeights},
    };
    const std::vector<TextField<User>> texts = {
        {"Birthday", &User::Birthday, &User::setBirthday},
        {"HeadImgUrl", &User::HeadImgUrl, &User::setHeadImgUrl},
        {"NickName", &User::NickName, &User::setNickName},
        {"OpenId", &User::OpenId, &User::setOpenId},
        {"Privilege", &User::Privilege, &User::setPrivilege},
        {"UnionId", &User::UnionId, &User::setUnionId},
        {"WXNickName", &User::WXNickName, &User::setWXNickName},
        {"WXSex", &User::WXSex, &User::setWXSex},
    };
    // Thirty rows in all. Adding or removing a row without changing this count fails here.
    EXPECT_EQ(numbers.size() + texts.size(), 30u);
    // The lambda inserts every key at the top level, with no nesting.
    expectEveryFieldFilledAndWritable(
        numbers, texts,
        [](QJsonObject &json, const char *key, const QJsonValue &value) { json.insert(key, value); });
}

TEST(UserTest, FillsFromWhateverTheServerSends)
{
    // Mixes matching, differently spelled, unknown, null and wrongly typed values; each is checked
    // below for what it yields.
    const User user(parsedJson(R"({
        "UserID": 12345678901, "UserId": 5, "userid": 6, "NewServerField": {"x": 1},
        "NickName": null, "Birthday": "1990-01-02 00:00:00",
        "Heights": 170.5, "Weights": "65kg", "Mobile": "13800138000", "IsSchoolMode": true,
        "Sex": {"code": 1}, "HeadImgUrl": ["http://a"], "OldYears": "abc", "WXSex": 1
    })"));
    EXPECT_EQ(user.UserID(), 12345678901) << "only \"UserID\" fills it";
    // Keys User does not know are not kept, including other spellings of UserID.
    EXPECT_TRUE(user.value("UserId").isUndefined());
    EXPECT_TRUE(user.value("NewServerField").isUndefined());
    EXPECT_EQ(user.NickName(), "");
    EXPECT_TRUE(user.value("NickName").isUndefined()) << "null leaves the field empty";
    EXPECT_EQ(user.Birthday(), "1990-01-02 00:00:00");
    // 170.5 reads as 170, yet the stored value keeps its fraction.
    EXPECT_EQ(user.Heights(), 170);
    EXPECT_EQ(ServerValue::toText(user.value("Heights")), "170.5") << "not converted when filled";
    // "65kg" reads as 65.
    EXPECT_EQ(user.Weights(), 65);
    EXPECT_EQ(user.Mobile(), 13800138000);
    // true reads as 1.
    EXPECT_EQ(user.IsSchoolMode(), 1);
    // An object under Sex and an array under HeadImgUrl both read as the empty value.
    EXPECT_EQ(user.Sex(), 0);
    EXPECT_EQ(user.HeadImgUrl(), "");
    // "abc" holds no digits and reads as 0.
    EXPECT_EQ(user.OldYears(), 0);
    // A number under a text field reads as its digits, "1".
    EXPECT_EQ(user.WXSex(), "1");
    EXPECT_EQ(user.Level_Lengh(), 0) << "missing";
}

TEST(UserTest, NotAnObjectFillsNothing)
{
    // null, an array holding a matching object, a text and a number each leave every field at its
    // empty value.
    for (const char *json : {"null", "[{\"UserID\": 3}]", "\"UserID\"", "12"}) {
        const User user(parsedJson(json));
        EXPECT_EQ(user.UserID(), 0) << json;
        EXPECT_EQ(user.NickName(), "") << json;
    }
}

TEST(UserTest, SharedHoldersSeeOneRecord)
{
    // Both holders point to one User, so writes through profile are seen through mainMenu.
    const UserRef mainMenu = std::make_shared<User>(parsedJson(R"({"Heights": 170, "Mobile": 0})"));
    const UserRef profile = mainMenu;
    profile->setHeights(175);
    // 13800138000 does not fit in 32 bits, so the qint64 overload is used.
    profile->setMobile(qint64(13800138000));
    EXPECT_EQ(mainMenu->Heights(), 175);
    EXPECT_EQ(mainMenu->Mobile(), 13800138000);
    // Setting null removes the field, so it then reads as undefined rather than null.
    profile->setBirthday(QJsonValue::Null);
    EXPECT_TRUE(mainMenu->value("Birthday").isUndefined());
}

} // namespace
