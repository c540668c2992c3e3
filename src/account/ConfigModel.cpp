#include "account/ConfigModel.h"

#include "net/CallOutcome.h"
#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "platform/location/LocationService.h"
#include "session/AppInfo.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "util/GameUtil.h"

ConfigModel::ConfigModel(const HttpRequest &server, TokenManage &session, AppInfo &appInfo,
                         platform::UserDefaults &settings, PlayerState &player,
                         platform::LocationService &location, QObject *parent)
    : platform::ScreenModel(parent), m_server(server), m_session(session), m_appInfo(appInfo),
      m_settings(settings), m_player(player), m_location(location)
{}

QStringList ConfigModel::rowTitles() const
{
    return {QStringLiteral("背景音乐"), QStringLiteral("消息推送"), QStringLiteral("离线地图"),
            QStringLiteral("关于我们")};
}

QString ConfigModel::rowValue(int row) const
{
    if (row != MusicRow)
        return {};
    return GameUtil::getBackgroundMusic(m_settings) ? QStringLiteral("开") : QStringLiteral("关");
}

void ConfigModel::rowTapped(int row)
{
    switch (row) {
    case MusicRow:
        emit prompt({.title = QString(),
                     .message = QString(),
                     .buttons = {{QStringLiteral("关"), [this] { setMusic(false); }},
                                 {QStringLiteral("开"), [this] { setMusic(true); }}},
                     .tag = musicPromptTag});
        break;
    case UnavailableRow:
        tell(QStringLiteral("暂时未有此功能"), {});
        break;
    case OfflineMapsRow:
        emit openOfflineMaps();
        break;
    default:
        break;
    }
}

void ConfigModel::logOutTapped()
{
    emit prompt({.title = QStringLiteral("提示"),
                 .message = QStringLiteral("您确定要注销吗?"),
                 .buttons = {{platform::Prompt::cancelTitle(), {}},
                             {platform::Prompt::okTitle(), [this] { logOut(); }}},
                 .tag = logOutPromptTag});
}

void ConfigModel::setMusic(bool on)
{
    GameUtil::setBackgroundMusic(m_settings, on);
    emit rowChanged(MusicRow);
}

void ConfigModel::logOut()
{
    // Sent while the token is still stored, so the server knows whose session ends. The player state
    // outlives this screen, so the request is not cut off when the login screen replaces it. Its outcome
    // changes nothing and is told to no one: the session on this device ends in any case, and once the token
    // is gone nothing here could ask the server again or act on its answer. A refusal (read here) and a
    // failure (by the connection) only go to the log.
    m_server.users().logoutWithCompleted(&m_player,
                                         [](const ServerReply &reply) { CallOutcome::of(reply, "Logout"); });
    m_session.endSession();
    m_appInfo.clear();
    m_location.stop();
    m_player.endSession();
    emit loggedOut();
}
