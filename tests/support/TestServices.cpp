/*
 * Builds the AppServices a test uses from one Setup. setup() supplies the base URL, a settings
 * file and data folder inside this object's temporary folder, and a not-installed chat client. The
 * constructor then puts in an in-memory keychain and a position-source factory, keeping pointers
 * to both for the test. nextStart reuses setup(), so a second instance sees the same files but has
 * neither of those kept objects.
 */
#include "support/TestServices.h"

#include "platform/location/ScriptedPositionSource.h"
#include "platform/storage/MemoryKeychain.h"
#include "platform/wechat/SimulatedWeChatClient.h"

TestServices::TestServices(const QString &baseUrl, std::unique_ptr<platform::WeChatClient> weChat)
    : m_baseUrl(baseUrl)
{
    AppServices::Setup setup = this->setup();
    auto keychain = std::make_unique<platform::MemoryKeychain>();
    // The raw pointer is taken before the unique_ptr is moved, since the unique_ptr is empty
    // afterwards.
    m_keychain = keychain.get();
    setup.keychain = std::move(keychain);
    // Without a given client, the not-installed one from setup() stays.
    if (weChat)
        setup.weChat = std::move(weChat);
    // The factory records the source it makes, so positions() stays null until the factory first
    // runs.
    setup.positionSource = [this] { return m_positions = new platform::ScriptedPositionSource; };
    m_services = std::make_unique<AppServices>(std::move(setup));
}

TestServices::~TestServices() = default;

std::unique_ptr<AppServices> TestServices::nextStart() const
{
    AppServices::Setup setup = this->setup();
    setup.keychain = std::make_unique<platform::MemoryKeychain>();
    // This source is not recorded, so positions() never points at the next start's source.
    setup.positionSource = [] { return new platform::ScriptedPositionSource; };
    return std::make_unique<AppServices>(std::move(setup));
}

QString TestServices::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

AppServices::Setup TestServices::setup() const
{
    AppServices::Setup setup;
    setup.baseUrl = m_baseUrl;
    setup.settingsFile = m_folder.filePath(QStringLiteral("runquest.conf"));
    setup.dataFolder = dataFolder();
    // A test installs the city maps it needs.
    setup.firstLaunchMaps = QStringList();
    setup.weChat = std::make_unique<platform::SimulatedWeChatClient>(
        platform::SimulatedWeChatClient::Mode::NotInstalled);
    return setup;
}
