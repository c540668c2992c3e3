/*
 * Holds the process's keychain store in a function-local static, and makes a FileKeychain at first
 * use or after setShared was given nullptr.
 */
#include "platform/storage/Keychain.h"

#include "platform/storage/FileKeychain.h"

namespace platform {

namespace {

std::unique_ptr<KeychainStore> &sharedStore()
{
    static std::unique_ptr<KeychainStore> store;
    return store;
}

} // namespace

KeychainStore &Keychain::shared()
{
    std::unique_ptr<KeychainStore> &store = sharedStore();
    if (!store)
        store = std::make_unique<FileKeychain>();
    return *store;
}

void Keychain::setShared(std::unique_ptr<KeychainStore> store)
{
    sharedStore() = std::move(store);
}

} // namespace platform
