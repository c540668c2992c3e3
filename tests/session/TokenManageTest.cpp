#include "session/TokenManage.h"

#include "platform/storage/Keychain.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/storage/UserDefaults.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

using platform::Keychain;
using platform::MemoryKeychain;
using platform::UserDefaults;

namespace {

using Save = void (*)(const QJsonValue &, const QString &);
using Get = QJsonValue (*)();

struct Entry
{
    const char *key;
    Save save;
    Get get;
};

const Entry credentials[] = {
    {"Token", TokenManage::saveToken, TokenManage::getToken},
    {"Token", TokenManage::saveWXToken, TokenManage::getWXToken},
    {"IMEICode", TokenManage::saveImeiCode, TokenManage::getIMEICode},
    {"code", TokenManage::saveWXCode, TokenManage::getWXCode},
};

const Entry displayValues[] = {
    {"UserId", TokenManage::saveUserId, TokenManage::getUserId},
    {"nickName", TokenManage::saveUserNickName, TokenManage::getUserNickName},
    {"personId", TokenManage::savepersonID, TokenManage::getPersonId},
    {"headerURL", TokenManage::saveHeaderImageUrl, TokenManage::getHeaderImageUrl},
    {"friendHeadURL", TokenManage::saveFriendHeaderImageURL, TokenManage::getFriendHeaderImageURL},
};

QByteArray settingsFileContents()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/runquest/runquest.conf");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList capturedLog;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
}

class TokenManageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto keychain = std::make_unique<MemoryKeychain>();
        m_keychain = keychain.get();
        Keychain::setShared(std::move(keychain));
        // A fresh session: also forgets what an earlier test left in memory after a refused write.
        for (const Entry &entry : credentials)
            entry.save(QJsonValue::Null, entry.key);
        for (const Entry &entry : displayValues)
            entry.save(QJsonValue::Null, entry.key);
        capturedLog.clear();
        m_previousHandler = qInstallMessageHandler(captureMessage);
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        m_keychain->setFailWrites(false);
        for (const Entry &entry : credentials)
            entry.save(QJsonValue::Null, entry.key);
        Keychain::setShared(nullptr);
    }

    std::optional<QString> keychainItem(const QString &key) const
    {
        return m_keychain->read(TokenManage::keychainService, key);
    }

    MemoryKeychain *m_keychain = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(TokenManageTest, CredentialMovesFromDefaultsToKeychainAndIsCleared)
{
    for (const Entry &entry : credentials) {
        SCOPED_TRACE(std::string(entry.key) + " through " + std::to_string(&entry - credentials));
        EXPECT_TRUE(entry.get().isUndefined()) << "fresh install";

        UserDefaults::setValue(entry.key, "left-by-older-version");
        EXPECT_EQ(entry.get(), QJsonValue("left-by-older-version"));

        entry.save("A1b2-secret", entry.key);
        EXPECT_EQ(entry.get(), QJsonValue("A1b2-secret"));
        EXPECT_EQ(keychainItem(entry.key), "A1b2-secret");
        EXPECT_FALSE(UserDefaults::contains(entry.key));

        entry.save(qint64(12345678901), entry.key);
        EXPECT_EQ(entry.get(), QJsonValue("12345678901")) << "a number is kept as its decimal text";

        entry.save("0012", entry.key);
        EXPECT_EQ(entry.get(), QJsonValue("0012")) << "leading zeros of a code are kept";

        UserDefaults::setValue(entry.key, "stale copy");
        entry.save(QJsonValue::Null, entry.key);
        EXPECT_TRUE(entry.get().isUndefined());
        EXPECT_FALSE(keychainItem(entry.key));
        EXPECT_FALSE(UserDefaults::contains(entry.key)) << "the fallback would bring the stale copy back";

        entry.save("again", entry.key);
        entry.save(QJsonValue(QJsonValue::Undefined), entry.key);
        EXPECT_TRUE(entry.get().isUndefined());
    }
}

