#include "session/DeviceIdentifier.h"

#include "platform/storage/Keychain.h"

using platform::Keychain;

const QString DeviceIdentifier::service = QStringLiteral("com.vantio.KeyChain");
const QString DeviceIdentifier::account = QStringLiteral("IMEI");

std::optional<QString> DeviceIdentifier::read()
{
    std::optional<QString> value = Keychain::shared().read(service, account);
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

platform::KeychainResult DeviceIdentifier::store(const QString &value)
{
    return Keychain::shared().store(service, account, service, value, true);
}
