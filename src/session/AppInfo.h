#pragma once

#include <QJsonValue>

// The app's copy of the last login reply, one instance owned by the app's services. Every field holds
// exactly what the reply sent under its key, text or number: the token and the device code are texts on some
// servers and keep their leading zeros, and a version may be "1.2.0", so nothing is converted until a reader
// asks through ServerValue. The next login overwrites every field, and a log-out clears them all.
class AppInfo
{
public:
    AppInfo() = default;
    AppInfo(const AppInfo &) = delete;
    AppInfo &operator=(const AppInfo &) = delete;

    // A log-out: nothing is known of any login.
    void clear()
    {
        for (QJsonValue *field : {&m_AndroidVer, &m_AppleVer, &m_IMEICode, &m_RewardMsgCount, &m_SingleReward,
                                  &m_Token, &m_UserId, &m_WinVer})
            *field = QJsonValue(QJsonValue::Undefined);
    }

    QJsonValue AndroidVer() const { return m_AndroidVer; }
    void setAndroidVer(const QJsonValue &value) { m_AndroidVer = value; }
    QJsonValue AppleVer() const { return m_AppleVer; }
    void setAppleVer(const QJsonValue &value) { m_AppleVer = value; }
    QJsonValue IMEICode() const { return m_IMEICode; }
    void setIMEICode(const QJsonValue &value) { m_IMEICode = value; }
    QJsonValue RewardMsgCount() const { return m_RewardMsgCount; }
    void setRewardMsgCount(const QJsonValue &value) { m_RewardMsgCount = value; }
    QJsonValue SingleReward() const { return m_SingleReward; }
    void setSingleReward(const QJsonValue &value) { m_SingleReward = value; }
    QJsonValue Token() const { return m_Token; }
    void setToken(const QJsonValue &value) { m_Token = value; }
    QJsonValue UserId() const { return m_UserId; }
    void setUserId(const QJsonValue &value) { m_UserId = value; }
    QJsonValue WinVer() const { return m_WinVer; }
    void setWinVer(const QJsonValue &value) { m_WinVer = value; }

private:
    QJsonValue m_AndroidVer{QJsonValue::Undefined};
    QJsonValue m_AppleVer{QJsonValue::Undefined};
    QJsonValue m_IMEICode{QJsonValue::Undefined};
    QJsonValue m_RewardMsgCount{QJsonValue::Undefined};
    QJsonValue m_SingleReward{QJsonValue::Undefined};
    QJsonValue m_Token{QJsonValue::Undefined};
    QJsonValue m_UserId{QJsonValue::Undefined};
    QJsonValue m_WinVer{QJsonValue::Undefined};
};
