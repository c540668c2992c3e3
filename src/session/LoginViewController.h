#pragma once

#include "platform/ui/Screen.h"

#include <QJsonValue>
#include <QString>
#include <optional>

class AppServices;
class QPushButton;

namespace platform {
class ImageView;
}

// The first screen of the app, where the player signs in: at once with the device code stored by an earlier
// login, else through WeChat, whose answer brings the app back to the foreground with a code to log in with.
// A login hands the session over to the main menu through the segue "login".
class LoginViewController : public platform::Screen
{
    Q_OBJECT

public:
    // The device-code request is sent at most this often while the server answers with an empty body.
    static constexpr int deviceCodeTries = 3;

    explicit LoginViewController(AppServices &services, QWidget *parent = nullptr);

    // The login button's action.
    void loginButonClicked();
    // Logs in with the stored device code.
    void login(const QString &imeiCode);
    // On every became-active notification: logs in with the WeChat code the delegate stored, if the screen
    // waits for one.
    void AppDidBecomeActive();
    // Keeps the session of a successful login reply, fills AppInfo and hands over to the main menu. A reply
    // without usable credentials (see credentialsOf) changes nothing.
    void LoginSuccess(const QJsonValue &reply);
    void showLoading();
    void hideLoading();

    bool needLoginWX() const { return m_needLoginWX; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void sendDeviceCodeLogin(const QString &imeiCode, int attempt);
    // No device code, or it did not log in: the WeChat button slides in.
    void waitForWeChat();
    void sendAuthRequest();
    QString deviceIdentifier();
    // What a login reply leaves on the device. A value the reply does not carry, or sends as null, is none
    // here and leaves the stored one as it is.
    struct Credentials
    {
        QString token;
        std::optional<qint64> userId;
        std::optional<QString> imeiCode;
    };
    // The credentials of a reply with Success 1 and a "Data" object holding a token, where every credential
    // reads as exact text and the user id as a 64-bit id; none for anything less, which would wipe or garble
    // the stored session.
    static std::optional<Credentials> credentialsOf(const QJsonValue &reply);

    AppServices &m_services;
    QPushButton *m_loginButon = nullptr;
    QWidget *m_loadingLayout = nullptr;
    platform::ImageView *m_loadingImage = nullptr;
    platform::ImageView *m_background = nullptr;
    QSize m_placedSize;

    QString m_IMEICode;
    QString m_code;
    bool m_needLoginWX = false;
};
