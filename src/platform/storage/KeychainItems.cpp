/*
 * Keeps the items in a map keyed by (service, account), each with a label and a value, and
 * converts them to and from a JSON object holding an "items" array. store adds an item, or
 * replaces it when update is set; a refused add and a missing item report fixed error texts.
 */
#include "platform/storage/KeychainItems.h"

#include <QJsonArray>

namespace platform {

const QString KeychainItems::duplicateItem = QStringLiteral("duplicate item");
const QString KeychainItems::itemNotFound = QStringLiteral("item not found");

std::optional<QString> KeychainItems::read(const QString &service, const QString &account) const
{
    const auto item = m_items.find({service, account});
    if (item == m_items.end())
        return std::nullopt;
    return item->second.value;
}

KeychainResult KeychainItems::store(const QString &service, const QString &account, const QString &label,
                                    const QString &value, bool update)
{
    // try_emplace leaves an existing item untouched, so without update the old label and value
    // stay.
    const auto [item, added] = m_items.try_emplace({service, account}, Item{label, value});
    if (added)
        return KeychainResult::success();
    if (!update)
        return KeychainResult::failure(duplicateItem);
    item->second = Item{label, value};
    return KeychainResult::success();
}

KeychainResult KeychainItems::remove(const QString &service, const QString &account)
{
    // Erasing by key removes 0 or 1 items, so 0 means there was nothing to remove.
    if (m_items.erase({service, account}) == 0)
        return KeychainResult::failure(itemNotFound);
    return KeychainResult::success();
}

QJsonObject KeychainItems::toJson() const
{
    QJsonArray items;
    for (const auto &[key, item] : m_items) {
        items.append(QJsonObject{
            {"service", key.first}, {"account", key.second}, {"label", item.label}, {"value", item.value}});
    }
    return QJsonObject{{"items", items}};
}

std::optional<KeychainItems> KeychainItems::fromJson(const QJsonObject &json)
{
    const QJsonValue items = json.value("items");
    if (!items.isArray())
        return std::nullopt;
    KeychainItems keychain;
    for (const QJsonValue &entry : items.toArray()) {
        const QJsonObject item = entry.toObject();
        const QJsonValue service = item.value("service");
        const QJsonValue account = item.value("account");
        const QJsonValue value = item.value("value");
        // Only service, account and value must be strings, and one bad entry fails the whole load;
        // a missing label becomes empty.
        if (!service.isString() || !account.isString() || !value.isString())
            return std::nullopt;
        // insert_or_assign: when a (service, account) pair appears twice in the file, the later
        // entry wins.
        keychain.m_items.insert_or_assign({service.toString(), account.toString()},
                                          Item{item.value("label").toString(), value.toString()});
    }
    return keychain;
}

} // namespace platform
