#pragma once

#include "platform/storage/KeychainResult.h"
#include "platform/storage/KeychainStore.h"

#include <QString>
#include <optional>

// The identifier the WeChat login sends as "IMEI": one keychain item, written once with the device UUID and
// never deleted, so it outlives a log-out.
class DeviceIdentifier
{
public:
    static const QString service; // "com.vantio.KeyChain", also the item's label
    static const QString account; // "IMEI"

    // Nullopt when there is no item or it holds no text.
    static std::optional<QString> read(platform::KeychainStore &keychain);
    // Adds the item, or replaces its value.
    static platform::KeychainResult store(platform::KeychainStore &keychain, const QString &value);
};
