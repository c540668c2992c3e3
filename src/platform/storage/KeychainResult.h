#pragma once

#include <QString>

namespace platform {

// The outcome of a keychain write: ok, or why not.
struct KeychainResult
{
    bool ok = false;
    QString error;

    static KeychainResult success() { return {true, {}}; }
    static KeychainResult failure(QString error) { return {false, std::move(error)}; }
};

} // namespace platform
