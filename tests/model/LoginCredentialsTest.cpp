/*
 * Checks LoginCredentials::fromReply. Each value of the reply's "Data" is kept as sent, whatever
 * its JSON kind, and a key left out stays undefined. rewardCount is derived from "RewardMsgCount",
 * with text accepted and 0 used for anything unreadable.
 */
#include "model/LoginCredentials.h"

#include "support/JsonText.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The values the app keeps of a login are those of the reply's "Data" exactly as sent, of any kind; one left
// out is undefined. The reward messages waiting are "RewardMsgCount" read forgivingly, 0 for none.
TEST(LoginCredentialsTest, TheKeptValuesAreThoseSent)
{
    // IMEICode is compared with the same digits parsed the same way, so the check holds whatever
    // the parser does with so large a number.
    const std::optional<LoginCredentials> credentials = LoginCredentials::fromReply(parsedJson(R"({
        "Success": 1,
        "Data": {"Token": "007", "UserId": "10001", "IMEICode": 123456789012345678, "AndroidVer": "1.2.0",
                 "AppleVer": 3, "RewardMsgCount": "4", "SingleReward": null, "WinVer": {"v": 1}}
    })"));
    ASSERT_TRUE(credentials);
    const LoginCredentials::Sent &sent = credentials->sent;
    EXPECT_EQ(sent.token, QJsonValue("007"));
    EXPECT_EQ(sent.userId, QJsonValue("10001"));
    EXPECT_EQ(sent.imeiCode, parsedJson("123456789012345678"));
    EXPECT_EQ(sent.androidVer, QJsonValue("1.2.0"));
    EXPECT_EQ(sent.appleVer, QJsonValue(3));
    EXPECT_EQ(sent.rewardMsgCount, QJsonValue("4"));
    EXPECT_EQ(sent.singleReward, QJsonValue(QJsonValue::Null));
    EXPECT_EQ(sent.winVer, QJsonValue(QJsonObject{{"v", 1}}));
    // The text "4" counts as 4, while sent.rewardMsgCount keeps it as text.
    EXPECT_EQ(credentials->rewardCount, 4);
}

TEST(LoginCredentialsTest, TheRewardCount)
{
    // nullptr leaves the key out, so it is not sent. "null" and "[3]" are sent but count 0, and
    // the text "12" counts 12.
    const struct
    {
        const char *rewardMsgCount; // none: left out
        qint64 count;
        bool sent;
    } cases[] = {
        {nullptr, 0, false}, {"3", 3, true}, {R"("12")", 12, true}, {"null", 0, true}, {"[3]", 0, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rewardMsgCount ? test.rewardMsgCount : "left out");
        QJsonObject data{{"Token", "tok-1"}};
        if (test.rewardMsgCount)
            data.insert("RewardMsgCount", parsedJson(test.rewardMsgCount));
        const std::optional<LoginCredentials> credentials =
            LoginCredentials::fromReply(QJsonObject{{"Success", 1}, {"Data", data}});
        ASSERT_TRUE(credentials);
        EXPECT_EQ(credentials->rewardCount, test.count);
        EXPECT_EQ(credentials->sent.rewardMsgCount.isUndefined(), !test.sent);
        // WinVer is never inserted here, so it stays undefined in every case.
        EXPECT_TRUE(credentials->sent.winVer.isUndefined());
    }
}

} // namespace
