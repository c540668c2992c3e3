/*
 * Drives sign-in as a small state machine. start picks the stored device code or waits for WeChat,
 * and sendDeviceCodeLogin resends on empty replies. AppDidBecomeActive spends a WeChat code left
 * by the app delegate. LoginSuccess saves the credentials through TokenManage, fills AppInfo and
 * restarts PlayerState. Each server call takes the model as its context, and setState is where the
 * state changes, loading follows and the screen is told.
 */
#include "session/LoginModel.h"

#include "net/HttpRequest.h"
#include "net/ServerValue.h"
#include "platform/storage/KeychainStore.h"
#include "platform/wechat/WeChatClient.h"
#include "session/AppInfo.h"
#include "session/DeviceIdentifier.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"
#include "session/WeChatAuthState.h"
#include "util/GameUtil.h"

#include <QDebug>

namespace {

const QString loginFailed = QStringLiteral("登陆失败，请重试...");
const QString authScope = QStringLiteral("snsapi_userinfo");
// Offered through openExternalPage when WeChat is not installed.
const QUrl weChatStorePage(QStringLiteral("https://itunes.apple.com/cn/app/id414478124"));

} // namespace

LoginModel::LoginModel(const HttpRequest &server, TokenManage &session, AppInfo &appInfo, PlayerState &player,
                       platform::WeChatClient &weChat, WeChatAuthState &weChatAuthState,
                       platform::KeychainStore &keychain, platform::UserDefaults &settings, QObject *parent)
    : ScreenModel(parent), m_server(server), m_session(session), m_appInfo(appInfo), m_player(player),
      m_weChat(weChat), m_weChatAuthState(weChatAuthState), m_keychain(keychain), m_settings(settings)
{}

void LoginModel::setState(State state)
{
    // Setting the current state again changes nothing and emits no stateChanged.
    if (m_state == state)
        return;
    m_state = state;
    // Loading is on exactly while a device-code or WeChat request is out; the screen's spinner
    // follows it.
    setLoading(state == State::DeviceCodeLogin || state == State::WeChatLogin);
    emit stateChanged(state);
}

void LoginModel::start()
{
    // A device code saved by an earlier login logs in at once; an empty or missing one goes
    // straight to waiting for WeChat.
    const QString imeiCode = ServerValue::toText(m_session.getIMEICode());
    if (imeiCode.isEmpty())
        setState(State::WaitingForWeChat);
    else
        login(imeiCode);
}

void LoginModel::login(const QString &imeiCode)
{
    setState(State::DeviceCodeLogin);
    sendDeviceCodeLogin(imeiCode, 1);
}

void LoginModel::sendDeviceCodeLogin(const QString &imeiCode, int attempt)
{
    // A failure callback is given so that a transport failure does not leave the login hanging: the player
    // is then offered WeChat, and the stored device code stays for the next start.
    m_server.users().getTokenRequestWithImeiCode(
        this, imeiCode,
        [this, imeiCode, attempt](const ServerReply &reply) {
            // Empty replies are tried deviceCodeTries times in all: attempts 1 and 2 resend, and
            // the third empty reply falls through to the credentials check.
            if (reply.isEmpty() && attempt < deviceCodeTries) {
                sendDeviceCodeLogin(imeiCode, attempt + 1);
                return;
            }
            // Unusable credentials move to WeChat without a message, unlike the transport failure
            // below, which also reports loginFailed.
            if (const std::optional<LoginCredentials> credentials = LoginCredentials::fromReply(reply.body()))
                LoginSuccess(*credentials);
            else
                setState(State::WaitingForWeChat);
        },
        [this](const platform::HttpError &) {
            setState(State::WaitingForWeChat);
            emit info(loginFailed);
        });
}

void LoginModel::requestWeChatLogin()
{
    if (!m_weChat.isInstalled()) {
        emit prompt(
            {.title = QStringLiteral("提示"),
             .message = QStringLiteral("检测到您未安装微信，现在就到AppStore下载微信?"),
             .buttons = {{platform::Prompt::cancelTitle(), {}},
                         {platform::Prompt::okTitle(), [this] { emit openExternalPage(weChatStorePage); }}}});
        return;
    }
    // renew makes a fresh state for WeChat to carry back with its answer; the code itself reaches
    // the model later through AppDidBecomeActive.
    m_weChat.sendAuthRequest(authScope, m_weChatAuthState.renew());
}

void LoginModel::AppDidBecomeActive()
{
    qInfo().noquote() << "重新进入程序界面";
    const QString code = ServerValue::toText(m_session.getWXCode());
    // Does nothing unless the model waits for WeChat and a code is stored, so returning to the
    // foreground after a login is ignored.
    if (!needLoginWX() || code.isEmpty())
        return;

    // The state changes and the stored code is deleted before the request goes out, so another
    // became-active while it is pending finds no code to reuse.
    setState(State::WeChatLogin);
    // None removes the stored code.
    m_session.saveWXCode({}, QStringLiteral("code"));
    m_server.users().LoginWithwxCode(
        this, code, deviceIdentifier(),
        [this](const ServerReply &reply) {
            if (const std::optional<LoginCredentials> credentials =
                    LoginCredentials::fromReply(reply.body())) {
                LoginSuccess(*credentials);
                return;
            }
            // A reply without usable credentials is shown as an error and a transport failure only
            // as info; both return to waiting, so the button stays for another try.
            setState(State::WaitingForWeChat);
            emit error(loginFailed);
        },
        [this](const platform::HttpError &) {
            setState(State::WaitingForWeChat);
            emit info(loginFailed);
        });
}

QString LoginModel::deviceIdentifier()
{
    // The keychain value wins, so every WeChat login after the first sends the same identifier.
    if (const std::optional<QString> stored = DeviceIdentifier::read(m_keychain))
        return *stored;
    const QString uuid = GameUtil::getUUID(m_settings);
    const platform::KeychainResult stored = DeviceIdentifier::store(m_keychain, uuid);
    // A failed store is only logged; the UUID is still sent, and the next call tries the keychain
    // again.
    if (!stored.ok)
        qInfo().noquote() << "保存时出错," + stored.error;
    return uuid;
}

void LoginModel::LoginSuccess(const LoginCredentials &credentials)
{
    // The reply carries the session token and the device code, so it is never logged.
    m_session.saveToken(credentials.token, QStringLiteral("Token"));
    // Optional values are saved only when present, so a reply without them leaves the previously
    // saved user id or device code in place.
    if (credentials.userId)
        m_session.saveUserId(*credentials.userId, QStringLiteral("UserId"));
    if (credentials.imeiCode)
        m_session.saveImeiCode(*credentials.imeiCode, QStringLiteral("IMEICode"));

    // AppInfo gets the values exactly as the server sent them, apart from the converted ones saved
    // above.
    const LoginCredentials::Sent &sent = credentials.sent;
    m_appInfo.setAndroidVer(sent.androidVer);
    m_appInfo.setAppleVer(sent.appleVer);
    m_appInfo.setIMEICode(sent.imeiCode);
    m_appInfo.setRewardMsgCount(sent.rewardMsgCount);
    m_appInfo.setSingleReward(sent.singleReward);
    m_appInfo.setToken(sent.token);
    m_appInfo.setUserId(sent.userId);
    m_appInfo.setWinVer(sent.winVer);
    // The player state is restarted before LoggedIn is set and loggedIn emitted, so the main menu
    // starts from a fresh player.
    m_player.startSession(credentials.rewardCount);

    setState(State::LoggedIn);
    emit loggedIn();
}
