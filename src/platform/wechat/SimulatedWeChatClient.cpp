/*
 * Implements the simulated WeChat client. The mode, read from the environment or given by the
 * caller, decides how each request is answered. A request builds its answer URL with
 * WeChatAnswerUrl. switchToWeChatAndAnswer then tells the Application the app is resigning active
 * and, after the delay, opens that URL and posts that the app became active again. handleOpenUrl
 * turns such a URL back into a response for the receiver. An approved share writes its PNG file
 * before the answer is scheduled.
 */
#include "platform/wechat/SimulatedWeChatClient.h"

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/ui/Timers.h"
#include "platform/wechat/WeChatAnswerUrl.h"
#include "platform/wechat/WeChatResponse.h"
#include "platform/wechat/WeChatResponseReceiver.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace platform {

SimulatedWeChatClient::Mode SimulatedWeChatClient::modeFromEnvironment()
{
    // The value is trimmed and lower-cased first, so " Installed " counts as "installed".
    const QString setting = qEnvironmentVariable("RUNQUEST_WECHAT").trimmed().toLower();
    if (setting.isEmpty() || setting == u"not installed")
        return Mode::NotInstalled;
    if (setting == u"installed")
        return Mode::Approving;
    if (setting == u"installed-deny")
        return Mode::Denying;
    if (setting == u"installed-cancel")
        return Mode::Cancelling;
    qWarning().noquote() << "SimulatedWeChatClient: unknown RUNQUEST_WECHAT" << setting
                         << "- WeChat counts as not installed";
    return Mode::NotInstalled;
}

SimulatedWeChatClient::SimulatedWeChatClient(Mode mode, const QString &scheme, int answerDelayMs)
    : m_mode(mode), m_scheme(scheme), m_answerDelayMs(answerDelayMs)
{}

QString SimulatedWeChatClient::defaultScheme()
{
    return BuildSettings::urlScheme();
}

QString SimulatedWeChatClient::sharedImagesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/runquest-shared");
}

bool SimulatedWeChatClient::registerApp(const QString &appId, const QString &description)
{
    Q_UNUSED(description)
    m_appId = appId;
    return true;
}

bool SimulatedWeChatClient::handleOpenUrl(const QUrl &url, WeChatResponseReceiver *receiver)
{
    const std::unique_ptr<WeChatResponse> response = WeChatAnswerUrl::parse(url, m_scheme);
    // Returns false for anything that is not a well-formed answer under this client's scheme. A
    // well-formed answer returns true even when there is no receiver.
    if (!response)
        return false;
    if (receiver)
        receiver->onResponse(*response);
    return true;
}

bool SimulatedWeChatClient::sendAuthRequest(const QString &scope, const QString &state)
{
    // Returns false without leaving the app when WeChat counts as not installed or the scope is
    // empty. Otherwise an answer is always scheduled.
    if (!isInstalled() || scope.isEmpty())
        return false;
    if (m_mode == Mode::Approving) {
        switchToWeChatAndAnswer(WeChatAnswerUrl::approvedAuth(m_scheme, freshCode(), state));
    } else {
        // Denying answers authDenied and Cancelling answers userCancelled; NotInstalled has
        // already returned above.
        const int refusal =
            m_mode == Mode::Denying ? WeChatResponse::authDenied : WeChatResponse::userCancelled;
        switchToWeChatAndAnswer(WeChatAnswerUrl::refusedAuth(m_scheme, refusal, state));
    }
    return true;
}

bool SimulatedWeChatClient::sendImageToTimeline(const QImage &thumbnail, const QByteArray &pngData)
{
    Q_UNUSED(thumbnail)
    if (!isInstalled())
        return false;
    // Cancelling keeps userCancelled, and Denying fails without saving. Only Approving writes the
    // file, and a failed save turns its answer into sendFailed.
    int errorCode = WeChatResponse::userCancelled;
    if (m_mode == Mode::Approving)
        errorCode = saveSharedImage(pngData) ? WeChatResponse::success : WeChatResponse::sendFailed;
    else if (m_mode == Mode::Denying)
        errorCode = WeChatResponse::sendFailed;
    switchToWeChatAndAnswer(WeChatAnswerUrl::share(m_scheme, errorCode));
    return true;
}

void SimulatedWeChatClient::switchToWeChatAndAnswer(const QUrl &answer)
{
    Application &application = Application::instance();
    application.postWillResignActive();
    // The answer arrives before the app is active again, as when WeChat switches back to it.
    after(this, m_answerDelayMs / 1000.0, [answer, &application] {
        application.openUrl(answer);
        application.postBecameActive();
    });
}

bool SimulatedWeChatClient::saveSharedImage(const QByteArray &pngData)
{
    // Data that does not decode as a PNG is refused before any folder is made.
    if (QImage::fromData(pngData, "PNG").isNull()) {
        qWarning("SimulatedWeChatClient: the shared image is not a PNG image");
        return false;
    }
    const QString folder = sharedImagesFolder();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "SimulatedWeChatClient: cannot create" << folder;
        return false;
    }
    const QString stem = folder + QStringLiteral("/shared-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = stem + QStringLiteral(".png");
    // When the timestamped name is taken, "-2", "-3" and so on are appended until a free name is
    // found.
    for (int copy = 2; QFile::exists(path); ++copy)
        path = stem + QStringLiteral("-%1.png").arg(copy);
    QFile file(path);
    // NewOnly makes the open fail rather than overwrite a file that appeared after the existence
    // check. A short write also counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(pngData) != pngData.size()) {
        qWarning().noquote() << "SimulatedWeChatClient: cannot write" << path;
        return false;
    }
    return true;
}

QString SimulatedWeChatClient::freshCode()
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString code;
    // The code has 32 characters, each drawn from the 62 letters and digits by the system random
    // generator, so it passes the parser's token check.
    for (int i = 0; i < 32; ++i)
        code += alphabet.at(QRandomGenerator::system()->bounded(alphabet.size()));
    return code;
}

} // namespace platform
