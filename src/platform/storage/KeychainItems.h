#pragma once

#include "platform/storage/KeychainResult.h"

#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace platform {

// The items of a keychain as a value, with the rules every store follows; the stores only add where the
// items are kept.
class KeychainItems
{
public:
    static const QString duplicateItem;
    static const QString itemNotFound;

    std::optional<QString> read(const QString &service, const QString &account) const;
    KeychainResult store(const QString &service, const QString &account, const QString &label,
                         const QString &value, bool update);
    KeychainResult remove(const QString &service, const QString &account);

    QJsonObject toJson() const;
    // Nullopt when the object is not a keychain as toJson writes it.
    static std::optional<KeychainItems> fromJson(const QJsonObject &json);

private:
    struct Item
    {
        QString label;
        QString value;
    };
    std::map<std::pair<QString, QString>, Item> m_items;
};

} // namespace platform
