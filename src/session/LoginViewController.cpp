#include "session/LoginViewController.h"

#include "app/AppServices.h"
#include "net/ServerValue.h"
#include "platform/app/Application.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Scale.h"
#include "platform/wechat/WeChatClient.h"
#include "session/AppInfo.h"
#include "session/DeviceIdentifier.h"
#include "session/TokenManage.h"
#include "util/GameUtil.h"

#include <QDebug>
#include <QPushButton>
#include <QUrl>

using platform::Animations;
using platform::Scale;

namespace {

const QString loginFailed = QStringLiteral("登陆失败，请重试...");
const QString authScope = QStringLiteral("snsapi_userinfo");
// WeChat's page in the App Store.
const QUrl weChatStorePage(QStringLiteral("https://itunes.apple.com/cn/app/id414478124"));

// A value of the login reply's "Data" object.
QJsonValue dataValue(const QJsonValue &reply, const char *key)
{
    return ServerValue::at(ServerValue::at(reply, QStringLiteral("Data")), QString::fromLatin1(key));
}

// Design sizes of the 375 × 667 layout.
constexpr double buttonWidth = 250;
constexpr double buttonHeight = 50;
constexpr double buttonBottomMargin = 84;
constexpr double ringSize = 64;
constexpr double slideDistance = 100;
constexpr int slideMs = 1000;
constexpr int turnMs = 1000;

} // namespace

LoginViewController::LoginViewController(AppServices &services, QWidget *parent)
    : platform::Screen(parent), m_services(services)
{}

void LoginViewController::viewDidLoad()
{
    buildViews();
    placeViews();

    m_IMEICode = ServerValue::toText(m_services.session().getIMEICode());
    if (m_IMEICode.isEmpty()) {
        waitForWeChat();
    } else {
        m_needLoginWX = false;
        showLoading();
        login(m_IMEICode);
    }
    // The connection ends with the screen.
    connect(&platform::Application::instance(), &platform::Application::becameActive, this,
            &LoginViewController::AppDidBecomeActive);
}

void LoginViewController::buildViews()
{
    m_background = new platform::ImageView(platform::ImageLibrary::named("login_bg.png"), this);
    m_background->setObjectName("backgroundImage");
    m_background->setContentMode(platform::ImageView::ContentMode::AspectFill);

    m_loginButon = new QPushButton(this);
    m_loginButon->setObjectName("loginButon");
    m_loginButon->setAccessibleName(QStringLiteral("微信登录"));
    m_loginButon->setIcon(platform::ImageLibrary::icon("login_wechat.png"));
    m_loginButon->setFlat(true);
    m_loginButon->setCursor(Qt::PointingHandCursor);
    m_loginButon->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_loginButon->hide();
    connect(m_loginButon, &QPushButton::clicked, this, &LoginViewController::loginButonClicked);

    m_loadingLayout = new QWidget(this);
    m_loadingLayout->setObjectName("loadingLayout");
    m_loadingLayout->setAttribute(Qt::WA_StyledBackground);
    m_loadingLayout->setStyleSheet(
        QStringLiteral("#loadingLayout { background-color: rgba(0, 0, 0, 140); }"));
    m_loadingLayout->hide();

    m_loadingImage =
        new platform::ImageView(platform::ImageLibrary::named("loading_ring.png"), m_loadingLayout);
    m_loadingImage->setObjectName("loadingImage");
    m_loadingImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
}

void LoginViewController::placeViews()
{
    m_placedSize = size();
    m_background->setGeometry(rect());
    const QSize button(qRound(Scale::pt(buttonWidth)), qRound(Scale::pt(buttonHeight)));
    m_loginButon->setGeometry((width() - button.width()) / 2,
                              height() - qRound(Scale::pt(buttonBottomMargin)) - button.height(),
                              button.width(), button.height());
    m_loginButon->setIconSize(button);
    m_loadingLayout->setGeometry(rect());
    const int ring = qRound(Scale::pt(ringSize));
    m_loadingImage->setGeometry((width() - ring) / 2, (height() - ring) / 2, ring, ring);
}

void LoginViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A hidden screen gets its resize event late, when it is first shown; placing the button again at the
    // same size would cut its slide short.
    if (m_background && size() != m_placedSize)
        placeViews();
}

void LoginViewController::showLoading()
{
    m_loadingLayout->show();
    m_loadingLayout->raise();
    Animations::removeAll(m_loadingImage);
    Animations::rotateForever(m_loadingImage, turnMs);
}

void LoginViewController::hideLoading()
{
    m_loadingLayout->hide();
    Animations::removeAll(m_loadingImage);
}

void LoginViewController::waitForWeChat()
{
    m_needLoginWX = true;
    m_loginButon->show();
    Animations::translate(m_loginButon, {0, Scale::pt(slideDistance)}, {0, 0}, slideMs, true);
}

void LoginViewController::login(const QString &imeiCode)
{
    sendDeviceCodeLogin(imeiCode, 1);
}