TEST_F(TokenManageTest, RefusedKeychainStoreLosesNothingAndWritesNothingInTheClear)
{
    for (const Entry &entry : credentials) {
        SCOPED_TRACE(std::string(entry.key) + " through " + std::to_string(&entry - credentials));
        const struct
        {
            const char *where;
            bool inDefaults;
        } olds[] = {{"in the defaults", true}, {"in the keychain", false}};
        for (const auto &old : olds) {
            SCOPED_TRACE(old.where);
            if (old.inDefaults)
                UserDefaults::setValue(entry.key, "old-secret");
            else
                entry.save("old-secret", entry.key);
            m_keychain->setFailWrites(true);

            entry.save("new-secret", entry.key);
            EXPECT_EQ(entry.get(), QJsonValue("new-secret")) << "the session goes on with the new value";
            EXPECT_EQ(UserDefaults::contains(entry.key), old.inDefaults);
            if (old.inDefaults)
                EXPECT_EQ(UserDefaults::string(entry.key), "old-secret");
            else
                EXPECT_EQ(keychainItem(entry.key), "old-secret");
            EXPECT_FALSE(settingsFileContents().contains("new-secret"));

            m_keychain->setFailWrites(false);
            entry.save("newer-secret", entry.key);
            EXPECT_EQ(entry.get(), QJsonValue("newer-secret"));
            EXPECT_EQ(keychainItem(entry.key), "newer-secret");
            EXPECT_FALSE(UserDefaults::contains(entry.key));
            entry.save(QJsonValue::Null, entry.key);
        }
    }
    EXPECT_FALSE(capturedLog.isEmpty()) << "a refused store is reported";
    for (const QString &line : std::as_const(capturedLog))
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

TEST_F(TokenManageTest, RefusedKeychainDeleteStillClearsTheSession)
{
    TokenManage::saveImeiCode("device-code", "IMEICode");
    m_keychain->setFailWrites(true);

    TokenManage::saveImeiCode(QJsonValue::Null, "IMEICode");
    EXPECT_TRUE(TokenManage::getIMEICode().isUndefined()) << "a log-out holds for the rest of the session";
    EXPECT_FALSE(UserDefaults::contains("IMEICode"));
    for (const QString &line : std::as_const(capturedLog))
        EXPECT_FALSE(line.contains("device-code")) << line.toStdString();
}

TEST_F(TokenManageTest, DisplayValuesLiveInTheSettingsFile)
{
    m_keychain->setFailWrites(true); // they never touch the keychain
    const struct
    {
        QJsonValue saved;
        QString read;
    } values[] = {
        {QJsonValue("跑者小王"), "跑者小王"},
        {QJsonValue(qint64(12345678901)), "12345678901"},
        {QJsonValue(3), "3"},
        {QJsonValue("http://img.example/a b.png?x=1&y=2"), "http://img.example/a b.png?x=1&y=2"},
        {QJsonValue(""), ""},
    };
    for (const Entry &entry : displayValues) {
        SCOPED_TRACE(entry.key);
        for (const auto &value : values) {
            SCOPED_TRACE(value.read.toStdString());
            entry.save(value.saved, entry.key);
            EXPECT_EQ(entry.get(), QJsonValue(value.read));
            EXPECT_EQ(UserDefaults::string(entry.key), value.read);
            EXPECT_FALSE(keychainItem(entry.key));
        }
        EXPECT_TRUE(settingsFileContents().contains(QByteArray(entry.key) + "="));
        entry.save(QJsonValue::Null, entry.key);
        EXPECT_TRUE(entry.get().isUndefined());
        EXPECT_FALSE(UserDefaults::contains(entry.key));
    }
}

TEST_F(TokenManageTest, SettingsFileNeverHoldsCredentials)
{
    UserDefaults::setValue("Token", "token-from-older-version");
    TokenManage::saveToken("tok-7f3a9c", "Token");
    TokenManage::saveUserId(qint64(12345678901), "UserId");
    TokenManage::saveImeiCode("0098765", "IMEICode");
    m_keychain->setFailWrites(true);
    TokenManage::saveWXCode("wx-auth-51", "code");
    TokenManage::saveToken("tok-8b4d0e", "Token");
    TokenManage::saveUserNickName("小王", "nickName");

    const QByteArray settings = settingsFileContents();
    EXPECT_TRUE(settings.contains("UserId=12345678901"));
    for (const char *secret :
         {"token-from-older-version", "tok-7f3a9c", "0098765", "wx-auth-51", "tok-8b4d0e"})
        EXPECT_FALSE(settings.contains(secret)) << secret;
    EXPECT_EQ(TokenManage::getToken(), QJsonValue("tok-8b4d0e"));
    EXPECT_EQ(TokenManage::getIMEICode(), QJsonValue("0098765"));
    EXPECT_EQ(TokenManage::getWXCode(), QJsonValue("wx-auth-51"));
}

} // namespace
