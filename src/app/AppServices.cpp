/*
 * Builds the shared services in the constructor's initialiser list. Members start in the order the
 * header declares them, so each may use those above it: the session uses the keychain and
 * settings, the run reporter the server and session, and the player refresh the server, session,
 * player state and school-run rules. Tests replace parts through Setup, and the location and
 * offline map services wait until they are first asked for.
 */
#include "app/AppServices.h"

#include "platform/app/BuildSettings.h"
#include "platform/location/LocationService.h"
#include "platform/map/GeoNamesDirectory.h"
#include "platform/map/OfflineMapService.h"
#include "platform/storage/FileKeychain.h"
#include "platform/wechat/SimulatedWeChatClient.h"

#include <QDir>
#include <QStandardPaths>

namespace {

template <typename Part, typename Made> std::unique_ptr<Part> orElse(std::unique_ptr<Part> given, Made make)
{
    // The factory runs only when nothing was given, so a test's part never has the default built
    // beside it.
    return given ? std::move(given) : make();
}

QString folderOrAppData(const QString &given)
{
    return given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : given;
}

} // namespace

// The server's token lambda reads the session each time it is called, not once here.
AppServices::AppServices(Setup setup)
    : m_keychain(
          orElse(std::move(setup.keychain), [] { return std::make_unique<platform::FileKeychain>(); })),
      m_settings(setup.settingsFile.isEmpty() ? platform::UserDefaults()
                                              : platform::UserDefaults(setup.settingsFile)),
      m_session(*m_keychain, m_settings),
      m_server(setup.baseUrl.isEmpty() ? platform::BuildSettings::baseUrl() : setup.baseUrl,
               [this] { return m_session.getToken(); }),
      m_runReporter(m_server, m_session,
                    QDir(folderOrAppData(setup.dataFolder)).filePath(QStringLiteral("run-reports"))),
      m_weChat(orElse(std::move(setup.weChat),
                      [] {
                          return std::make_unique<platform::SimulatedWeChatClient>(
                              platform::SimulatedWeChatClient::modeFromEnvironment());
                      })),
      m_positionSource(std::move(setup.positionSource)),
      m_baseUrl(setup.baseUrl.isEmpty() ? platform::BuildSettings::baseUrl() : setup.baseUrl),
      m_dataFolder(folderOrAppData(setup.dataFolder)),
      m_firstLaunchMaps(setup.firstLaunchMaps.value_or(platform::BuildSettings::firstLaunchMaps())),
      m_geoNames(std::make_unique<platform::GeoNamesDirectory>()),
      m_playerRefresh(m_server, m_session, m_playerState, m_schoolRun)
{
    // An accepted report has counted the run's coins on the server, whichever screen is left to show them.
    QObject::connect(&m_runReporter, &RunReporter::accepted, &m_playerState,
                     [this] { m_playerState.walletOutdated(); });
}

// This is defined here, where the forward-declared types are complete, because unique_ptr needs
// the full type to delete them.
AppServices::~AppServices() = default;

platform::LocationService &AppServices::location()
{
    if (!m_location) {
        // The Setup's factory, if any, is called once, on this first use.
        m_location = m_positionSource ? std::make_unique<platform::LocationService>(m_positionSource())
                                      : std::make_unique<platform::LocationService>();
    }
    return *m_location;
}

platform::OfflineMapService &AppServices::offlineMaps()
{
    if (!m_offlineMaps) {
        platform::OfflineMapService::Options options;
        options.folder = QDir(m_dataFolder).filePath(QStringLiteral("maps"));
        options.serverBase = QUrl(m_baseUrl);
        // The raw directory pointer stays valid because m_geoNames is declared before
        // m_offlineMaps and so is destroyed after it.
        options.geoNames = m_geoNames.get();
        options.firstLaunchPackages = m_firstLaunchMaps;
        m_offlineMaps = std::make_unique<platform::OfflineMapService>(std::move(options));
    }
    return *m_offlineMaps;
}