void LoginViewController::sendDeviceCodeLogin(const QString &imeiCode, int attempt)
{
    // A failure callback is given so that a transport failure does not leave the spinner turning: the
    // screen then offers WeChat, and the stored device code stays for the next start.
    m_services.server().users().getTokenRequestWithImeiCode(
        this, imeiCode,
        [this, imeiCode, attempt](const ServerReply &reply) {
            if (reply.isEmpty() && attempt < deviceCodeTries) {
                sendDeviceCodeLogin(imeiCode, attempt + 1);
                return;
            }
            if (credentialsOf(reply.body())) {
                LoginSuccess(reply.body());
                return;
            }
            hideLoading();
            waitForWeChat();
        },
        [this](const platform::HttpError &) {
            hideLoading();
            waitForWeChat();
            platform::ProgressHud::showInfo(loginFailed);
        });
}

void LoginViewController::loginButonClicked()
{
    if (m_services.weChat().isInstalled()) {
        sendAuthRequest();
        return;
    }
    platform::Alert::showWithActions(
        QStringLiteral("提示"), QStringLiteral("检测到您未安装微信，现在就到AppStore下载微信?"),
        {{QStringLiteral("取消"), {}},
         {QStringLiteral("确定"),
          [] { platform::Application::instance().openExternalUrl(weChatStorePage); }}},
        this);
}

void LoginViewController::sendAuthRequest()
{
    m_services.weChat().sendAuthRequest(authScope, m_services.weChatAuthState().renew());
}

void LoginViewController::AppDidBecomeActive()
{
    qInfo().noquote() << "重新进入程序界面";
    m_code = ServerValue::toText(m_services.session().getWXCode());
    if (!m_needLoginWX || m_code.isEmpty())
        return;

    showLoading();
    // A code logs in once, whatever the outcome.
    m_services.session().saveWXCode(QJsonValue(QJsonValue::Undefined), QStringLiteral("code"));
    m_services.server().users().LoginWithwxCode(
        this, m_code, deviceIdentifier(),
        [this](const ServerReply &reply) {
            hideLoading();
            if (credentialsOf(reply.body()))
                LoginSuccess(reply.body());
            else
                platform::ProgressHud::showError(loginFailed);
        },
        [this](const platform::HttpError &) {
            hideLoading();
            platform::ProgressHud::showInfo(loginFailed);
        });
}

QString LoginViewController::deviceIdentifier()
{
    if (const std::optional<QString> stored = DeviceIdentifier::read(m_services.keychain()))
        return *stored;
    const QString uuid = GameUtil::getUUID(m_services.settings());
    const platform::KeychainResult stored = DeviceIdentifier::store(m_services.keychain(), uuid);
    if (!stored.ok)
        qInfo().noquote() << "保存时出错," + stored.error;
    return uuid;
}

std::optional<LoginViewController::Credentials> LoginViewController::credentialsOf(const QJsonValue &reply)
{
    if (ServerValue::toInteger(ServerValue::at(reply, QStringLiteral("Success"))) != 1 ||
        !ServerValue::at(reply, QStringLiteral("Data")).isObject())
        return std::nullopt;

    Credentials credentials;
    const std::optional<QString> token = ServerValue::toExactText(dataValue(reply, "Token"));
    if (!token || token->isEmpty())
        return std::nullopt;
    credentials.token = *token;
    if (!ServerValue::isNone(dataValue(reply, "UserId"))) {
        credentials.userId = ServerValue::toId(dataValue(reply, "UserId"));
        if (!credentials.userId)
            return std::nullopt;
    }
    if (!ServerValue::isNone(dataValue(reply, "IMEICode"))) {
        credentials.imeiCode = ServerValue::toExactText(dataValue(reply, "IMEICode"));
        if (!credentials.imeiCode)
            return std::nullopt;
    }
    return credentials;
}

void LoginViewController::LoginSuccess(const QJsonValue &reply)
{
    // The reply carries the session token and the device code, so it is never logged.
    const std::optional<Credentials> credentials = credentialsOf(reply);
    if (!credentials)
        return;
    m_services.session().saveToken(credentials->token, QStringLiteral("Token"));
    if (credentials->userId)
        m_services.session().saveUserId(*credentials->userId, QStringLiteral("UserId"));
    if (credentials->imeiCode)
        m_services.session().saveImeiCode(*credentials->imeiCode, QStringLiteral("IMEICode"));

    AppInfo &info = m_services.appInfo();
    info.setAndroidVer(dataValue(reply, "AndroidVer"));
    info.setAppleVer(dataValue(reply, "AppleVer"));
    info.setIMEICode(dataValue(reply, "IMEICode"));
    info.setRewardMsgCount(dataValue(reply, "RewardMsgCount"));
    info.setSingleReward(dataValue(reply, "SingleReward"));
    info.setToken(dataValue(reply, "Token"));
    info.setUserId(dataValue(reply, "UserId"));
    info.setWinVer(dataValue(reply, "WinVer"));

    performSegue(QStringLiteral("login"));
}
