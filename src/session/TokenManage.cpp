#include "session/TokenManage.h"

#include "net/ServerValue.h"
#include "platform/storage/Keychain.h"
#include "platform/storage/KeychainItems.h"
#include "platform/storage/UserDefaults.h"

#include <QDebug>
#include <QHash>

using platform::Keychain;
using platform::KeychainItems;
using platform::KeychainResult;
using platform::UserDefaults;

const QString TokenManage::keychainService = QStringLiteral("runquest.session");

namespace {

bool isCredential(const QString &key)
{
    return key == u"Token" || key == u"IMEICode" || key == u"code";
}

// Credentials the keychain refused to take (or to delete) in this process, by key; a null text stands for a
// credential cleared here. They are held in memory rather than written to the user defaults in the clear, so
// the session goes on with the newest value while the keychain keeps its old one.
QHash<QString, QString> &unsavedCredentials()
{
    static QHash<QString, QString> credentials;
    return credentials;
}

// The key names a credential; the value and the error (which the keychain never fills with a value) may be
// logged, the value itself never.
void logKeychainRefusal(const char *what, const QString &key, const KeychainResult &result)
{
    qWarning().noquote() << "TokenManage: the keychain could not" << what << key << "(" + result.error + ")"
                         << "- kept in memory for this session";
}

void saveCredential(const QString &text, const QString &key)
{
    if (text.isNull()) {
        const KeychainResult removed = Keychain::shared().remove(TokenManage::keychainService, key);
        // An older copy in the user defaults would otherwise come back through the fallback of get.
        UserDefaults::remove(key);
        if (removed.ok || removed.error == KeychainItems::itemNotFound) {
            unsavedCredentials().remove(key);
        } else {
            unsavedCredentials().insert(key, QString());
            logKeychainRefusal("delete", key, removed);
        }
        return;
    }
    const KeychainResult stored =
        Keychain::shared().store(TokenManage::keychainService, key, TokenManage::keychainService, text, true);
    if (!stored.ok) {
        // Whatever was stored before stays where it was; the new value lives on for this process only.
        unsavedCredentials().insert(key, text);
        logKeychainRefusal("store", key, stored);
        return;
    }
    unsavedCredentials().remove(key);
    UserDefaults::remove(key);
}

QJsonValue defaultsValue(const QString &key)
{
    if (!UserDefaults::contains(key))
        return QJsonValue(QJsonValue::Undefined);
    return QJsonValue(UserDefaults::string(key));
}

} // namespace

void TokenManage::save(const QJsonValue &value, const QString &key)
{
    const QString text = ServerValue::toText(value);
    if (isCredential(key)) {
        saveCredential(text, key);
    } else if (text.isNull()) {
        UserDefaults::remove(key);
    } else {
        UserDefaults::setValue(key, text);
    }
}

QJsonValue TokenManage::get(const QString &key)
{
    if (!isCredential(key))
        return defaultsValue(key);
    const auto unsaved = unsavedCredentials().constFind(key);
    if (unsaved != unsavedCredentials().constEnd())
        return unsaved->isNull() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(*unsaved);
    const std::optional<QString> stored = Keychain::shared().read(keychainService, key);
    if (stored && !stored->isEmpty())
        return QJsonValue(*stored);
    return defaultsValue(key);
}

void TokenManage::saveToken(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getToken()
{
    return get(QStringLiteral("Token"));
}

void TokenManage::saveWXToken(const QJsonValue &value, const QString &key)
{
    saveToken(value, key);
}

QJsonValue TokenManage::getWXToken()
{
    return getToken();
}

void TokenManage::saveUserId(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getUserId()
{
    return get(QStringLiteral("UserId"));
}

void TokenManage::saveImeiCode(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getIMEICode()
{
    return get(QStringLiteral("IMEICode"));
}

void TokenManage::saveWXCode(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getWXCode()
{
    return get(QStringLiteral("code"));
}

void TokenManage::saveUserNickName(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getUserNickName()
{
    return get(QStringLiteral("nickName"));
}

void TokenManage::savepersonID(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getPersonId()
{
    return get(QStringLiteral("personId"));
}

void TokenManage::saveHeaderImageUrl(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getHeaderImageUrl()
{
    return get(QStringLiteral("headerURL"));
}

void TokenManage::saveFriendHeaderImageURL(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getFriendHeaderImageURL()
{
    return get(QStringLiteral("friendHeadURL"));
}
