#pragma once

#include "platform/storage/KeychainItems.h"
#include "platform/storage/KeychainStore.h"

namespace platform {

// A keychain store kept as one set of items, loaded and saved whole: a change is applied to the loaded items
// and kept only when saving them succeeds, so a failed write leaves every old value in place.
class ItemSetKeychain : public KeychainStore
{
public:
    std::optional<QString> read(const QString &service, const QString &account) override;
    KeychainResult store(const QString &service, const QString &account, const QString &label,
                         const QString &value, bool update) override;
    KeychainResult remove(const QString &service, const QString &account) override;

protected:
    // Nullopt, with the reason in error, when the items cannot be read.
    virtual std::optional<KeychainItems> load(QString *error) const = 0;
    virtual KeychainResult save(const KeychainItems &items) = 0;

private:
    template <typename Change> KeychainResult change(Change &&change);
};

} // namespace platform
