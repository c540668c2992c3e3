/*
 * Every call loads the whole item set afresh. read only looks an item up, while store and remove
 * go through change, which edits the loaded copy and saves it only when the edit succeeds.
 */
#include "platform/storage/ItemSetKeychain.h"

#include <QDebug>

namespace platform {

std::optional<QString> ItemSetKeychain::read(const QString &service, const QString &account)
{
    QString error;
    const std::optional<KeychainItems> items = load(&error);
    if (!items) {
        // A load failure is logged and then reads as a missing item, so the caller cannot tell the
        // two apart.
        qWarning().noquote() << "Keychain:" << error;
        return std::nullopt;
    }
    return items->read(service, account);
}

KeychainResult ItemSetKeychain::store(const QString &service, const QString &account, const QString &label,
                                      const QString &value, bool update)
{
    return change([&](KeychainItems &items) { return items.store(service, account, label, value, update); });
}

KeychainResult ItemSetKeychain::remove(const QString &service, const QString &account)
{
    return change([&](KeychainItems &items) { return items.remove(service, account); });
}

template <typename Change> KeychainResult ItemSetKeychain::change(Change &&change)
{
    QString error;
    std::optional<KeychainItems> items = load(&error);
    if (!items)
        return KeychainResult::failure(error);
    const KeychainResult result = change(*items);
    // A refused edit, such as a duplicate stored without update, returns before save, so what is
    // stored stays untouched.
    if (!result.ok)
        return result;
    return save(*items);
}

} // namespace platform
