#pragma once

#include <QJsonValue>
#include <QString>

// The session kept on the device between launches. Each save writes through at once and each get reads
// afresh.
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

    static void saveToken(const QJsonValue &value, const QString &key);
    static QJsonValue getToken();
    // Second names of saveToken/getToken.
    static void saveWXToken(const QJsonValue &value, const QString &key);
    static QJsonValue getWXToken();

    static void saveUserId(const QJsonValue &value, const QString &key);
    static QJsonValue getUserId();

    static void saveImeiCode(const QJsonValue &value, const QString &key);
    static QJsonValue getIMEICode();

    // The WeChat authorisation code waiting to be used.
    static void saveWXCode(const QJsonValue &value, const QString &key);
    static QJsonValue getWXCode();

    static void saveUserNickName(const QJsonValue &value, const QString &key);
    static QJsonValue getUserNickName();

    static void savepersonID(const QJsonValue &value, const QString &key);
    static QJsonValue getPersonId();

    static void saveHeaderImageUrl(const QJsonValue &value, const QString &key);
    static QJsonValue getHeaderImageUrl();

    static void saveFriendHeaderImageURL(const QJsonValue &value, const QString &key);
    static QJsonValue getFriendHeaderImageURL();

private:
    // The storage follows the key given, so a save and the get of the same key always agree.
    static void save(const QJsonValue &value, const QString &key);
    static QJsonValue get(const QString &key);
};
