/*
 * Reads and writes the one keychain item that holds the device identifier, always under the same
 * service and account.
 */
#include "session/DeviceIdentifier.h"

const QString DeviceIdentifier::service = QStringLiteral("com.vantio.KeyChain");
const QString DeviceIdentifier::account = QStringLiteral("IMEI");

std::optional<QString> DeviceIdentifier::read(platform::KeychainStore &keychain)
{
    std::optional<QString> value = keychain.read(service, account);
    // An item holding empty text counts as absent, so the caller makes and stores a fresh
    // identifier.
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

platform::KeychainResult DeviceIdentifier::store(platform::KeychainStore &keychain, const QString &value)
{
    return keychain.store(service, account, service, value, true);
}
