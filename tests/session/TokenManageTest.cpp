/*
 * Checks that TokenManage keeps credentials in the keychain and display values in the settings
 * file, driving every check through tables of save and get member pointers so each entry runs the
 * same steps. The fixture builds a MemoryKeychain and a UserDefaults file in a temporary folder,
 * hands both to one TokenManage, and captures log lines. A credential left in the defaults is read
 * as a fallback and moved into the keychain on the next save; a refused keychain write keeps the
 * new value in memory only; saving Null or Undefined clears the value from every store.
 */
#include "session/TokenManage.h"

#include "platform/storage/MemoryKeychain.h"
#include "platform/storage/UserDefaults.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <span>

using platform::MemoryKeychain;
using platform::UserDefaults;

namespace {

using Save = void (TokenManage::*)(const QJsonValue &, const QString &);
using Get = QJsonValue (TokenManage::*)() const;

// One stored value: the key passed to the save method and looked up in both stores, with the
// member functions that write and read it.
struct Entry
{
    const char *key;
    Save save;
    Get get;
};

// Both token entries use the key "Token", so each pass over this table must end with the value
// cleared, or the next entry would start from the one before.
const Entry credentials[] = {
    {"Token", &TokenManage::saveToken, &TokenManage::getToken},
    {"Token", &TokenManage::saveWXToken, &TokenManage::getWXToken},
    {"IMEICode", &TokenManage::saveImeiCode, &TokenManage::getIMEICode},
    {"code", &TokenManage::saveWXCode, &TokenManage::getWXCode},
};

// Values shown on screen, which live in the settings file and never in the keychain.
const Entry displayValues[] = {
    {"UserId", &TokenManage::saveUserId, &TokenManage::getUserId},
    {"nickName", &TokenManage::saveUserNickName, &TokenManage::getUserNickName},
    {"personId", &TokenManage::savepersonID, &TokenManage::getPersonId},
    {"headerURL", &TokenManage::saveHeaderImageUrl, &TokenManage::getHeaderImageUrl},
    {"friendHeadURL", &TokenManage::saveFriendHeaderImageURL, &TokenManage::getFriendHeaderImageURL},
};

class TokenManageTest : public ::testing::Test
{
protected:
    // The entry's own key goes in as the second argument, the way callers pass the storage key by
    // hand.
    void save(const Entry &entry, const QJsonValue &value) { (session.*entry.save)(value, entry.key); }
    QJsonValue get(const Entry &entry) const { return (session.*entry.get)(); }

    // Reads the keychain directly, under TokenManage's service name, to see what was really stored
    // rather than what the session holds in memory.
    std::optional<QString> keychainItem(const QString &key)
    {
        return keychain.read(TokenManage::keychainService, key);
    }

