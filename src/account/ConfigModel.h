#pragma once

#include "platform/ui/ScreenModel.h"

#include <QString>
#include <QStringList>

class AppInfo;
class HttpRequest;
class PlayerState;
class TokenManage;

namespace platform {
class LocationService;
class UserDefaults;
} // namespace platform

// The settings: four rows (the background-music switch, a feature still to come, the offline city maps, and
// a last row that only informs), the log-out and back. The music switch lives in the user defaults
// (GameUtil), so this model keeps no state of its own and the next run plays or stays silent by it.
//
// Log-out ends the session on this device: the server is told once (best effort; nothing waits for its
// reply, and a refused or lost reply is only logged, since the device's session ends whatever the server
// says), then every value of the session goes, the credentials and the player's display values (nick name,
// head, character, the friend's head), the location service stops and what is held in memory of the login
// and the player is emptied, all before loggedOut() asks for the login screen. The next start therefore
// begins with the WeChat authorisation, no later request carries the old token, and nothing of this player
// shows in the next one's session. Run reports still waiting stay theirs (RunReporter).
class ConfigModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum Row
    {
        MusicRow,
        UnavailableRow,
        OfflineMapsRow,
        AboutRow,
    };
    static constexpr int musicPromptTag = 10;
    static constexpr int logOutPromptTag = 1;

    ConfigModel(const HttpRequest &server, TokenManage &session, AppInfo &appInfo,
                platform::UserDefaults &settings, PlayerState &player, platform::LocationService &location,
                QObject *parent = nullptr);

    // The rows' titles, in order.
    QStringList rowTitles() const;
    // The value shown on the right of the row: the music state on the music row, nothing elsewhere.
    QString rowValue(int row) const;

    // A tap on row `row`: the music row asks "关" or "开", the row still to come says so, the offline maps
    // row opens them; any other row does nothing.
    void rowTapped(int row);
    // The log-out button: asks whether to log out.
    void logOutTapped();

signals:
    // Row `row` shows something else now.
    void rowChanged(int row);
    void openOfflineMaps();
    // The session has ended: the login screen takes the whole window.
    void loggedOut();

private:
    void setMusic(bool on);
    void logOut();

    const HttpRequest &m_server;
    TokenManage &m_session;
    AppInfo &m_appInfo;
    platform::UserDefaults &m_settings;
    PlayerState &m_player;
    platform::LocationService &m_location;
};
