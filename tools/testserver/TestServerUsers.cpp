/*
 * Answers the account calls: login, the login bundle, profiles, mobile binding and reward mail. It
 * reads and writes the state's session, user, friends and rewards records in place. Mobile binding
 * takes two steps. mobileVerify records the one number awaiting a code. updateMobile accepts that
 * number only with the fixed code, then clears it, so each verification can bind once.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QDebug>
#include <QJsonArray>

using namespace serverRows;

namespace {

// Every SMS this server "sends" carries this code.
const QString smsCode = QStringLiteral("1234");

} // namespace

// KX_Users

TestServerState::Answer TestServerState::login(const Call &call)
{
    // Sending either WeChat field means both must be non-empty. Without them, the device code must
    // match the one in the session.
    if (call.has("wxCode") || call.has("IMEI")) {
        if (call.text("wxCode").isEmpty() || call.text("IMEI").isEmpty())
            return refused(QStringLiteral("微信授权失败"));
    } else if (call.text("IMEICode") != m_session.value(QLatin1String("IMEICode")).toString()) {
        return refused(QStringLiteral("设备未登记，请用微信登录"));
    }
    // The reward count is set on a copy, so m_session itself never holds it.
    QJsonObject session = m_session;
    session[QLatin1String("RewardMsgCount")] = qint64(m_rewards.size());
    return ok(session);
}

TestServerState::Answer TestServerState::loginInfo(const Call &)
{
    return ok(QJsonObject{{"FriendCount", qint64(m_friends.size())},
                          {"FriendInfos", array(m_friends)},
                          {"User", m_user},
                          {"UserStatic", myWallet()},
                          {"SchoolRun", m_schoolRun}});
}

// Your own id returns the full m_user record, while anyone else shows only id, name, avatar and
// sex.
TestServerState::Answer TestServerState::userById(const Call &call)
{
    const qint64 id = integer(call.pathValue);
    if (id == me())
        return ok(m_user);
    const auto player = m_statistics.constFind(id);
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    return ok(QJsonObject{{"UserID", id},
                          {"NickName", player->value(QLatin1String("NickName"))},
                          {"HeadImgUrl", player->value(QLatin1String("HeadImgUrl"))},
                          {"Sex", player->value(QLatin1String("Sex"))}});
}

// All four fields are overwritten on every call. The call's BirthDay is stored under the key
// Birthday.
TestServerState::Answer TestServerState::updateUserInfo(const Call &call)
{
    m_user[QLatin1String("Weights")] = call.number("Weights");
    m_user[QLatin1String("Heights")] = call.number("Heights");
    m_user[QLatin1String("Birthday")] = call.text("BirthDay");
    m_user[QLatin1String("OldYears")] = call.number("OldYears");
    return ok(1);
}

TestServerState::Answer TestServerState::mobileVerify(const Call &call)
{
    const QString mobile = call.text("Mobile");
    // Exactly 11 digits are accepted, so a 10-digit number or one with a dash is refused.
    const bool valid = mobile.size() == 11 &&
                       std::all_of(mobile.cbegin(), mobile.cend(), [](QChar c) { return c.isDigit(); });
    if (!valid)
        return refused(QStringLiteral("手机号码格式不正确"));
    // A new request replaces any number still waiting, so only the latest can be confirmed.
    m_mobileAwaitingCode = mobile;
    // No SMS leaves this server: whoever plays against it reads the code here.
    qInfo().noquote() << QStringLiteral("SMS code for %1: %2").arg(mobile, smsCode);
    return ok(1);
}

TestServerState::Answer TestServerState::updateMobile(const Call &call)
{
    // A wrong code is not a refusal here: the client learns it from the text in "Data".
    if (m_mobileAwaitingCode.isEmpty() || call.text("Mobile") != m_mobileAwaitingCode ||
        call.text("VerifyCode") != smsCode)
        return ok(QStringLiteral("ErrCode"));
    // The number is stored as an integer, and clearing the pending one makes a repeated
    // confirmation answer ErrCode.
    m_user[QLatin1String("Mobile")] = m_mobileAwaitingCode.toLongLong();
    m_mobileAwaitingCode.clear();
    return ok(1);
}

TestServerState::Answer TestServerState::rewardMessages(const Call &call)
{
    // The page number is passed on as text for page() to interpret.
    return ok(page(m_rewards, call.text("PageNum")));
}

TestServerState::Answer TestServerState::claimReward(const Call &call)
{
    // takeAt removes the reward, so claiming the same IIDD twice is refused the second time.
    const qsizetype index = indexOf(m_rewards, "IIDD", call.number("IIDD"));
    if (index < 0)
        return refused(QStringLiteral("奖励不存在或已领取"));
    const QJsonObject reward = m_rewards.takeAt(index);
    // The reward type string is used directly as the wallet key that gets credited.
    addToWallet(reward[QLatin1String("ReWardType")].toString(),
                reward[QLatin1String("RewardValues")].toInteger());
    const QJsonObject wallet = myWallet();
    // The reply shows all three balances after the credit.
    return ok(QJsonObject{{"GoldCoins", wallet[QLatin1String("GoldCoins")]},
                          {"Diamonds", wallet[QLatin1String("Diamonds")]},
                          {"Powers", wallet[QLatin1String("Powers")]}});
}

QString TestServerState::smsCodeSentTo(const QString &mobile)
{
    std::lock_guard lock(m_mutex);
    // Takes m_mutex itself. It gives the code only for the number currently awaiting one, and an
    // empty string for any other number or when none is pending.
    return !mobile.isEmpty() && mobile == m_mobileAwaitingCode ? smsCode : QString();
}