    // An unopenable file reads as empty, as before any value has been written, so the contains()
    // checks on it still hold.
    QByteArray settingsFileContents() const
    {
        QFile file(defaults.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are built in this order: the folder before the path taken from it, and the keychain
    // and defaults before the TokenManage that takes both.
    QTemporaryDir folder;
    MemoryKeychain keychain;
    UserDefaults defaults{folder.filePath("runquest.conf")};
    TokenManage session{keychain, defaults};
    LogCapture log;
};

TEST_F(TokenManageTest, CredentialMovesFromDefaultsToKeychainAndIsCleared)
{
    for (const Entry &entry : credentials) {
        // The entry's index keeps the two "Token" entries apart in a failure message.
        SCOPED_TRACE(std::string(entry.key) + " through " + std::to_string(&entry - credentials));
        EXPECT_TRUE(get(entry).isUndefined()) << "fresh install";

        // A value written straight into the defaults stands for one an earlier install left there;
        // get falls back to it.
        defaults.setValue(entry.key, "left-by-older-version");
        EXPECT_EQ(get(entry), QJsonValue("left-by-older-version"));

        save(entry, "A1b2-secret");
        EXPECT_EQ(get(entry), QJsonValue("A1b2-secret"));
        EXPECT_EQ(keychainItem(entry.key), "A1b2-secret");
        EXPECT_FALSE(defaults.contains(entry.key));

        // 12345678901 does not fit in 32 bits, so this also checks the number is not cut.
        save(entry, qint64(12345678901));
        EXPECT_EQ(get(entry), QJsonValue("12345678901")) << "a number is kept as its decimal text";

        save(entry, "0012");
        EXPECT_EQ(get(entry), QJsonValue("0012")) << "leading zeros of a code are kept";

        // The stale defaults copy is written just before clearing, so a clear that left it would
        // let get fall back to it.
        defaults.setValue(entry.key, "stale copy");
        save(entry, QJsonValue::Null);
        EXPECT_TRUE(get(entry).isUndefined());
        EXPECT_FALSE(keychainItem(entry.key));
        EXPECT_FALSE(defaults.contains(entry.key)) << "the fallback would bring the stale copy back";

        save(entry, "again");
        // Undefined clears just as Null does.
        save(entry, QJsonValue(QJsonValue::Undefined));
        EXPECT_TRUE(get(entry).isUndefined());
    }
}

TEST_F(TokenManageTest, RefusedKeychainStoreLosesNothingAndWritesNothingInTheClear)
{
    for (const Entry &entry : credentials) {
        SCOPED_TRACE(std::string(entry.key) + " through " + std::to_string(&entry - credentials));
        // The old secret starts either in the defaults, where an earlier install left it, or in
        // the keychain from a save that worked.
        const struct
        {
            const char *where;
            bool inDefaults;
        } olds[] = {{"in the defaults", true}, {"in the keychain", false}};
        for (const auto &old : olds) {
            SCOPED_TRACE(old.where);
            if (old.inDefaults)
                defaults.setValue(entry.key, "old-secret");
            else
                save(entry, "old-secret");
            // Every keychain write, delete included, fails from here on.
            keychain.setFailWrites(true);

            save(entry, "new-secret");
            EXPECT_EQ(get(entry), QJsonValue("new-secret")) << "the session goes on with the new value";
            // The old value stays where it was: a failed move takes nothing out of the defaults
            // and overwrites nothing in the keychain.
            EXPECT_EQ(defaults.contains(entry.key), old.inDefaults);
            if (old.inDefaults)
                EXPECT_EQ(defaults.string(entry.key), "old-secret");
            else
                EXPECT_EQ(keychainItem(entry.key), "old-secret");
            // The new value must not reach the settings file as a fallback.
            EXPECT_FALSE(settingsFileContents().contains("new-secret"));

            keychain.setFailWrites(false);
            save(entry, "newer-secret");
            EXPECT_EQ(get(entry), QJsonValue("newer-secret"));
            EXPECT_EQ(keychainItem(entry.key), "newer-secret");
            EXPECT_FALSE(defaults.contains(entry.key));
            // Clears the entry so the next pass starts from nothing.
            save(entry, QJsonValue::Null);
        }
    }
    // Checked after all passes: at least one refusal is logged, and no log line carries a secret.
    EXPECT_FALSE(log.lines().isEmpty()) << "a refused store is reported";
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

TEST_F(TokenManageTest, RefusedKeychainDeleteStillClearsTheSession)
{
    session.saveImeiCode("device-code", "IMEICode");
    // A refused write also refuses the delete that a Null save makes.
    keychain.setFailWrites(true);

    session.saveImeiCode(QJsonValue::Null, "IMEICode");
    EXPECT_TRUE(session.getIMEICode().isUndefined()) << "a log-out holds for the rest of the session";
    EXPECT_FALSE(defaults.contains("IMEICode"));
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("device-code")) << line.toStdString();
}

// A log-out leaves nothing of the player: every credential, one the keychain refused and holds only in
// memory included, and every display value; the device's own settings stay.
TEST_F(TokenManageTest, EndSessionForgetsEveryValueOfThePlayer)
{
    // The second pass saves a token after the keychain starts refusing, so that token exists only
    // in memory when the session ends.
    for (const bool keychainRefuses : {false, true}) {
        SCOPED_TRACE(keychainRefuses ? "keychain refusing" : "keychain working");
        // A device setting that endSession must leave in place.
        defaults.setValue("isMusicOpen", true);
        for (const Entry &entry : credentials)
            save(entry, "player-secret");
        for (const Entry &entry : displayValues)
            save(entry, "player-value");
        keychain.setFailWrites(keychainRefuses);
        if (keychainRefuses)
            session.saveToken("held-in-memory", "Token");

        session.endSession();
        for (const auto &entries :
             {std::span<const Entry>(credentials), std::span<const Entry>(displayValues)}) {
            for (const Entry &entry : entries) {
                SCOPED_TRACE(entry.key);
                EXPECT_TRUE(get(entry).isUndefined());
                EXPECT_FALSE(defaults.contains(entry.key));
            }
        }
        EXPECT_TRUE(defaults.value("isMusicOpen").toBool());
        // Lets the keychain work again for the next pass.
        keychain.setFailWrites(false);
    }
}

TEST_F(TokenManageTest, DisplayValuesLiveInTheSettingsFile)
{
    // With keychain writes failing, any display value that went through the keychain would show up
    // here.
    keychain.setFailWrites(true); // they never touch the keychain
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
            save(entry, value.saved);
            EXPECT_EQ(get(entry), QJsonValue(value.read));
            EXPECT_EQ(defaults.string(entry.key), value.read);
            EXPECT_FALSE(keychainItem(entry.key));
        }
        // After the saves the file holds a key= line for the entry, so the value is really on
        // disk.
        EXPECT_TRUE(settingsFileContents().contains(QByteArray(entry.key) + "="));
        save(entry, QJsonValue::Null);
        EXPECT_TRUE(get(entry).isUndefined());
        EXPECT_FALSE(defaults.contains(entry.key));
    }
}

TEST_F(TokenManageTest, SettingsFileNeverHoldsCredentials)
{
    // Mixes a stale token from the defaults, saves that work, and saves the keychain refuses, then
    // reads the raw file text.
    defaults.setValue("Token", "token-from-older-version");
    session.saveToken("tok-7f3a9c", "Token");
    session.saveUserId(qint64(12345678901), "UserId");
    session.saveImeiCode("0098765", "IMEICode");
    keychain.setFailWrites(true);
    session.saveWXCode("wx-auth-51", "code");
    session.saveToken("tok-8b4d0e", "Token");
    session.saveUserNickName("小王", "nickName");

    const QByteArray settings = settingsFileContents();
    // The user id, a display value, is written as its decimal text.
    EXPECT_TRUE(settings.contains("UserId=12345678901"));
    for (const char *secret :
         {"token-from-older-version", "tok-7f3a9c", "0098765", "wx-auth-51", "tok-8b4d0e"})
        EXPECT_FALSE(settings.contains(secret)) << secret;
    // Values the keychain refused still read back from memory.
    EXPECT_EQ(session.getToken(), QJsonValue("tok-8b4d0e"));
    EXPECT_EQ(session.getIMEICode(), QJsonValue("0098765"));
    EXPECT_EQ(session.getWXCode(), QJsonValue("wx-auth-51"));
}

} // namespace
