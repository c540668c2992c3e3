#pragma once

#include "app/AppServices.h"

#include <QTemporaryDir>
#include <memory>

namespace platform {
class MemoryKeychain;
class ScriptedPositionSource;
} // namespace platform

// The app's services for one test, made as main makes them but with nothing of the machine's: a keychain in
// memory, a settings file and a data folder of its own, the given server, WeChat not installed unless the
// test gives a client, and a scripted position source the test feeds.
class TestServices
{
public:
    explicit TestServices(const QString &baseUrl = {},
                          std::unique_ptr<platform::WeChatClient> weChat = nullptr);
    ~TestServices();

    AppServices &operator*() { return *m_services; }
    AppServices *operator->() { return m_services.get(); }
    AppServices &get() { return *m_services; }

    // The app as it starts next time on this test's device: the same settings file, data folder and server,
    // and WeChat not installed; its keychain is a new one in memory, which the test fills as it needs.
    std::unique_ptr<AppServices> nextStart() const;
    // Where the app keeps its files (the run reports under "run-reports").
    QString dataFolder() const;

    // The keychain, which a test may make refuse writes.
    platform::MemoryKeychain *keychain() const { return m_keychain; }
    // The location service's source, made with the service on first use.
    platform::ScriptedPositionSource *positions() const { return m_positions; }

private:
    AppServices::Setup setup() const;

    QTemporaryDir m_folder;
    QString m_baseUrl;
    platform::MemoryKeychain *m_keychain = nullptr;
    platform::ScriptedPositionSource *m_positions = nullptr;
    std::unique_ptr<AppServices> m_services;
};
