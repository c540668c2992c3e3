#pragma once

#include "platform/storage/KeychainStore.h"

#include <memory>

namespace platform {

// The process's keychain store: the file keychain in the app's data folder unless a test swapped it.
class Keychain
{
public:
    static KeychainStore &shared();
    // Replaces the shared store; nullptr brings back the file keychain.
    static void setShared(std::unique_ptr<KeychainStore> store);
};

} // namespace platform
