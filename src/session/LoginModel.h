#pragma once

#include "model/LoginCredentials.h"
#include "platform/ui/ScreenModel.h"

#include <QString>
#include <QUrl>

class AppInfo;
class HttpRequest;
class PlayerState;
class TokenManage;
class WeChatAuthState;

namespace platform {
class KeychainStore;
class UserDefaults;
class WeChatClient;
} // namespace platform

// How the player signs in, without a widget: at once with the device code stored by an earlier login, else
// through WeChat, whose answer brings the app back to the foreground with a code to log in with. A login
// keeps the session, fills AppInfo and starts the player's state afresh with the reward messages waiting;
// what the player sees of it, and the way to the main menu, are the screen's. It waits (loading) while a
// login is under way. Replies that come after the model is gone are dropped.
class LoginModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum class State
    {
        NotStarted,
        // Logging in with the stored device code.
        DeviceCodeLogin,
        // No device code, or it did not log in: the player is offered WeChat.
        WaitingForWeChat,
        // Logging in with the code of a WeChat authorisation.
        WeChatLogin,
        LoggedIn,
    };
    Q_ENUM(State)

    // The device-code request is sent at most this often while the server answers with an empty body.
    static constexpr int deviceCodeTries = 3;

    LoginModel(const HttpRequest &server, TokenManage &session, AppInfo &appInfo, PlayerState &player,
               platform::WeChatClient &weChat, WeChatAuthState &weChatAuthState,
               platform::KeychainStore &keychain, platform::UserDefaults &settings,
               QObject *parent = nullptr);

    State state() const { return m_state; }
    // The model waits for a WeChat code, also while one logs in.
    bool needLoginWX() const { return m_state == State::WaitingForWeChat || m_state == State::WeChatLogin; }

    // Once, when the screen loads: logs in with the stored device code, or waits for WeChat without one.
    void start();
    // Logs in with that device code.
    void login(const QString &imeiCode);
    // The login button: asks WeChat to authorise the app, with a fresh state for the answer to carry; when
    // WeChat is not installed, offers its download instead ("取消", "确定": the store page opens).
    void requestWeChatLogin();
    // On every became-active notification: logs in with the WeChat code the app delegate stored, if the
    // model waits for one. A code logs in once, whatever the outcome.
    void AppDidBecomeActive();

signals:
    void stateChanged(LoginModel::State state);
    // A page outside the app opens, in the system's browser or store.
    void openExternalPage(const QUrl &url);
    // The session is stored and AppInfo filled: the main menu takes over.
    void loggedIn();

private:
    void setState(State state);
    void sendDeviceCodeLogin(const QString &imeiCode, int attempt);
    // Keeps the session of a login reply whose credentials are usable and fills AppInfo from it.
    void LoginSuccess(const LoginCredentials &credentials);
    // The identifier the WeChat login sends: the keychain's, else the device UUID, which is kept there.
    QString deviceIdentifier();

    const HttpRequest &m_server;
    TokenManage &m_session;
    AppInfo &m_appInfo;
    PlayerState &m_player;
    platform::WeChatClient &m_weChat;
    WeChatAuthState &m_weChatAuthState;
    platform::KeychainStore &m_keychain;
    platform::UserDefaults &m_settings;
    State m_state = State::NotStarted;
};
