#pragma once

#include "net/HttpRequest.h"
#include "platform/storage/KeychainStore.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "platform/wechat/WeChatClient.h"
#include "services/RunReporter.h"
#include "services/SchoolRun.h"
#include "session/AppInfo.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "session/WeChatAuthState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class GeoNamesDirectory;
class LocationService;
class OfflineMapService;
class PositionSource;
} // namespace platform

// Everything the screens share, made once by main (and afresh by each test) and handed to the screen
// factories: the stores on the device, the session kept in them, the server and the run reports sent to it,
// WeChat, the location service, the offline city maps and the world's cities, what the login leaves for later
// screens, what is known of the signed-in player, and the storyboard. It outlives every screen.
class AppServices
{
public:
    // What a test may put in place of the machine's own; every part left empty is the app's.
    struct Setup
    {
        // The REST server's base URL; empty: the build's.
        QString baseUrl;
        // The keychain; null: the file keychain in the app's data folder.
        std::unique_ptr<platform::KeychainStore> keychain;
        // The settings file; empty: the app's own.
        QString settingsFile;
        // WeChat; null: the simulated client that RUNQUEST_WECHAT chooses.
        std::unique_ptr<platform::WeChatClient> weChat;
        // Makes the location service's source; null: the environment's (see LocationService::createSource).
        std::function<platform::PositionSource *()> positionSource;
        // Where the app keeps its files (the waiting run reports); empty: the app's data folder.
        QString dataFolder;
        // The city maps a new installation starts with; none: the build's.
        std::optional<QStringList> firstLaunchMaps;
    };

    explicit AppServices(Setup setup = {});
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    platform::KeychainStore &keychain() { return *m_keychain; }
    platform::UserDefaults &settings() { return m_settings; }
    TokenManage &session() { return m_session; }
    const HttpRequest &server() const { return m_server; }
    RunReporter &runReporter() { return m_runReporter; }
    platform::WeChatClient &weChat() { return *m_weChat; }
    WeChatAuthState &weChatAuthState() { return m_weChatAuthState; }
    // Made on first use, so positioning is not loaded before a screen needs it; it runs until stopped.
    platform::LocationService &location();
    // Made on first use (the app delegate uses it at launch), its launch work queued; it runs for the
    // process, so downloads outlive the screens. Its folder is "maps" in the data folder, its server the REST
    // server.
    platform::OfflineMapService &offlineMaps();
    platform::GeoNamesDirectory &geoNames() { return *m_geoNames; }
    AppInfo &appInfo() { return m_appInfo; }
    SchoolRun &schoolRun() { return m_schoolRun; }
    PlayerState &playerState() { return m_playerState; }
    // Reads the player again into playerState() (and the school-run rules into schoolRun()): for the menu,
    // and for a screen whose call's answer was lost.
    const PlayerRefresh &playerRefresh() const { return m_playerRefresh; }
    platform::Storyboard &storyboard() { return m_storyboard; }

private:
    std::unique_ptr<platform::KeychainStore> m_keychain;
    platform::UserDefaults m_settings;
    TokenManage m_session;
    HttpRequest m_server;
    RunReporter m_runReporter;
    std::unique_ptr<platform::WeChatClient> m_weChat;
    WeChatAuthState m_weChatAuthState;
    std::function<platform::PositionSource *()> m_positionSource;
    std::unique_ptr<platform::LocationService> m_location;
    QString m_baseUrl;
    QString m_dataFolder;
    QStringList m_firstLaunchMaps;
    std::unique_ptr<platform::GeoNamesDirectory> m_geoNames;
    std::unique_ptr<platform::OfflineMapService> m_offlineMaps;
    AppInfo m_appInfo;
    SchoolRun m_schoolRun;
    PlayerState m_playerState;
    PlayerRefresh m_playerRefresh;
    platform::Storyboard m_storyboard;
};
