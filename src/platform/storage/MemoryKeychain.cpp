/*
 * Keeps the keychain items as a value in memory: load hands them back and save replaces them,
 * unless writes are set to fail.
 */
#include "platform/storage/MemoryKeychain.h"

namespace platform {

const QString MemoryKeychain::writeFailed = QStringLiteral("write failed");

std::optional<KeychainItems> MemoryKeychain::load(QString *) const
{
    // Never fails, so the error out-parameter is left untouched.
    return m_items;
}

KeychainResult MemoryKeychain::save(const KeychainItems &items)
{
    if (m_failWrites)
        return KeychainResult::failure(writeFailed);
    m_items = items;
    return KeychainResult::success();
}

} // namespace platform
