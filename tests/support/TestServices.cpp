#include "support/TestServices.h"

#include "platform/location/ScriptedPositionSource.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/wechat/SimulatedWeChatClient.h"

TestServices::TestServices(const QString &baseUrl, std::unique_ptr<platform::WeChatClient> weChat)
{
    AppServices::Setup setup;
    setup.baseUrl = baseUrl;
    auto keychain = std::make_unique<platform::MemoryKeychain>();
    m_keychain = keychain.get();
    setup.keychain = std::move(keychain);
    setup.settingsFile = m_folder.filePath(QStringLiteral("runquest.conf"));
    setup.weChat = weChat ? std::move(weChat)
                          : std::make_unique<platform::SimulatedWeChatClient>(
                                platform::SimulatedWeChatClient::Mode::NotInstalled);
    setup.positionSource = [this] { return m_positions = new platform::ScriptedPositionSource; };
    m_services = std::make_unique<AppServices>(std::move(setup));
}

TestServices::~TestServices() = default;
