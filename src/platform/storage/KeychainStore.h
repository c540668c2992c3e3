#pragma once

#include "platform/storage/KeychainResult.h"

#include <QString>
#include <optional>

namespace platform {

// Generic-password items, one per (service, account). Values are secrets: implementations never log them.
class KeychainStore
{
public:
    virtual ~KeychainStore() = default;

    virtual std::optional<QString> read(const QString &service, const QString &account) = 0;
    // Adds a new item. Onto an existing one it replaces the value (and label) when update is true, and fails
    // with "duplicate item" otherwise.
    virtual KeychainResult store(const QString &service, const QString &account, const QString &label,
                                 const QString &value, bool update) = 0;
    // Fails with "item not found" when there is no such item.
    virtual KeychainResult remove(const QString &service, const QString &account) = 0;
};

} // namespace platform
