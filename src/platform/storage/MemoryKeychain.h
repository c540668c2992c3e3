#pragma once

#include "platform/storage/ItemSetKeychain.h"

namespace platform {

// The keychain held in memory, for tests: the same rules as the file keychain, and writes that can be made to
// fail to exercise what callers do when the keychain refuses.
class MemoryKeychain : public ItemSetKeychain
{
public:
    static const QString writeFailed;

    // While set, every store and remove that would change something fails with writeFailed instead.
    void setFailWrites(bool fail) { m_failWrites = fail; }

protected:
    std::optional<KeychainItems> load(QString *error) const override;
    KeychainResult save(const KeychainItems &items) override;

private:
    KeychainItems m_items;
    bool m_failWrites = false;
};

} // namespace platform
