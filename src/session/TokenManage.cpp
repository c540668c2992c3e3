/*
 * Routes each session key to its store: credentials go to the keychain under one service, with an
 * in-memory override when the keychain refuses, and every other key goes to the user defaults.
 * save turns the value into text first, and a null text means removal. get reads a credential from
 * the override, then the keychain, then the defaults, so a copy left in the defaults still answers
 * until the next save moves it.
 */
#include "session/TokenManage.h"

#include "net/ServerValue.h"
#include "platform/storage/KeychainItems.h"
#include "platform/storage/KeychainStore.h"
#include "platform/storage/UserDefaults.h"

#include <QDebug>
#include <QHash>

using platform::KeychainItems;
using platform::KeychainResult;

const QString TokenManage::keychainService = QStringLiteral("runquest.session");

namespace {

// Exact, case-sensitive match; any other key, "UserId" or "nickName" for instance, is kept only in
// the user defaults.
bool isCredential(const QString &key)
{
    return key == u"Token" || key == u"IMEICode" || key == u"code";
}

// The key names a credential; the value and the error (which the keychain never fills with a value) may be
// logged, the value itself never.
void logKeychainRefusal(const char *what, const QString &key, const KeychainResult &result)
{
    qWarning().noquote() << "TokenManage: the keychain could not" << what << key << "(" + result.error + ")"
                         << "- kept in memory for this session";
}

} // namespace

TokenManage::TokenManage(platform::KeychainStore &keychain, platform::UserDefaults &defaults)
    : m_keychain(keychain), m_defaults(defaults)
{}

void TokenManage::saveCredential(const QString &text, const QString &key)
{
    // A null text is a removal. The defaults copy goes whatever the keychain answers, and a
    // keychain failure leaves a null marker, so get reports undefined instead of the old keychain
    // value.
    if (text.isNull()) {
        const KeychainResult removed = m_keychain.remove(keychainService, key);
        // An older copy in the user defaults would otherwise come back through the fallback of get.
        m_defaults.remove(key);
        // A missing item already counts as deleted, so it clears any marker rather than keeping
        // one.
        if (removed.ok || removed.error == KeychainItems::itemNotFound) {
            m_unsavedCredentials.remove(key);
        } else {
            m_unsavedCredentials.insert(key, QString());
            logKeychainRefusal("delete", key, removed);
        }
        return;
    }
    const KeychainResult stored = m_keychain.store(keychainService, key, keychainService, text, true);
    if (!stored.ok) {
        // Whatever was stored before stays where it was; the new value lives on for this process only.
        m_unsavedCredentials.insert(key, text);
        logKeychainRefusal("store", key, stored);
        return;
    }
    // Once the keychain holds the value, the override and any older defaults copy are dropped, so
    // get reads the keychain.
    m_unsavedCredentials.remove(key);
    m_defaults.remove(key);
}

QJsonValue TokenManage::defaultsValue(const QString &key) const
{
    // Undefined rather than an empty string, so a key never set is told apart from one saved as
    // empty text.
    if (!m_defaults.contains(key))
        return QJsonValue(QJsonValue::Undefined);
    return QJsonValue(m_defaults.string(key));
}

void TokenManage::save(const QJsonValue &value, const QString &key)
{
    const QString text = ServerValue::toText(value);
    if (isCredential(key)) {
        saveCredential(text, key);
    } else if (text.isNull()) {
        m_defaults.remove(key);
    } else {
        m_defaults.setValue(key, text);
    }
}

QJsonValue TokenManage::get(const QString &key) const
{
    if (!isCredential(key))
        return defaultsValue(key);
    // A marker from a refused save or delete wins over the keychain, which still holds the older
    // value.
    const auto unsaved = m_unsavedCredentials.constFind(key);
    if (unsaved != m_unsavedCredentials.constEnd())
        return unsaved->isNull() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(*unsaved);
    const std::optional<QString> stored = m_keychain.read(keychainService, key);
    // An empty keychain value is treated like none and falls back to the defaults.
    if (stored && !stored->isEmpty())
        return QJsonValue(*stored);
    return defaultsValue(key);
}

void TokenManage::saveToken(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getToken() const
{
    return get(QStringLiteral("Token"));
}

void TokenManage::saveWXToken(const QJsonValue &value, const QString &key)
{
    saveToken(value, key);
}

QJsonValue TokenManage::getWXToken() const
{
    return getToken();
}

void TokenManage::saveUserId(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getUserId() const
{
    return get(QStringLiteral("UserId"));
}

void TokenManage::saveImeiCode(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getIMEICode() const
{
    return get(QStringLiteral("IMEICode"));
}

void TokenManage::saveWXCode(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getWXCode() const
{
    return get(QStringLiteral("code"));
}

void TokenManage::saveUserNickName(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getUserNickName() const
{
    return get(QStringLiteral("nickName"));
}

void TokenManage::savepersonID(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getPersonId() const
{
    return get(QStringLiteral("personId"));
}

void TokenManage::saveHeaderImageUrl(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getHeaderImageUrl() const
{
    return get(QStringLiteral("headerURL"));
}

void TokenManage::saveFriendHeaderImageURL(const QJsonValue &value, const QString &key)
{
    save(value, key);
}

QJsonValue TokenManage::getFriendHeaderImageURL() const
{
    return get(QStringLiteral("friendHeadURL"));
}

void TokenManage::endSession()
{
    // Saving undefined takes each key through the removal path, so credentials leave the keychain
    // and any defaults copy as well.
    for (const char *key :
         {"Token", "UserId", "IMEICode", "code", "nickName", "personId", "headerURL", "friendHeadURL"})
        save(QJsonValue(QJsonValue::Undefined), QString::fromLatin1(key));
}
