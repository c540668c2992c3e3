/*
 * Checks that AppInfo hands back each login-reply field exactly as it was set, whatever JSON type
 * it came as: text, small numbers, a 64-bit id and null.
 */
#include "session/AppInfo.h"

#include "net/ServerValue.h"

#include <gtest/gtest.h>

namespace {

TEST(AppInfoTest, FieldsHoldTheLoginReplyAsSent)
{
    AppInfo info;
    info.setAndroidVer("1.2.0");
    info.setAppleVer(3);
    info.setIMEICode("007");
    info.setRewardMsgCount("2");
    info.setSingleReward(10);
    info.setToken("c0ffee-token");
    info.setUserId(qint64(12345678901));
    info.setWinVer(QJsonValue::Null);

    // Read back through a const reference, so every getter is exercised as a const member.
    const AppInfo &again = info;
    EXPECT_EQ(again.AndroidVer(), QJsonValue("1.2.0"));
    EXPECT_EQ(again.AppleVer(), QJsonValue(3));
    EXPECT_EQ(again.IMEICode(), QJsonValue("007"));
    EXPECT_EQ(ServerValue::toInteger(again.RewardMsgCount()), 2);
    EXPECT_EQ(again.SingleReward(), QJsonValue(10));
    EXPECT_EQ(again.Token(), QJsonValue("c0ffee-token"));
    EXPECT_EQ(ServerValue::toInteger(again.UserId()), 12345678901);
    EXPECT_TRUE(ServerValue::isNone(again.WinVer()));
}

} // namespace
