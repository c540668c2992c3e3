#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

namespace platform {
class KeychainStore;
class UserDefaults;
} // namespace platform

// The session kept on the device between launches, in the keychain and the user defaults it is given. Each
// save writes through at once and each get reads afresh.
//
// The credentials "Token", "IMEICode" and "code" let their holder act as the user, so they live in the
// keychain; the display values live in the user defaults. A credential left in the user defaults by an older
// version is still read, and moves to the keychain at its next save.
//
// A save takes the value as the server sent it or the caller has it (text or number); none (undefined or
// null), or a value with no text form (an object or array), removes the key. The store keeps no types: a get
// gives the value's text form (12 → "12"), or undefined when there is none, so readers go through
// ServerValue.
class TokenManage
{
public:
    // Where the credentials are kept: service keychainService, the key as the account.
    static const QString keychainService;

    TokenManage(platform::KeychainStore &keychain, platform::UserDefaults &defaults);
    TokenManage(const TokenManage &) = delete;
    TokenManage &operator=(const TokenManage &) = delete;

    void saveToken(const QJsonValue &value, const QString &key);
    QJsonValue getToken() const;
    // Second names of saveToken/getToken.
    void saveWXToken(const QJsonValue &value, const QString &key);
    QJsonValue getWXToken() const;

    void saveUserId(const QJsonValue &value, const QString &key);
    QJsonValue getUserId() const;

    void saveImeiCode(const QJsonValue &value, const QString &key);
    QJsonValue getIMEICode() const;

    // The WeChat authorisation code waiting to be used.
    void saveWXCode(const QJsonValue &value, const QString &key);
    QJsonValue getWXCode() const;

    void saveUserNickName(const QJsonValue &value, const QString &key);
    QJsonValue getUserNickName() const;

    void savepersonID(const QJsonValue &value, const QString &key);
    QJsonValue getPersonId() const;

    void saveHeaderImageUrl(const QJsonValue &value, const QString &key);
    QJsonValue getHeaderImageUrl() const;

    void saveFriendHeaderImageURL(const QJsonValue &value, const QString &key);
    QJsonValue getFriendHeaderImageURL() const;

    // A log-out: every value of the session goes, the credentials (a WeChat code waiting included) and the
    // player's display values alike, so nothing of this player is read in the next one's session.
    void endSession();

private:
    // The storage follows the key given, so a save and the get of the same key always agree.
    void save(const QJsonValue &value, const QString &key);
    QJsonValue get(const QString &key) const;
    void saveCredential(const QString &text, const QString &key);
    QJsonValue defaultsValue(const QString &key) const;

    platform::KeychainStore &m_keychain;
    platform::UserDefaults &m_defaults;
    // Credentials the keychain refused to take (or to delete), by key; a null text stands for a credential
    // cleared here. They are held in memory rather than written to the user defaults in the clear, so the
    // session goes on with the newest value while the keychain keeps its old one.
    QHash<QString, QString> m_unsavedCredentials;
};
